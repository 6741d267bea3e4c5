#pragma once
// The screen-space info box tied by a line to its globe point; the historical place box and the
// primordial event box derive from it. Each frame the overlay says where the box floats (latitude,
// longitude, elevation, already spread apart) and where its place is; the box projects both, moves
// itself, picks the side of the card the line leaves from, redraws the line, dims itself while its
// place is behind the globe and scales with the zoom and the place's depth.

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "interaction/ZelScreenSpaceItem.h"
#include "sdk/core/CvnAnimationCurveAsset.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine::ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class TextGraphic;
class UILine;
}  // namespace zel::engine::ui

namespace zel {

class ZelEarthInteraction;

class ZelScreenSpaceBoxWithLineLocatorWidget : public ZelLatLonScreenSpaceItem, public ZelTemplateCreation {
public:
    // The side of the card the line leaves from.
    enum class Side { Left, Bottom, Right, Top };

    // Editor-set (found by id when the template leaves them out): the card that scales, the dot at
    // the place's spot, and the line (point 0 set in the editor; the box rewrites points 1 and 2).
    engine::WeakRef<engine::ui::RectTransform> boxOnlyRT;
    engine::WeakRef<engine::ui::Image> locationMarker;
    engine::WeakRef<engine::ui::UILine> line2d;
    // Where the line leaves the card on each side, at card scale 1, relative to the box's pivot.
    engine::Vec2 linePoint1BottomMinPosition{0, 0};
    engine::Vec2 linePoint1RightMinPosition{0, 0};
    engine::Vec2 linePoint1TopMinPosition{0, 0};
    engine::Vec2 linePoint1LeftMinPosition{0, 0};
    // The box's opacity while its place is behind the globe.
    float inactiveRootAlpha = 0.4f;

    engine::WeakRef<engine::ui::RectTransform> rootRT;
    engine::WeakRef<engine::ui::CanvasGroup> rootCanvasGroup;
    engine::Vec2 leftBottomDiagonalDirection{0, 0};
    engine::Vec2 rightBottomDiagonalDirection{0, 0};
    engine::Vec2 leftTopDiagonalDirection{0, 0};
    engine::Vec2 rightTopDiagonalDirection{0, 0};
    engine::Vec3 eventBoxWorldSpacePosition{0};
    engine::Vec3 eventLocatorWorldSpacePosition{0};
    // The card's parts of both box kinds (found by id when not set): title, type icon, the card's
    // button and background.
    engine::WeakRef<engine::ui::TextGraphic> titleText;
    engine::WeakRef<engine::ui::Image> typeImage;
    engine::WeakRef<engine::ui::Button> boxButton;
    engine::WeakRef<engine::ui::Image> backgroundImage;

    template <class P>
    static void DescribeProperties(P& p);

    void OnCreated() override { CreatedByEngine(); }
    // The box button's click runs OnBoxButtonClicked.
    void AddListeners() override;

    // Places the box for this frame: `placeSpherePoint` is the place's own spot on the globe, the
    // latitude, longitude and elevation where the box floats.
    virtual void UpdateAppearance(const ZelEarthInteraction& globe, engine::Vec3 placeSpherePoint, float boxLatitude, float boxLongitude,
                                  float boxElevation, float zoomScaling, const Corvana::Math::CvnAnimationCurveAsset* cameraDepthScalingCurve);
    void UpdateTransparency(bool visible);
    void UpdateScaling(float zoomScaling, float depthScaling);

    // The geometry of one frame, in canvas units: where the box's pivot goes (from the middle of
    // the screen) and the place's offset from it, for screen points in pixels.
    static engine::Vec2 AnchoredPositionOf(engine::Vec2 boxScreenPoint, engine::Vec2 screenSize, float screenScale);
    static engine::Vec2 PlaceOffsetOf(engine::Vec2 placeScreenPoint, engine::Vec2 anchoredPosition, engine::Vec2 screenSize, float screenScale);
    // The anchored position (from its anchor, in its parent's units) at which an item of the
    // parent's rectangle sits over a screen point in pixels; false without a parent rectangle.
    // The canvas's own scale and safe area are taken into account this way, so a box sits over its
    // place on every screen shape.
    static bool ScreenToAnchored(const engine::ui::RectTransform& item, engine::Vec2 screenPoint, engine::Vec2& anchored);
    // Left unless the offset lies between the diagonals of another side (bottom, right, top in
    // that order), edges included.
    static Side SideOf(engine::Vec2 offset, const std::array<engine::Vec2, 4>& diagonals /* lb, rb, rt, lt */);
    // The line's middle point: the pivot when the offset lies inside the scaled card (left and
    // bottom edges in, right and top out); else the side's anchor scaled, pushed outward by a
    // quarter of the distance beyond it.
    static engine::Vec2 MiddlePointOf(engine::Vec2 offset, engine::Vec2 anchor, engine::Vec2 cardSize, float cardScale);
    // Whether b lies within the smaller angle from a to c, edges included.
    static bool InBetween(engine::Vec2 a, engine::Vec2 c, engine::Vec2 b);
    static engine::Vec2 Unit(engine::Vec2 v);

protected:
    void OnCreation() override;
    engine::Vec2 AnchorOf(Side side) const;
    // A box kind is inert (neither placed nor tappable) until it is set up with its record.
    virtual bool IsSetUp() const { return true; }
    virtual void OnBoxButtonClicked() {}
    // Shows a picture of the content in an image, when it loads.
    static void ShowPicture(const engine::WeakRef<engine::ui::Image>& image, const std::string& key);
};

template <class P>
void ZelScreenSpaceBoxWithLineLocatorWidget::DescribeProperties(P& p) {
    using W = ZelScreenSpaceBoxWithLineLocatorWidget;
    p.Field("linePoint1BottomMinPosition", &W::linePoint1BottomMinPosition)
        .Field("linePoint1RightMinPosition", &W::linePoint1RightMinPosition)
        .Field("linePoint1TopMinPosition", &W::linePoint1TopMinPosition)
        .Field("linePoint1LeftMinPosition", &W::linePoint1LeftMinPosition)
        .Field("inactiveRootAlpha", &W::inactiveRootAlpha);
}

}  // namespace zel
