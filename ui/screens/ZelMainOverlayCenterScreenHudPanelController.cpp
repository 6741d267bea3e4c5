/*
 * Carries the globe's state into the overlay one frame at a time. OnFrame gathers the visible
 * middle, its coordinates, the country there and the rotation into a GlobeView, and Step alone
 * writes them to the widgets. The theme and map-mode handlers touch no widget; they dispatch the
 * signals that ask for the overlay or put it away. The target alpha, the fade speed and the last
 * requested flag key carry over between frames, so a fade ends only if Step keeps being called.
 */
#include "ui/screens/ZelMainOverlayCenterScreenHudPanelController.h"

#include <cmath>
#include <cstdio>

#include "content/ZelAddressableManager.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelEarthInteraction.h"
#include "ui/frame/UIFrame.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

std::string ZelMainOverlayCenterScreenHudPanelController::GetLatLonString(float degrees) {
    // Hundredths, half away from zero; a value that rounds to nothing shows as ".00" unsigned.
    const long long hundredths = std::llround(static_cast<double>(degrees) * 100.0);
    // The sign is split off first, because division and remainder of a negative number would put
    // it into both parts. For example -0.5 gives -50 hundredths, magnitude 50 and no whole part,
    // so the text is "-.50" with three spaces in front.
    const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
    std::string text = hundredths < 0 ? "-" : "";
    if (magnitude >= 100) text += std::to_string(magnitude / 100);
    char decimals[4];
    std::snprintf(decimals, sizeof decimals, "%02lld", magnitude % 100);
    text += std::string(".") + decimals;
    if (text.size() < 7) text.insert(0, 7 - text.size(), ' ');
    return text;
}

bool ZelMainOverlayCenterScreenHudPanelController::ShowsFlagOf(const ZelCountryPlaceData* country) {
    // The null test comes first because the other two read the object. When this is false, Step
    // makes the flag transparent.
    return country && country->MarkerGO && country->nameEN != "Israel";
}

void ZelMainOverlayCenterScreenHudPanelController::OnCreation() {
    GameObject& self = GetGameObject();
    rootCanvasGroup = self.GetComponent<CanvasGroup>();
    root = ui_find::Get<RectTransform>(self, "#root");
    latitudeText = ui_find::Get<TextGraphic>(self, "#latitudeText");
    longitudeText = ui_find::Get<TextGraphic>(self, "#longitudeText");
    flagImage = ui_find::Get<Image>(self, "#flagImage");
    // The qualified name runs the base class's version; a plain OnCreated() would enter this
    // class's override, which calls CreatedByEngine instead.
    ZelPanelController::OnCreated();
}

void ZelMainOverlayCenterScreenHudPanelController::AddListeners() {
    ZelPanelController::AddListeners();
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &ZelMainOverlayCenterScreenHudPanelController::UpdateOnThemeChangeBeganEvent);
    Signals::Get<GeographyEarthModeChangeBeganSignal>().AddListener(
        this, &ZelMainOverlayCenterScreenHudPanelController::UpdateOnGeographyEarthModeChangeBeganEvent);
}

// The frame is searched for once, and the flag is set even if none is found, so a panel outside a
// frame doesn't search again every frame. A missing or destroyed frame counts as having no open
// window.
bool ZelMainOverlayCenterScreenHudPanelController::ParentFrameHasOpenWindow() {
    if (!frameLookedUp_) {
        frameLookedUp_ = true;
        ParentUiFrame = WeakRef<UIFrame>(GetGameObject().GetComponentInParent<UIFrame>(true));
    }
    UIFrame* frame = ParentUiFrame.Get();
    return frame && frame->IsAnyWindowOpen();
}

void ZelMainOverlayCenterScreenHudPanelController::UpdateOnThemeChangeBeganEvent(eEarthTheme theme) {
    ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance;
    // The begin and finish calls bracket the overlay signals and use the same manager pointer, so
    // an early return added between them would leave this object's theme change unfinished.
    if (themes) themes->ObjectBeginThemeChange(this);
    if (theme == eEarthTheme::KnowledgeEarth || theme == eEarthTheme::HistoryEarth || theme == eEarthTheme::PrimordialEarth)
        HideCenterScreenOverlay();
    // The coordinates belong to the geography theme: entering it brings the panel (which shows
    // itself only while the globe turns).
    if (theme == eEarthTheme::GeographyEarth) ShowCenterScreenOverlay();
    if (themes) themes->ObjectFinishThemeChange(this);
}

void ZelMainOverlayCenterScreenHudPanelController::UpdateOnGeographyEarthModeChangeBeganEvent(eGeographyEarthMode) {
    HideCenterScreenOverlay();
}

void ZelMainOverlayCenterScreenHudPanelController::HideCenterScreenOverlay() { Signals::Get<HideCenterScreenHudOverlaySignal>().Dispatch(); }

