#pragma once
// The box of a map event over the primordial globe: its Chinese name and its own picture; a tap
// opens the event's details window and says both its names.

#include "history/ZelScreenSpaceBoxWithLineLocatorWidget.h"

namespace zel::engine::ui {
class Button;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelPrimordialMapEventData;

class ZelPrimordialEventItemBox : public ZelScreenSpaceBoxWithLineLocatorWidget {
public:
    engine::WeakRef<engine::ui::TextGraphic> titleText;
    engine::WeakRef<engine::ui::Image> typeImage;
    engine::WeakRef<engine::ui::Button> boxButton;
    engine::WeakRef<engine::ui::Image> backgroundImage;
    // None until set up: the box stays inert.
    ZelPrimordialMapEventData* ItemData = nullptr;

    void AddListeners() override;
    void SetUp(ZelPrimordialMapEventData& event);
    void UpdateAppearance(const ZelEarthInteraction& globe, engine::Vec3 placeSpherePoint, float boxLatitude, float boxLongitude, float boxElevation,
                          float zoomScaling, const Corvana::Math::CvnAnimationCurveAsset* cameraDepthScalingCurve) override;
    void OnBoxButtonClicked();

protected:
    void OnCreation() override;
};

}  // namespace zel
