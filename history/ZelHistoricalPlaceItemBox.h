#pragma once
// The box of a historical place over the history globe: its short name, its type's icon and
// colours; a tap opens the place's details window and says its name.

#include "history/ZelScreenSpaceBoxWithLineLocatorWidget.h"

namespace zel::engine::ui {
class Button;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelHistoricalPlaceData;

class ZelHistoricalPlaceItemBox : public ZelScreenSpaceBoxWithLineLocatorWidget {
public:
    engine::WeakRef<engine::ui::TextGraphic> titleText;
    engine::WeakRef<engine::ui::Image> typeImage;
    engine::WeakRef<engine::ui::Button> boxButton;
    engine::WeakRef<engine::ui::Image> backgroundImage;
    // None until set up: the box stays inert.
    ZelHistoricalPlaceData* ItemData = nullptr;

    void AddListeners() override;
    void SetUp(ZelHistoricalPlaceData& place);
    void UpdateAppearance(const ZelEarthInteraction& globe, engine::Vec3 placeSpherePoint, float boxLatitude, float boxLongitude, float boxElevation,
                          float zoomScaling, const Corvana::Math::CvnAnimationCurveAsset* cameraDepthScalingCurve) override;
    void OnBoxButtonClicked();

protected:
    void OnCreation() override;
};

}  // namespace zel
