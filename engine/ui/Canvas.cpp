/*
 * Works out how a canvas's layout units relate to screen pixels and keeps the UI system told of
 * changes. Scale and placement are decided by the outermost canvas, so nested ones go up to it
 * first. The scaler's factor serves two opposite uses: FitToScreen divides the screen size by it
 * to get the layout size, and CanvasToScreen multiplies by it to get back to pixels. Creation
 * registers a canvas with the system and destruction removes it, while enabling, disabling and
 * reordering only mark the structure as changed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/scene/Camera.h"
#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {

void Canvas::SetSortingOrder(int order) {
    // Setting the same order again leaves the structure unmarked, so it can be done each frame at
    // no cost.
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    if (UISystem* system = UISystem::Find()) system->NoteStructureChanged();
}

float Canvas::ScaleFactor() const { return RootCanvas()->OwnScaleFactor(); }

float Canvas::OwnScaleFactor() const {
    auto* scaler = GetGameObject().GetComponent<CanvasScaler>();
    // A disabled scaler counts as none, so the layout falls back to one unit per pixel.
    if (!scaler || !scaler->IsEnabled()) return 1.0f;
    return scaler->ComputeScaleFactor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on to the top instead of stopping at the first canvas found, so the last one
    // met is the outermost.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    return root;
}

Affine2 Canvas::CanvasToScreen() const {
    // A world canvas has no fixed place on screen: its draw data stays in the canvas's space.
    const Canvas* root = RootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return {};
    const float s = root->OwnScaleFactor();
    // The canvas's origin lies at the centre of the screen, hence the shift by half its size. On a
    // screen of 1000 by 2000 at scale 2, the point (100, -50) lands on pixel (700, 900).
    return {s, 0, 0, s, static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f};
}

void Canvas::ForceUpdateCanvases() {
    if (UISystem* system = UISystem::Find()) system->Refresh();
}

void Canvas::FitToScreen() {
    RectTransform* r = GetRectTransform();
    // A canvas in the world keeps the size it was given.
    if (!r || !IsRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    const float scale = ScaleFactor() > 0 ? ScaleFactor() : 1.0f;
    // Centred anchors and pivot put the rectangle's middle at the canvas origin, which
    // CanvasToScreen relies on when it adds half the screen.
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetPivot({0.5f, 0.5f});
    r->SetAnchoredPosition({0, 0});
    // Dividing turns pixels into layout units: a screen of 1500 by 2668 at scale 2 gives 750 by
    // 1334.
    r->SetSizeDelta(Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / scale);
}

void Canvas::OnCreated() {
    UISystem::Get().RegisterCanvas(this);
    FitToScreen();
}
// A canvas inside another one is part of that one's make-up as well.
void Canvas::OnEnabled() {
    UISystem::Get().NoteStructureChanged();
    GetTransform().NoteSubtreeChanged();
}
void Canvas::OnDisabled() {
    // Find may return null, unlike the Get used on the way in, so a canvas can still be disabled
    // when there is no system.
    if (UISystem* system = UISystem::Find()) system->NoteStructureChanged();
    GetTransform().NoteSubtreeChanged();
}
void Canvas::OnDestroyed() {
    if (UISystem* system = UISystem::Find()) system->UnregisterCanvas(this);
}

// A group that comes or goes changes what the nodes below it inherit.
void CanvasGroup::OnEnabled() { GetTransform().NoteSubtreeChanged(); }
void CanvasGroup::OnDisabled() { GetTransform().NoteSubtreeChanged(); }

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float rw = screen.x / referenceResolution.x;
    const float rh = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        // On a screen of 1500 by 2001 with a reference of 750 by 1334 the ratios are 2 and 1.5.
        // Expand takes 1.5, so the layout is 1000 by 1334 and contains the reference; Shrink takes
        // 2, so it is 750 by 1000.5 and fits inside it.
        case MatchMode::Expand: return std::min(rw, rh);
        case MatchMode::Shrink: return std::max(rw, rh);
        case MatchMode::MatchWidthOrHeight:
        default: {
            const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and
            // 0.5 at a match of 0.5 give 1, where a plain average would give 1.25.
            const float logW = std::log2(rw), logH = std::log2(rh);
            return std::exp2(logW + (logH - logW) * t);
        }
    }
}

// ---- Template properties ----

void Canvas::DescribeProperties(UIProperties<Canvas>& p) {
    // Goes through the setter, not the field, so a change of order reaches the UI system.
    p.Call("sortingOrder", &Canvas::SetSortingOrder);
    // These words differ from the enumerators' names and follow their order, so a change to the
    // enum must be made here too.
    p.EnumField("renderMode", {"Overlay", "Camera", "World"}, &Canvas::renderMode);
    p.Field("planeDistance", &Canvas::planeDistance);
    // The camera that draws a camera canvas: an object of the template with a Camera.
    p.Ref("camera", &Canvas::worldCamera);
}

void CanvasScaler::DescribeProperties(UIProperties<CanvasScaler>& p) {
    using S = CanvasScaler;
    p.EnumField("scaleMode", {"ConstantPixelSize", "ScaleWithScreenSize"}, &S::uiScaleMode);
    p.Field("scaleFactor", &S::scaleFactor).Field("referenceResolution", &S::referenceResolution);
    p.EnumField("matchMode", {"MatchWidthOrHeight", "Expand", "Shrink"}, &S::screenMatchMode);
    p.Field("match", &S::matchWidthOrHeight);
}

void GraphicRaycaster::DescribeProperties(UIProperties<GraphicRaycaster>& p) { p.Field("alphaThreshold", &GraphicRaycaster::alphaThreshold); }

void CanvasGroup::DescribeProperties(UIProperties<CanvasGroup>& p) {
    p.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable);
    p.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts).Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace zel::engine::ui
