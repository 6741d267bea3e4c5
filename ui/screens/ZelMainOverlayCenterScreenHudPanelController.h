#pragma once
// The overlay panel "Main_OverlayCenterScreenHudPanel": it follows the middle of the visible half
// of the globe and shows the latitude and longitude under the screen centre and the flag of the
// country there. It fades in while the globe turns and no window is open, and out (smoothed over
// 0.3 s) when the globe stops; a window opening while the globe turns hides it at once. Entering
// the geography theme asks for the panel; other themes and every map-mode change put it away.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frame/ZelSharedEnums.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelCountryPlaceData;
class UIFrame;

class ZelMainOverlayCenterScreenHudPanelController : public ZelPanelController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_OverlayCenterScreenHudPanel";
    static constexpr float kFadeSmoothTime = 0.3f;

    engine::ui::TextGraphic* latitudeText = nullptr;
    engine::ui::TextGraphic* longitudeText = nullptr;
    engine::ui::Image* flagImage = nullptr;
    engine::ui::RectTransform* root = nullptr;
    engine::ui::CanvasGroup* rootCanvasGroup = nullptr;

    engine::Vec2 targetAnchoredPosition{0, 0};
    float canvasTargetAlpha = 0.0f;
    float currentCanvasAlphaChangeSpeed = 0.0f;
    // The screen frame above the panel, looked up on first use.
    engine::WeakRef<UIFrame> ParentUiFrame;

    // What one frame reads from the globe.
    struct GlobeView {
        engine::Vec2 middleScreenPosition{0, 0};  // in pixels
        engine::Vec2 latLon{0, 0};
        // The country under the visible middle, or none (the sea).
        const ZelCountryPlaceData* country = nullptr;
        bool rotating = false;
    };

    void OnCreated() override { CreatedByEngine(); }
    void OnFrame() override;

    void AddListeners() override;
    void UpdateOnThemeChangeBeganEvent(eEarthTheme theme);
    void UpdateOnGeographyEarthModeChangeBeganEvent(eGeographyEarthMode mode);
    void HideCenterScreenOverlay();
    void ShowCenterScreenOverlay();

    // One frame of the panel over what the globe shows; `screenScale` turns pixels into layout units.
    void Step(const GlobeView& view, float screenScale, bool windowOpen, float dt);

    // "{0,7:####.00}": two decimals, no digit before the point between -1 and 1, right-aligned to 7.
    static std::string GetLatLonString(float degrees);
    // Whether the panel shows the flag of this country.
    static bool ShowsFlagOf(const ZelCountryPlaceData* country);

protected:
    // Finds the parts under the panel's object, then adds the listeners.
    void OnCreation() override;

private:
    bool ParentFrameHasOpenWindow();
    std::string shownFlagKey_;
    bool frameLookedUp_ = false;
};

}  // namespace zel