void ZelMainOverlayCenterScreenHudPanelController::ShowCenterScreenOverlay() { Signals::Get<ShowCenterScreenHudOverlaySignal>().Dispatch(); }

void ZelMainOverlayCenterScreenHudPanelController::OnFrame() {
    ZelEarthInteraction* earth = ZelEarthInteraction::Instance;
    const bool windowOpen = ParentFrameHasOpenWindow();
    if (!earth) {
        // Without a globe nothing moves the panel; it only finishes its fade.
        GlobeView still;
        still.rotating = false;
        // The zero scale makes Step skip position, texts and flag, and a view that isn't rotating
        // sets the target alpha to 0.
        Step(still, 0.0f, windowOpen, Time::DeltaTime());
        return;
    }
    GlobeView view;
    view.middleScreenPosition = earth->EarthVisibleMiddlePointScreenPosition();
    view.latLon = earth->CenterScreenLatLon();
    view.rotating = earth->IsRotating();
    int country = -1, region = -1;
    // If either manager is absent or no country is hit, view.country stays null and the flag is
    // hidden.
    if (ZelEarthGeoManager::Instance && ZelPersistentDataManager::Instance &&
        ZelEarthGeoManager::Instance->GetCountryUnderWorldPosition(earth->EarthVisibleMiddlePointWorldPostion(), country, region))
        view.country = ZelPersistentDataManager::Instance->GetCountryByCountryGeoIndex(country);
    // The ring goes where the numbers are read, the visible middle: its pixels over the scale of
    // the canvas the panel is drawn in (the device's design-size scale only where the canvas is
    // scaled by it).
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>(true);
    const float scale = canvas ? canvas->ScaleFactor() : ZelDeviceManager::GetDeviceScreenScale();
    Step(view, scale, windowOpen, Time::DeltaTime());
}

void ZelMainOverlayCenterScreenHudPanelController::Step(const GlobeView& view, float screenScale, bool windowOpen, float dt) {
    // Besides marking a missing globe, this guards the division below. With a scale of 2, a middle
    // at pixel (960, 540) becomes the anchored position (480, 270).
    if (screenScale > 0) {
        targetAnchoredPosition = view.middleScreenPosition / screenScale;
        if (root) root->SetAnchoredPosition(targetAnchoredPosition);
        if (latitudeText) latitudeText->SetText("纬:" + GetLatLonString(view.latLon.x) + "°");
        if (longitudeText) longitudeText->SetText("经:" + GetLatLonString(view.latLon.y) + "°");
        if (flagImage) {
            if (ShowsFlagOf(view.country)) {
                flagImage->SetColor({1, 1, 1, 1});
                const std::string& key = view.country->ItemMenuThumbnail.key;
                // Step runs every frame, so the key is compared to request a picture only when the
                // country changes. It is stored before the load starts, which means it names the
                // picture asked for, not one that has arrived.
                if (key != shownFlagKey_) {
                    shownFlagKey_ = key;
                    // The load may finish after the panel is gone, so the callback holds a weak
                    // reference rather than a plain this.
                    WeakRef<ZelMainOverlayCenterScreenHudPanelController> self(this);
                    ZelContentPictures::LoadInBackground(key, [self, key](std::shared_ptr<Sprite> sprite) {
                        // A later country may have been asked for meanwhile.
                        if (auto* hud = self.Get(); hud && hud->flagImage && key == hud->shownFlagKey_) hud->flagImage->SetSprite(std::move(sprite));
                    });
                }
            } else {
                // Only the colour changes; the sprite and its key remain, so coming back from the
                // sea to the same country needs no new load.
                flagImage->SetColor({0, 0, 0, 0});
            }
        }
    }

    if (!rootCanvasGroup) return;
    // Standing still is tested before the open window, so a stopped globe fades the panel out even
    // with a window open. The speed is cleared only when the target changes, since SmoothDamp
    // needs it kept from one frame to the next.
    if (!view.rotating) {
        if (canvasTargetAlpha != 0.0f) currentCanvasAlphaChangeSpeed = 0.0f;
        canvasTargetAlpha = 0.0f;
    } else if (windowOpen) {
        // Alpha and target both become 0, so the smoothing below is skipped and the panel vanishes
        // in this frame. Once the window closes, the target differs from 1 and the fade-in starts
        // with zero speed.
        rootCanvasGroup->alpha = 0.0f;
        canvasTargetAlpha = 0.0f;
    } else {
        if (canvasTargetAlpha != 1.0f) currentCanvasAlphaChangeSpeed = 0.0f;
        canvasTargetAlpha = 1.0f;
    }
    if (rootCanvasGroup->alpha != canvasTargetAlpha)
        rootCanvasGroup->alpha = math::SmoothDamp(rootCanvasGroup->alpha, canvasTargetAlpha, currentCanvasAlphaChangeSpeed, kFadeSmoothTime, dt);
}

}  // namespace zel
