#pragma once
// The UI toolkit's per-engine state: the canvases and their elements in draw order, the layout
// pass, hit testing, the event system and the tweens. Made on first use under the current engine
// and driven once a frame from the engine's render step (Tick): input events, tweens, then the
// layout pass for the rectangles marked dirty, so the renderer always draws an up-to-date UI.
//
// Nothing here allocates in a frame where nothing changed: the element lists are rebuilt only when
// the hierarchy changed, poses only where a transform's revision moved.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/UIGeometry.h"

namespace zel::engine {
class GameObject;
class Transform;
}  // namespace zel::engine

namespace zel::engine::ui {

class Canvas;
class CanvasGroup;
class EventSystem;
class Graphic;
class GraphicRaycaster;
class ILayoutController;
class ILayoutElement;
class Mask;
class RectMask2D;
class RectTransform;
class TweenManager;
struct UIDrawData;

// One element of a canvas, in draw order (the hierarchy depth first).
struct UINode {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    CanvasGroup* group = nullptr;
    int parent = -1;
    // One past the last node of this node's subtree.
    int subtreeEnd = 0;
    int depth = 0;
    std::uint32_t revision = 0;
    // The rectangle in the node's own space.
    Rect localRect;
    bool poseValid = false;
    bool poseChanged = false;
    // This node's space to the canvas root's space, and to screen pixels (and back).
    Affine2 toCanvas;
    Affine2 toScreen;
    Affine2 fromScreen;
    // Product of the canvas groups above (and on) this node.
    float alpha = 1;
    bool interactable = true;
    // Whether `interactable` was known before (a change re-tints the controls on the node).
    bool interactableKnown = false;
    bool blocksRaycasts = true;
    // Screen rectangle that clips this node (rect masks), when clipped.
    bool clipped = false;
    Rect clip;
    // What this node's children are clipped by (its own rect mask added).
    bool childClipped = false;
    Rect childClip;
    // Index of the nearest stencil-mask node above (or on) this node, -1 for none.
    int stencilMask = -1;
};

// A root canvas and its elements.
struct UICanvasState {
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    std::vector<UINode> nodes;
    // Registration order, for a stable order between canvases of equal sorting order.
    std::uint64_t serial = 0;
    float scaleFactor = 1;
    Vec2 screenSize{0, 0};
    Affine2 canvasToScreen;
    // The canvas's subtree revision its nodes were made at; none while they are not made.
    std::optional<std::uint64_t> flattenedAt;
};

// One graphic under a screen point, topmost first.
struct RaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    int depth = 0;
    // The point in the graphic's space.
    Vec2 localPosition{0, 0};
};

class UISystem {
public:
    // The system of the current engine, made on first use.
    static UISystem& Get();
    // The system of the current engine when it exists.
    static UISystem* Find();

    UISystem();
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Objects were activated, deactivated, added, removed or reordered under some canvas.
    // Canvases came, went or changed their order: they are sorted again on the next refresh. A
    // change of what lies under a canvas is noted on the transforms instead
    // (Transform::NoteSubtreeChanged), and only the canvas above it is flattened again.
    void NoteStructureChanged() { structureDirty_ = true; }
    // The layout under the rectangle's layout root is solved in the next layout pass.
    void MarkLayoutForRebuild(RectTransform* rect);
    // A rectangle is being destroyed: it leaves the pending layout work.
    void Forget(RectTransform* rect);
    // True while the layout pass runs (layout components skip re-marking then).
    bool IsRebuildingLayout() const { return inLayout_; }
    bool HasPendingLayout() const { return !layoutRoots_.empty(); }

    // Brings every canvas up to date: root sizes, the layout pass, the element lists, poses and
    // group values. Cheap when nothing changed; safe to call any time on the main thread.
    void Refresh();
    // Once a frame (the engine's render step): refresh, input events, tweens, refresh.
    void Tick();

    // Root canvases in draw order (sorting order, then creation); refreshed.
    const std::vector<UICanvasState*>& Canvases();
    UICanvasState* StateOf(const Canvas* canvas);
    // The node of a rectangle in its canvas, or null when it is not drawn (inactive, no canvas).
    const UINode* NodeOf(const RectTransform* rect);

    // Every ray-cast target under the screen point that its canvas group and caster let through,
    // topmost first. `out` is cleared first. Canvases in the world take the point through their
    // event camera (the main camera when none is set).
    // The hits under the point, topmost first; canvases whose raycaster is held count only with
    // `includeHeld`.
    void RaycastAll(Vec2 screen, std::vector<RaycastHit>& out, bool includeHeld = false);
    // The point of a world canvas's own space under the screen point, seen by its event camera;
    // false when the camera does not see the point or the ray misses the canvas's plane.
    static bool WorldCanvasPoint(const Canvas& canvas, Vec2 screen, Vec2& point);
    bool IsPointerOverUI(Vec2 screen);

    EventSystem& Events() { return *events_; }
    TweenManager& Tweens() { return *tweens_; }
    // The draw data of every canvas, in draw order (see UIDrawData.h).
    const UIDrawData& BuildDrawData();

    // Frame count of the engine when Tick last ran.
    long long LastTickFrame() const { return lastTickFrame_; }

private:
    void UpdateRootCanvases();
    void RunLayout();
    void Flatten(UICanvasState& state);
    void AddNodes(UICanvasState& state, Transform& t, int parent, int depth);
    void UpdatePoses(UICanvasState& state);
    void SortCanvases();
    void LayoutRoot(RectTransform* root);

    std::vector<std::unique_ptr<UICanvasState>> states_;
    std::vector<UICanvasState*> order_;
    std::vector<RectTransform*> layoutRoots_;
    // The roots of the layout pass under way, by depth (kept between passes: no allocation).
    struct LayoutPassRoot {
        int depth;
        std::size_t asked;
        RectTransform* root;
    };
    std::vector<LayoutPassRoot> layoutPass_;
    std::vector<RectTransform*> layoutWork_;
    // The layout components of the rectangles of one layout pass, in pass order.
    std::vector<ILayoutElement*> layoutElements_;
    std::vector<ILayoutController*> layoutControllers_;
    std::uint64_t seenHierarchyRevision_ = ~0ull;
    std::uint64_t nextSerial_ = 1;
    bool structureDirty_ = true;
    bool orderDirty_ = true;
    bool inLayout_ = false;
    bool inRefresh_ = false;
    long long lastTickFrame_ = -1;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<UIDrawData> drawData_;
    int renderHook_ = 0;
    unsigned long long engineSerial_ = 0;
};

}  // namespace zel::engine::ui
