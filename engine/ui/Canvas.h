#pragma once
// The root of a drawn UI: a canvas lays its rectangle over the whole screen (scaled by a
// CanvasScaler on the same object) and draws its elements in hierarchy order. Overlay canvases are
// drawn over everything; camera canvases belong to a camera and are drawn after its 3D pass in its
// view. Canvases of higher sorting order are drawn later (on top). A canvas inside another one
// draws as part of the outer canvas.

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIGeometry.h"

namespace zel::engine {
class Camera;
}

namespace zel::engine::ui {

template <class C>
class UIProperties;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public UIBehaviour {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<Canvas>& p);
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a camera canvas (an overlay canvas ignores it).
    WeakRef<Camera> worldCamera;
    // Distance of a camera canvas in front of its camera.
    float planeDistance = 100.0f;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // Layout units to pixels: the root canvas's scaler's factor, 1 without a scaler.
    float ScaleFactor() const;
    // The same from this canvas's own scaler, for a canvas known to be a root.
    float OwnScaleFactor() const;
    bool IsRootCanvas() const;
    // The outermost canvas above (or this one).
    Canvas* RootCanvas() const;
    // The root canvas's space to screen pixels (origin bottom-left); the identity for a canvas in
    // the world, whose elements the renderer places through the canvas's transform.
    Affine2 CanvasToScreen() const;

    // Sizes a root canvas's rectangle to the screen in layout units (the system does it each
    // frame; a new canvas does it at once, so what is built under it has the right size).
    void FitToScreen();

    // Brings every canvas up to date now (layout, poses).
    static void ForceUpdateCanvases();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    int sortingOrder_ = 0;
};

// Scales a canvas so that its layout matches a reference resolution on every screen.
class CanvasScaler final : public UIBehaviour {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<CanvasScaler>& p);
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // How width and height are weighed: by `matchWidthOrHeight` (0 width, 1 height, blended in
    // log space), or the smaller (Expand) or larger (Shrink) of the two ratios.
    enum class MatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vec2 referenceResolution{750, 1334};
    MatchMode screenMatchMode = MatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;

    float ComputeScaleFactor(Vec2 screenSize) const;
};

// Alpha and input switches for a subtree: `alpha` multiplies the alpha of everything below,
// `interactable` false makes the controls below refuse input, `blocksRaycasts` false lets
// pointer rays pass through the graphics below. `ignoreParentGroups` starts afresh here.
class CanvasGroup final : public Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<CanvasGroup>& p);
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void OnEnabled() override;
    void OnDisabled() override;
};

// The pointer-input caster of a canvas: while it is disabled, the canvas takes no pointer input.
class GraphicRaycaster final : public Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<GraphicRaycaster>& p);
    // Hits on graphics whose alpha is below this are ignored (0: every target counts).
    float alphaThreshold = 0.0f;
    // Held (while a window of its screens moves in or out), its canvas delivers no events, but a
    // pointer over its graphics still counts as over the interface: what lies behind it, the globe,
    // takes no touch either.
    bool held = false;
};

}  // namespace zel::engine::ui
