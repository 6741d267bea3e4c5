/*
 * Keeps one UI state per engine and turns its registered canvases into flat node lists that can be
 * hit and drawn. Refresh sorts the root canvases into order_, runs pending layout, flattens
 * changed canvases with parents before children, then computes poses, clips and group values; hit
 * testing and drawing call it first. Tick, run by the engine's render hook, refreshes, processes
 * events and tweens, and refreshes again so that their changes are drawn. Entries of order_ and
 * node pointers lead into storage that a later refresh can rebuild, so callers must not keep them.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/assets/Material.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIDrawData.h"

namespace zel::engine::ui {
namespace {

// The systems of the engines made last (one is current at a time, but an engine made while
// another lives hands the UI back to it when it ends). Systems of engines long gone are dropped.
std::vector<std::unique_ptr<UISystem>>& Systems() {
    static std::vector<std::unique_ptr<UISystem>> systems;
    return systems;
}
// At this size Get erases the front entry before adding one: a ninth system drops the first, so
// the list never grows past eight.
constexpr std::size_t kKeptSystems = 8;

// Without a current engine the key is 0, so a system made then is found again for as long as none
// is current.
unsigned long long CurrentSerial() { return Engine::HasCurrent() ? Engine::Get().Serial() : 0; }

// Searches in component order and takes the first match. The dynamic_cast lets T be an interface,
// such as ILayoutGroup, as well as a component class.
template <class T>
T* FirstEnabled(const GameObject& o) {
    for (const auto& c : o.Components())
        if (c && !c->IsBeingDestroyed() && c->IsEnabled())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
bool HasEnabled(const GameObject& o) {
    return FirstEnabled<T>(o) != nullptr;
}

// The axis-aligned box around the four transformed corners. All four are needed because a rotation
// or a mirroring can make any corner the lowest: a 2 by 2 square turned by 45 degrees about its
// centre gives a box about 2.83 wide.
Rect Bounds(const Affine2& m, const Rect& r) {
    const Vec2 c[4] = {m.Apply(r.Min()), m.Apply({r.x, r.yMax()}), m.Apply(r.Max()), m.Apply({r.xMax(), r.y})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace

UISystem& UISystem::Get() {
    if (UISystem* found = Find()) return *found;
    auto& systems = Systems();
    const unsigned long long serial = CurrentSerial();
    // Erasing destroys the oldest system, whose destructor leaves the current engine's hooks alone
    // because the serials differ.
    if (systems.size() >= kKeptSystems) systems.erase(systems.begin());
    auto& system = systems.emplace_back(std::make_unique<UISystem>());
    // Find compares this serial, so until it is set the new system cannot be found under its
    // engine.
    system->engineSerial_ = serial;
    // The hook finds the system anew, so it never reaches one that was dropped.
    if (Engine::HasCurrent()) system->renderHook_ = Engine::Get().AddRenderHook([] {
        if (UISystem* s = UISystem::Find()) s->Tick();
    });
    // The engine's pointer-over-UI question (the globe ignores touches that land on the UI): the
    // first finger, else the mouse.
    Input::SetPointerOverUiQuery([] {
        // Find, not Get: asking whether the pointer is over the UI must not create one.
        UISystem* s = Engine::HasCurrent() ? UISystem::Find() : nullptr;
        if (!s) return false;
        return s->IsPointerOverUI(Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition());
    });
    // The list may move its unique_ptrs when it grows, but the system itself stays at its address,
    // so the reference holds until the entry is dropped.
    return *system;
}

UISystem* UISystem::Find() {
    const unsigned long long serial = CurrentSerial();
    for (auto& s : Systems())
        if (s->engineSerial_ == serial) return s.get();
    return nullptr;
}

UISystem::UISystem()
    : events_(std::make_unique<EventSystem>()), tweens_(std::make_unique<TweenManager>()), drawData_(std::make_unique<UIDrawData>()) {}

UISystem::~UISystem() {
    // The hook was added to one engine, so it is removed only while that same engine is current;
    // in another engine the number could belong to a different hook.
    if (renderHook_ && Engine::HasCurrent() && Engine::Get().Serial() == engineSerial_) Engine::Get().RemoveRenderHook(renderHook_);
}

// Registering a canvas twice keeps its first state and serial, and with them its place among
// canvases of equal sorting order.
void UISystem::RegisterCanvas(Canvas* canvas) {
    for (auto& s : states_)
        if (s->canvas == canvas) return;
    auto state = std::make_unique<UICanvasState>();
    state->canvas = canvas;
    state->serial = nextSerial_++;
    states_.push_back(std::move(state));
    structureDirty_ = true;
}

// order_ holds raw pointers into states_, so it is emptied together with the erase and filled
// again by the next refresh.
void UISystem::UnregisterCanvas(Canvas* canvas) {
    std::erase_if(states_, [canvas](const auto& s) { return s->canvas == canvas; });
    order_.clear();
    structureDirty_ = true;
}

void UISystem::MarkLayoutForRebuild(RectTransform* rect) {
    // Marks made during the pass are dropped, since the layout's own size changes would otherwise
    // queue the same work again.
    if (!rect || inLayout_) return;
    // The layout root: the topmost of the unbroken chain of parents that arrange their children.
    RectTransform* root = rect;
    // Example: for a label in a row inside a column, both with layout groups, the root moves from
    // the label to the row to the column, and stops below the first parent that has no enabled
    // group. The rectangle itself need not be a group.
    for (RectTransform* p = rect->ParentRect(); p && p->GetGameObject().IsActiveSelf() && HasEnabled<ILayoutGroup>(p->GetGameObject());
         p = p->ParentRect())
        root = p;
    if (std::find(layoutRoots_.begin(), layoutRoots_.end(), root) == layoutRoots_.end()) layoutRoots_.push_back(root);
}

void UISystem::Forget(RectTransform* rect) {
    std::erase(layoutRoots_, rect);
    std::erase(layoutWork_, rect);
}

void UISystem::UpdateRootCanvases() {
    const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (UICanvasState* state : order_) {
        Canvas* canvas = state->canvas;
        // The list holds root canvases only.
        const float scale = canvas->OwnScaleFactor();
        // Only a canvas with nodes and a valid root pose can be skipped. Flattening makes nodes
        // with invalid poses, so a canvas just flattened is fitted again by the second call in
        // Refresh.
        if (scale == state->scaleFactor && screen == state->screenSize && state->nodes.size() > 0 && state->nodes[0].poseValid) continue;
        state->scaleFactor = scale > 0 ? scale : 1.0f;
        state->screenSize = screen;
        state->canvasToScreen = canvas->CanvasToScreen();
        canvas->FitToScreen();
        // The canvas-to-screen transform enters every node's toScreen, so no pose survives a
        // change of it.
        for (UINode& n : state->nodes) n.poseValid = false;
    }
}

void UISystem::LayoutRoot(RectTransform* root) {
    layoutWork_.clear();
    // Pre-order, parents before children, down through the objects that arrange their children:
    // below an object without a layout group nothing depends on this layout.
    layoutWork_.push_back(root);
    // The loop uses an index because layoutWork_ grows while it is walked, which could invalidate
    // iterators. Children without a layout group are still added, as their sizes count for the
    // parent, but the walk does not go below them.
    for (std::size_t i = 0; i < layoutWork_.size(); ++i) {
        if (!HasEnabled<ILayoutGroup>(layoutWork_[i]->GetGameObject())) continue;
        for (Transform* child : layoutWork_[i]->GetTransform().Children()) {
            GameObject& o = child->GetGameObject();
            if (!o.IsActiveSelf() || o.IsBeingDestroyed()) continue;
            if (auto* r = o.GetComponent<RectTransform>()) layoutWork_.push_back(r);
        }
    }
    // Each component is asked what it is once: elements (children before parents, for the sizes
    // they report) and controllers (parents before children, fitters of an object before its group).
    layoutElements_.clear();
    layoutControllers_.clear();
    // Walking the parents-first list backwards puts every child ahead of its parent, so a group
    // sums up child sizes that are already computed.
    for (std::size_t i = layoutWork_.size(); i-- > 0;)
        for (const auto& c : layoutWork_[i]->GetGameObject().Components())
            if (c && c->IsEnabled() && !c->IsBeingDestroyed())
                if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) layoutElements_.push_back(e);
    for (RectTransform* r : layoutWork_) {
        const auto& components = r->GetGameObject().Components();
        std::size_t selfAt = layoutControllers_.size();
        for (const auto& c : components)
            if (c && c->IsEnabled() && !c->IsBeingDestroyed())
                if (auto* l = dynamic_cast<ILayoutController*>(c.get())) {
                    // selfAt marks where this object's controllers begin and moves on with each
                    // insert, so fitters keep their own order ahead of the group. With three
                    // controllers listed already and components group, fitter A, fitter B, the new
                    // entries end up as A, B, group at places 3, 4 and 5.
                    if (dynamic_cast<ILayoutSelfController*>(l))
                        layoutControllers_.insert(layoutControllers_.begin() + static_cast<std::ptrdiff_t>(selfAt++), l);
                    else
                        layoutControllers_.push_back(l);
                }
    }
    auto inputs = [this](bool horizontal) {
        for (ILayoutElement* e : layoutElements_) horizontal ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
    };
    auto controllers = [this](bool horizontal) {
        for (ILayoutController* l : layoutControllers_) horizontal ? l->SetLayoutHorizontal() : l->SetLayoutVertical();
    };
    // The widths are settled completely before any height is asked for, so a height that depends
    // on the width, as with wrapped text, is computed from the final one.
    inputs(true);
    controllers(true);
    inputs(false);
    controllers(false);
}

void UISystem::RunLayout() {
    if (layoutRoots_.empty() || inLayout_) return;
    inLayout_ = true;
    // Outer roots first, so an inner root laid out later sees its final size; roots of one depth in
    // the order they asked.
    layoutPass_.clear();
    // Depth counts all ancestors up to the top of the hierarchy, and the index of the entry
    // records when it was asked. Roots of depth 3, 1, 3 asked in that order run as second, first,
    // third.
    for (RectTransform* r : layoutRoots_) {
        int d = 0;
        for (Transform* t = r->GetTransform().Parent(); t; t = t->Parent()) ++d;
        layoutPass_.push_back({d, layoutPass_.size(), r});
    }
    layoutRoots_.clear();
    std::sort(layoutPass_.begin(), layoutPass_.end(),
              [](const LayoutPassRoot& a, const LayoutPassRoot& b) { return a.depth != b.depth ? a.depth < b.depth : a.asked < b.asked; });
    // A root may have been switched off or destroyed since it was marked. Its request is not kept,
    // because layoutRoots_ is already empty.
    for (const auto& [depth, asked, root] : layoutPass_)
        if (root->IsAlive() && !root->IsBeingDestroyed() && root->GetGameObject().IsActiveInHierarchy()) LayoutRoot(root);
    inLayout_ = false;
    layoutWork_.clear();
    layoutPass_.clear();
}

void UISystem::SortCanvases() {
    order_.clear();
    for (auto& s : states_) {
        Canvas* c = s->canvas;
        if (!c || !c->IsAlive() || c->IsBeingDestroyed() || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) {
            // Nested, inactive and dying canvases lose their nodes. Resetting flattenedAt makes a
            // returning canvas flatten again even when its subtree revision is the same as before.
            s->nodes.clear();
            s->flattenedAt.reset();
            continue;
        }
        order_.push_back(s.get());
    }
    // Serials are unique: the order is total, and a plain sort needs no buffer.
    std::sort(order_.begin(), order_.end(), [](const UICanvasState* a, const UICanvasState* b) {
        if (a->canvas->SortingOrder() != b->canvas->SortingOrder()) return a->canvas->SortingOrder() < b->canvas->SortingOrder();
        return a->serial < b->serial;
    });
}

void UISystem::AddNodes(UICanvasState& state, Transform& t, int parent, int depth) {
    GameObject& o = t.GetGameObject();
    auto* rect = o.GetComponent<RectTransform>();
    // An object without a RectTransform ends the branch: nothing below it becomes a node.
    if (!rect) return;
    const int index = static_cast<int>(state.nodes.size());
    // This reference is good only until the recursion below, which may reallocate the vector. That
    // is why subtreeEnd is written through the index at the end.
    UINode& n = state.nodes.emplace_back();
    n.rect = rect;
    n.graphic = FirstEnabled<Graphic>(o);
    n.mask = FirstEnabled<Mask>(o);
    n.rectMask = FirstEnabled<RectMask2D>(o);
    // The group is taken even when disabled, and UpdatePoses checks its state on every pass. The
    // graphic and the masks are taken only if enabled now, so switching one of them shows only
    // after the canvas is flattened again.
    n.group = o.GetComponent<CanvasGroup>();
    n.parent = parent;
    n.depth = depth;
    n.poseValid = false;
    rect->GetRect();
    for (Transform* child : t.Children()) {
        GameObject& c = child->GetGameObject();
        if (c.IsActiveSelf() && !c.IsBeingDestroyed()) AddNodes(state, *child, index, depth + 1);
    }
    // Example: a root with children A and B, where A has one child, gives root 0, A 1, its child 2
    // and B 3. A's subtreeEnd is 3 and the root's is 4.
    state.nodes[static_cast<std::size_t>(index)].subtreeEnd = static_cast<int>(state.nodes.size());
}

void UISystem::Flatten(UICanvasState& state) {
    // Read before the nodes are made, so a change noted while flattening leaves the revisions
    // unequal and the next refresh flattens again.
    state.flattenedAt = state.canvas->GetTransform().SubtreeRevision();
    state.nodes.clear();
    AddNodes(state, state.canvas->GetTransform(), -1, 0);
    // Kept while switched off: a frame turns its caster off and on during transitions without
    // changing the hierarchy, and the ray cast checks whether it is enabled.
    state.raycaster = state.canvas->GetGameObject().GetComponent<GraphicRaycaster>();
}

// One forward pass is enough because a parent always has a lower index than its children: its
// pose, alpha and clip are already final when a child reads them.
void UISystem::UpdatePoses(UICanvasState& state) {
    for (std::size_t i = 0; i < state.nodes.size(); ++i) {
        UINode& n = state.nodes[i];
        const Transform& t = n.rect->GetTransform();
        const UINode* p = n.parent >= 0 ? &state.nodes[static_cast<std::size_t>(n.parent)] : nullptr;
        // A move travels down through poseChanged, so the children of a moved parent are
        // recomputed although their own revisions stayed the same.
        const bool moved = !n.poseValid || t.Revision() != n.revision || (p && p->poseChanged);
        n.poseChanged = moved;
        if (moved) {
            if (!n.poseValid) n.rect->GetRect();
            n.revision = t.Revision();
            // The root is the identity here: its own transform is left out, and canvasToScreen
            // stands for its placement.
            n.toCanvas = p ? p->toCanvas * Affine2::FromTransform(t) : Affine2{};
            n.toScreen = state.canvasToScreen * n.toCanvas;
            n.fromScreen = n.toScreen.Inverse();
            n.poseValid = true;
        }
        n.localRect = n.rect->CachedRect();
        // Groups and clips change without moving anything: recomputed every pass.
        float alpha = p ? p->alpha : 1.0f;
        bool interactable = p ? p->interactable : true;
        bool blocks = p ? p->blocksRaycasts : true;
        if (n.group && n.group->IsEnabled()) {
            // Ignoring the parents restarts the values before this group's own are applied. A
            // group of alpha 0.5 inside another of 0.5 gives 0.25, or 0.5 when it ignores its
            // parents.
            if (n.group->ignoreParentGroups) {
                alpha = 1;
                interactable = true;
                blocks = true;
            }
            alpha *= n.group->alpha;
            interactable = interactable && n.group->interactable;
            blocks = blocks && n.group->blocksRaycasts;
        }
        n.alpha = alpha;
        // A group above switched interaction (or the nodes were made anew): the controls here
        // show their state anew; one whose state did not change does nothing.
        if (!n.interactableKnown || interactable != n.interactable)
            for (const auto& c : n.rect->GetGameObject().Components())
                if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsActiveAndEnabled()) s->RefreshState();
        n.interactableKnown = true;
        n.interactable = interactable;
        n.blocksRaycasts = blocks;
        // A rect mask clips only what lies below it: the node itself takes the clip its parent
        // passes on, and its own rectangle goes into childClip alone.
        n.clipped = p ? p->childClipped : false;
        n.clip = p ? p->childClip : Rect{};
        n.childClipped = n.clipped;
        n.childClip = n.clip;
        n.stencilMask = p ? p->stencilMask : -1;
        if (n.rectMask) {
            Rect local = n.localRect;
            const Vec4& pad = n.rectMask->padding;
            // The padding is left, bottom, right, top and moves the edges inwards. A rectangle
            // from 0 to 100 by 0 to 50 with padding 10, 5, 10, 5 clips to 10 to 90 by 5 to 45.
            local = Rect::MinMax(local.x + pad.x, local.y + pad.y, local.xMax() - pad.z, local.yMax() - pad.w);
            const Rect screen = Bounds(n.toScreen, local);
            // Nested masks intersect, so an inner mask can only narrow the clip. The clip is an
            // upright rectangle, so a rotated mask clips to its bounding box.
            n.childClip = n.childClipped ? n.childClip.Intersect(screen) : screen;
            n.childClipped = true;
        }
        // A mask names itself and its descendants inherit the index, so hit testing and drawing
        // must treat the mask's own node apart.
        if (n.mask) n.stencilMask = static_cast<int>(i);
    }
}

void UISystem::Refresh() {
    // Code called from within a refresh may ask for nodes or canvases, which calls Refresh again;
    // it then gets the state as it stands instead of recursing.
    if (inRefresh_) return;
    inRefresh_ = true;
    // The last test catches the list that UnregisterCanvas emptied while other canvases remain.
    if (structureDirty_ || Transform::HierarchyRevision() != seenHierarchyRevision_ || order_.empty() != states_.empty()) {
        SortCanvases();
        // The root sizes must be right before layout runs, since layouts below take their space
        // from them.
        UpdateRootCanvases();
        structureDirty_ = false;
        seenHierarchyRevision_ = Transform::HierarchyRevision();
    }
    // Only the canvases whose make-up changed are flattened again (a canvas that has just come is
    // flattened for the first time).
    // The layout runs first, once, so that the flattened nodes see final rectangles.
    bool laidOut = false;
    for (UICanvasState* s : order_) {
        if (s->flattenedAt == s->canvas->GetTransform().SubtreeRevision()) continue;
        if (!laidOut) RunLayout();
        laidOut = true;
        Flatten(*s);
    }
    // Fits the canvases flattened above, whose nodes are new. Fitting can mark more layout work,
    // which the next line runs before the poses are taken.
    UpdateRootCanvases();
    if (!layoutRoots_.empty()) RunLayout();
    for (UICanvasState* s : order_) UpdatePoses(*s);
    inRefresh_ = false;
}

void UISystem::Tick() {
    // Without an engine the ticks count themselves, starting from 0.
    lastTickFrame_ = Engine::HasCurrent() ? Engine::Get().FrameCount() : lastTickFrame_ + 1;
    Refresh();
    events_->Process();
    if (Engine::HasCurrent()) {
        Engine& e = Engine::Get();
        // Tweens run after the events, so one started by a click is already in the list for this
        // update. Both the scaled and the unscaled time step are passed on.
        tweens_->Update(e.DeltaTime(), e.UnscaledDeltaTime(), e.FrameCount());
    }
    Refresh();
}

const std::vector<UICanvasState*>& UISystem::Canvases() {
    Refresh();
    return order_;
}

// Only active root canvases are in order_, so a nested or inactive canvas gives null.
UICanvasState* UISystem::StateOf(const Canvas* canvas) {
    Refresh();
    for (UICanvasState* s : order_)
        if (s->canvas == canvas) return s;
    return nullptr;
}

const UINode* UISystem::NodeOf(const RectTransform* rect) {
    if (!rect) return nullptr;
    Refresh();
    const Canvas* canvas = rect->GetCanvas();
    if (!canvas) return nullptr;
    // Elements of a nested canvas are nodes of the root canvas's list, so the search goes through
    // the root.
    UICanvasState* s = StateOf(canvas->RootCanvas());
    if (!s) return nullptr;
    for (const UINode& n : s->nodes)
        if (n.rect == rect) return &n;
    return nullptr;
}

bool UISystem::WorldCanvasPoint(const Canvas& canvas, Vec2 screen, Vec2& point) {
    const Camera* camera = canvas.worldCamera.Get();
    if (!camera) camera = Camera::Main();
    if (!camera || !camera->IsActiveAndEnabled()) return false;
    const PixelRect view = camera->PixelRectangle();
    // The left and bottom edges count as inside and the right and top edges do not, so views
    // placed side by side never both claim a point.
    if (screen.x < view.x || screen.y < view.y || screen.x >= view.x + view.width || screen.y >= view.y + view.height) return false;
    const Ray ray = camera->ScreenPointToRay(screen);
    const Mat4& toWorld = canvas.GetTransform().LocalToWorldMatrix();
    // Column 2 of the matrix is the canvas's z axis, the normal of its plane, and column 3 is its
    // origin.
    const Vec3 normal = math::Normalize(Vec3(toWorld[2]));
    const Vec3 origin = Vec3(toWorld[3]);
    const float facing = glm::dot(ray.direction, normal);
    // A ray nearly parallel to the plane has no usable meeting point, and the division below would
    // blow up.
    if (std::abs(facing) < 1e-6f) return false;
    // Example: a ray from the origin along z and a canvas at z = 10 give 10 / 1 = 10. With the
    // normal reversed it is -10 / -1 = 10, so both faces can be hit; a negative result means the
    // plane lies behind the ray's start.
    const float distance = glm::dot(origin - ray.origin, normal) / facing;
    if (distance < 0) return false;
    const Vec4 local = canvas.GetTransform().WorldToLocalMatrix() * Vec4(ray.GetPoint(distance), 1);
    point = {local.x, local.y};
    return true;
}

void UISystem::RaycastAll(Vec2 screen, std::vector<RaycastHit>& out, bool includeHeld) {
    out.clear();
    Refresh();
    // Canvases and nodes are both walked backwards, because what is drawn last lies on top.
    for (std::size_t ci = order_.size(); ci-- > 0;) {
        UICanvasState& s = *order_[ci];
        if (!s.raycaster || !s.raycaster->IsActiveAndEnabled() || (s.raycaster->held && !includeHeld)) continue;
        // A canvas in the world is hit where its camera's ray through the point meets its plane;
        // its elements are placed in the canvas's own space.
        Vec2 point = screen;
        if (s.canvas->renderMode == RenderMode::WorldSpace && !WorldCanvasPoint(*s.canvas, screen, point)) continue;
        for (std::size_t i = s.nodes.size(); i-- > 0;) {
            const UINode& n = s.nodes[i];
            Graphic* g = n.graphic;
            if (!g || !g->raycastTarget || !n.blocksRaycasts) continue;
            if (n.clipped && !n.clip.Contains(point)) continue;
            const Vec2 local = n.fromScreen.Apply(point);
            if (!n.localRect.Contains(local)) continue;
            // A node under a mask must also be hit within that mask's rectangle. The mask's own
            // node carries its own index and has just passed the same test.
            if (n.stencilMask >= 0 && n.stencilMask != static_cast<int>(i)) {
                const UINode& m = s.nodes[static_cast<std::size_t>(n.stencilMask)];
                if (!m.localRect.Contains(m.fromScreen.Apply(point))) continue;
            }
            // Example: a colour alpha of 0.5 under a group alpha of 0.4 counts as 0.2, which a
            // threshold of 0.3 lets the pointer pass through.
            if (s.raycaster->alphaThreshold > 0 && g->GetColor().a * n.alpha < s.raycaster->alphaThreshold) continue;
            if (!g->IsRaycastLocationValid(local)) continue;
            RaycastHit hit;
            hit.graphic = g;
            hit.gameObject = &g->GetGameObject();
            hit.canvas = s.canvas;
            hit.sortingOrder = s.canvas->SortingOrder();
            hit.depth = n.depth;
            hit.localPosition = local;
            out.push_back(hit);
        }
    }
}

bool UISystem::IsPointerOverUI(Vec2 screen) {
    // Kept between calls so that repeated queries reuse its memory.
    static thread_local std::vector<RaycastHit> hits;
    // Held canvases are included: they still cover what lies behind them.
    RaycastAll(screen, hits, true);
    return !hits.empty();
}

// Vertices and indices of all canvases go into shared arrays, and each canvas records its range of
// batches. The result lives in drawData_ and is overwritten by the next call.
const UIDrawData& UISystem::BuildDrawData() {
    Refresh();
    UIDrawData& d = *drawData_;
    d.Clear();
    for (UICanvasState* s : order_) {
        UIDrawCanvas dc;
        dc.canvas = s->canvas;
        dc.camera = s->canvas->renderMode == RenderMode::ScreenSpaceCamera ? s->canvas->worldCamera.Get() : nullptr;
        dc.sortingOrder = s->canvas->SortingOrder();
        if (s->canvas->renderMode == RenderMode::WorldSpace) {
            dc.worldSpace = true;
            dc.canvasToWorld = s->canvas->GetTransform().LocalToWorldMatrix();
        }
        dc.firstBatch = static_cast<std::uint32_t>(d.batches.size());
        for (std::size_t i = 0; i < s->nodes.size(); ++i) {
            const UINode& n = s->nodes[i];
            Graphic* g = n.graphic;
            if (!g) continue;
            const bool maskWriter = n.mask != nullptr;
            // A fully faded mask is still emitted, since its shape has to reach the stencil for
            // the elements below it.
            if (n.alpha <= 0 && !maskWriter) continue;
            int stencilDepth = 0;
            // Counts the enclosing masks by stepping from each mask to the one its parent is
            // under. Content inside two nested masks gets depth 2; the inner mask counts itself
            // too, so the decrement below brings it to 1, and the outer mask gets 0.
            for (int m = n.stencilMask; m >= 0; m = s->nodes[static_cast<std::size_t>(m)].parent >= 0
                                                        ? s->nodes[static_cast<std::size_t>(s->nodes[static_cast<std::size_t>(m)].parent)].stencilMask
                                                        : -1)
                ++stencilDepth;
            if (maskWriter) --stencilDepth;
            const UIMesh& mesh = g->GetMesh();
            const Color fade = g->FadeColor();
            // A mask whose graphic is not shown keeps its geometry and only has its vertex alpha
            // set to 0.
            const bool hidden = maskWriter && !n.mask->showMaskGraphic;
            const auto base = static_cast<std::uint32_t>(d.vertices.size());
            for (const UIVertex& v : mesh.vertices) {
                UIVertex out = v;
                out.position = n.toScreen.Apply(v.position);
                // Group alpha is multiplied into the vertices, not set on the batch, so elements
                // with different fades can still share one.
                out.color = {v.color.r * fade.r, v.color.g * fade.g, v.color.b * fade.b, hidden ? 0.0f : v.color.a * fade.a * n.alpha};
                d.vertices.push_back(out);
            }
            const std::shared_ptr<Material> material = g->GetMaterialForRendering();
            constexpr int kStencilNotEqual = 6;
            const bool inverted = g->GetStencilMode() == Graphic::StencilMode::OutsideMasks ||
                                  (material && material->GetInt("_StencilComp") == kStencilNotEqual);
            for (const UIMesh::Part& part : mesh.parts) {
                if (part.indexCount == 0) continue;
                const auto first = static_cast<std::uint32_t>(d.indices.size());
                // Mesh indices count from the mesh's own first vertex, so base shifts them to its
                // place in the shared array.
                for (std::uint32_t k = 0; k < part.indexCount; ++k) d.indices.push_back(base + mesh.indices[part.firstIndex + k]);
                // Batches are compared only within this canvas, so one never spans two.
                if (d.batches.size() > dc.firstBatch) {
                    UIDrawBatch& last = d.batches.back();
                    // Only the last batch can take more, which preserves the drawing order.
                    // Material and texture must be the same objects, clips are compared only when
                    // clipping is on, and mask writers stand alone. Three neighbouring panels on
                    // one page, equal in all of this, become one batch.
                    if (last.texture == part.texture && last.material == material && last.clipped == n.clipped &&
                        (!n.clipped || last.clip == n.clip) && last.stencilDepth == stencilDepth && !last.writesStencil && !maskWriter &&
                        last.stencilInverted == inverted && last.firstIndex + last.indexCount == first) {
                        last.indexCount += part.indexCount;
                        continue;
                    }
                }
                UIDrawBatch b;
                b.texture = part.texture;
                b.material = material;
                b.clipped = n.clipped;
                b.clip = n.clip;
                b.stencilDepth = stencilDepth;
                b.writesStencil = maskWriter;
                b.stencilInverted = inverted;
                b.firstIndex = first;
                b.indexCount = part.indexCount;
                d.batches.push_back(std::move(b));
            }
        }
        dc.batchCount = static_cast<std::uint32_t>(d.batches.size()) - dc.firstBatch;
        d.canvases.push_back(dc);
    }
    return d;
}

}  // namespace zel::engine::ui
