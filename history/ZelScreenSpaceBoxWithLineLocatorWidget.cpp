/*
 * Keeps a card floating near a point of the globe and joins the two with a line. OnCreation
 * resolves the parts and the root's corner directions, which UpdateAppearance needs to choose a
 * side of the card. Each update takes the box's and the place's sphere points through world and
 * screen space to anchored positions, and their difference drives the marker, the side and the
 * line.
 */
#include "history/ZelScreenSpaceBoxWithLineLocatorWidget.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILine.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSceneSettings.h"
#include "globe/ZelConversion.h"
#include "history/ZelThemeDrawSettings.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelContentPictures.h"

using namespace zel::engine;

namespace zel {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// A vector no longer than 0.00001 gives zero instead of a division by almost nothing.
Vec2 ZelScreenSpaceBoxWithLineLocatorWidget::Unit(Vec2 v) {
    const float length = Length(v);
    return length > 0.00001f ? v / length : Vec2(0, 0);
}

// b must turn from a the way c does, and from c the way a does. With a = (1, 0) and c = (0, 1), b
// = (1, 1) gives products 1 and 1, so it is inside; b = (-1, 1) gives -1 for the first, so it is
// not.
bool ZelScreenSpaceBoxWithLineLocatorWidget::InBetween(Vec2 a, Vec2 c, Vec2 b) {
    return Cross(a, c) * Cross(a, b) >= 0 && Cross(c, a) * Cross(c, b) >= 0;
}

// Dividing by k turns pixels into canvas units. On a 1920 by 1080 screen with k = 2, the point
// (1440, 540) gives 720 - 480 = 240 and 270 - 270 = 0.
Vec2 ZelScreenSpaceBoxWithLineLocatorWidget::AnchoredPositionOf(Vec2 s, Vec2 screen, float k) {
    return Vec2(s.x / k - screen.x / (2 * k), s.y / k - screen.y / (2 * k));
}

// Adding the half screen to p brings it back to the corner that t is measured from. With p = (240,
// 0) on a 1920 by 1080 screen and k = 2, t = (1540, 540) gives 770 - 720 = 50 and 0.
Vec2 ZelScreenSpaceBoxWithLineLocatorWidget::PlaceOffsetOf(Vec2 t, Vec2 p, Vec2 screen, float k) {
    return Vec2(t.x / k - (screen.x / (2 * k) + p.x), t.y / k - (screen.y / (2 * k) + p.y));
}

// The order of the tests settles ties: an offset on a shared diagonal goes to the side tested
// first, and a zero offset, whose cross products are all 0, is Bottom.
ZelScreenSpaceBoxWithLineLocatorWidget::Side ZelScreenSpaceBoxWithLineLocatorWidget::SideOf(Vec2 d, const std::array<Vec2, 4>& g) {
    const Vec2 lb = g[0], rb = g[1], rt = g[2], lt = g[3];
    if (InBetween(lb, rb, d)) return Side::Bottom;
    if (InBetween(rb, rt, d)) return Side::Right;
    if (InBetween(rt, lt, d)) return Side::Top;
    return Side::Left;
}

// With an anchor of (30, 40) and q = 1, c is 50; an offset outside the card of length 90 leaves e
// = 40, so the point moves out to length 60. A nearer offset leaves the scaled anchor as it is.
Vec2 ZelScreenSpaceBoxWithLineLocatorWidget::MiddlePointOf(Vec2 d, Vec2 anchor, Vec2 card, float q) {
    if (d.x >= 0 && d.y >= 0 && d.x < card.x * q && d.y < card.y * q) return Vec2(0, 0);
    Vec2 a = anchor * q;
    const float c = Length(a);
    const float e = Length(d) - c;
    if (e > 0) a = Unit(a) * (c + e * 0.25f);
    return a;
}

// The anchor's spot in the parent is taken off the local point. In a parent rectangle from (-960,
// -540) sized 1920 by 1080, an AnchorMin of (0.5, 0.5) lies at (0, 0) and changes nothing, while
// (0, 0) adds 960 and 540. On false, `anchored` is left untouched.
bool ZelScreenSpaceBoxWithLineLocatorWidget::ScreenToAnchored(const ui::RectTransform& item, Vec2 screenPoint, Vec2& anchored) {
    const Transform* parent = item.GetTransform().Parent();
    const ui::RectTransform* parentRect = parent ? parent->GetGameObject().GetComponent<ui::RectTransform>() : nullptr;
    Vec2 local;
    if (!parentRect || !parentRect->ScreenPointToLocal(screenPoint, local)) return false;
    const ui::Rect r = parentRect->GetRect();
    anchored = local - (r.Min() + r.Size() * item.AnchorMin());
    return true;
}

// References that are already set are kept and only empty ones are looked up, but the root's
// rectangle and canvas group are taken from this object each time.
void ZelScreenSpaceBoxWithLineLocatorWidget::OnCreation() {
    GameObject& self = GetGameObject();
    if (!titleText.Get()) titleText = ui_find::Get<ui::TextGraphic>(self, "#titleText");
    if (!typeImage.Get()) typeImage = ui_find::Get<ui::Image>(self, "#typeImage");
    if (!boxButton.Get()) boxButton = ui_find::Get<ui::Button>(self, "#box");
    if (!backgroundImage.Get()) backgroundImage = ui_find::Get<ui::Image>(self, "#box");
    rootRT = self.GetComponent<ui::RectTransform>();
    rootCanvasGroup = self.GetComponent<ui::CanvasGroup>();
    if (!boxOnlyRT.Get())
        if (Transform* t = self.GetTransform().Find("#box")) boxOnlyRT = t->GetGameObject().GetComponent<ui::RectTransform>();
    if (!locationMarker.Get())
        if (Transform* t = self.GetTransform().Find("#locationMarker")) locationMarker = t->GetGameObject().GetComponent<ui::Image>();
    if (!line2d.Get()) line2d = self.GetComponentInChildren<ui::UILine>(true);
    // The corner directions are measured once, here; UpdateAppearance does not refresh them when
    // the root's size changes.
    if (ui::RectTransform* rect = rootRT.Get()) {
        const ui::Rect r = rect->GetRect();
        const Vec2 m = r.Min(), M = r.Max();
        leftBottomDiagonalDirection = Unit(m);
        rightTopDiagonalDirection = Unit(M);
        rightBottomDiagonalDirection = Unit(Vec2(M.x, m.y));
        leftTopDiagonalDirection = Unit(Vec2(m.x, M.y));
    }
    // Comes last, so the base class's step runs with the parts and diagonals already resolved.
    ZelLatLonScreenSpaceItem::OnCreated();
}

void ZelScreenSpaceBoxWithLineLocatorWidget::AddListeners() {
    ZelLatLonScreenSpaceItem::AddListeners();
    // IsSetUp is asked at the click, not when the listener is added, so the box may be set up
    // later.
    if (ui::Button* button = boxButton.Get()) button->onClick.AddListener(this, [this] {
            if (IsSetUp()) OnBoxButtonClicked();
        });
}

// The callback holds its own copy of the weak reference, since the image may be gone by the time
// the picture arrives; the sprite is then dropped.
void ZelScreenSpaceBoxWithLineLocatorWidget::ShowPicture(const WeakRef<ui::Image>& image, const std::string& key) {
    WeakRef<ui::Image> target = image;
    ZelContentPictures::Load(key, [target](std::shared_ptr<Sprite> sprite) {
        if (ui::Image* i = target.Get()) i->SetSprite(std::move(sprite));
    });
}

Vec2 ZelScreenSpaceBoxWithLineLocatorWidget::AnchorOf(Side side) const {
    switch (side) {
        case Side::Bottom: return linePoint1BottomMinPosition;
        case Side::Right: return linePoint1RightMinPosition;
        case Side::Top: return linePoint1TopMinPosition;
        case Side::Left: break;
    }
    return linePoint1LeftMinPosition;
}

// Without a record, a root rectangle or a camera nothing is touched, and the box keeps its last
// placement.
void ZelScreenSpaceBoxWithLineLocatorWidget::UpdateAppearance(const ZelEarthInteraction& globe, Vec3 placeSpherePoint, float boxLatitude,
                                                              float boxLongitude, float boxElevation, float zoomScaling,
                                                              const Corvana::Math::CvnAnimationCurveAsset* depthCurve) {
    ui::RectTransform* rect = rootRT.Get();
    if (!IsSetUp()) return;
    ZelCameraController* cameras = ZelEarthInteraction::MainCameraController;
    Camera* camera = cameras ? cameras->MainCamera() : nullptr;
    if (!rect || !camera) return;
    // Without a globe body the sphere points are used as world positions unchanged.
    const Transform* body = globe.EarthRigidBody ? &globe.EarthRigidBody->GetTransform() : nullptr;
    auto toWorld = [body](Vec3 p) { return body ? body->TransformPoint(p) : p; };

    eventLocatorWorldSpacePosition = toWorld(placeSpherePoint);
    // Holds when no settings can be reached.
    float dot = -0.1736f;
    const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
    // One hiding angle serves both box kinds: the history boxes' record.
    if (game && game->MainSceneSettings && game->MainSceneSettings->historicalPlaceItemBoxDrawSetting)
        dot = game->MainSceneSettings->historicalPlaceItemBoxDrawSetting->EventBoxDisappearDot();
    // Tested on the place, not on the floating box. A hidden box is still placed and its line
    // redrawn; only its transparency and input change.
    const bool visible = globe.CheckVisibilityFromPosition(eventLocatorWorldSpacePosition, dot);
    eventBoxWorldSpacePosition = toWorld(ZelConversion::GetSpherePointFromLatLonWithElevation(boxLatitude, boxLongitude, boxElevation));

    const Vec3 s = camera->WorldToScreenPoint(eventBoxWorldSpacePosition);
    const Vec3 t = camera->WorldToScreenPoint(eventLocatorWorldSpacePosition);
    Vec2 p, placeAnchored;
    // Both points must go through the same conversion, because only their difference is used
    // below. If either fails, both are worked out again from the screen size and scale.
    if (ScreenToAnchored(*rect, Vec2(s.x, s.y), p) && ScreenToAnchored(*rect, Vec2(t.x, t.y), placeAnchored)) {
        rect->SetAnchoredPosition(p);
    } else {
        const float k = ZelDeviceManager::GetDeviceScreenScale();
        const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        p = AnchoredPositionOf(Vec2(s.x, s.y), screen, k);
        // PlaceOffsetOf has already taken p off, so it is added back to match what the first
        // branch yields.
        placeAnchored = p + PlaceOffsetOf(Vec2(t.x, t.y), p, screen, k);
        rect->SetAnchoredPosition(p);
    }
    const Vec2 d = placeAnchored - p;
    if (ui::Image* dotImage = locationMarker.Get())
        if (ui::RectTransform* dotRect = dotImage->GetGameObject().GetComponent<ui::RectTransform>()) dotRect->SetAnchoredPosition(d);

    const Side side = SideOf(d, {leftBottomDiagonalDirection, rightBottomDiagonalDirection, rightTopDiagonalDirection, leftTopDiagonalDirection});
    ui::RectTransform* card = boxOnlyRT.Get();
    // Without a card the size is zero, so the inside test in MiddlePointOf cannot pass and the
    // line uses the unscaled anchor.
    const float q = card ? card->GetTransform().LocalScale().x : 1.0f;
    const Vec2 cardSize = card ? card->GetRect().Size() : Vec2(0, 0);
    if (ui::UILine* line = line2d.Get()) {
        line->SetPoint(1, MiddlePointOf(d, AnchorOf(side), cardSize, q));
        line->SetPoint(2, d);
    }
    UpdateTransparency(visible);
    // Without a curve the factor is 1, and the zoom alone sets the scale.
    const float depth = depthCurve ? depthCurve->curve.Evaluate(eventLocatorWorldSpacePosition.z + 0.5f) : 1.0f;
    UpdateScaling(zoomScaling, depth);
}

// Dimming also turns off input, but the object stays active, so later updates can bring it back.
void ZelScreenSpaceBoxWithLineLocatorWidget::UpdateTransparency(bool visible) {
    ui::CanvasGroup* group = rootCanvasGroup.Get();
    if (!group) return;
    group->alpha = visible ? 1.0f : inactiveRootAlpha;
    group->blocksRaycasts = visible;
    group->interactable = visible;
}

// The scale goes on the card, not the root, which is why MiddlePointOf has to scale the anchors
// itself. A zoom of 1.5 and a depth factor of 0.8 give 1.2.
void ZelScreenSpaceBoxWithLineLocatorWidget::UpdateScaling(float zoomScaling, float depthScaling) {
    ui::RectTransform* card = boxOnlyRT.Get();
    if (!card) return;
    const float s = zoomScaling * depthScaling;
    if (card->GetTransform().LocalScale() == Vec3(s)) return;
    card->SetLocalScale(Vec3(s));
}

}  // namespace zel
