#pragma once
// The one place that knows the device kind and how the screen is held: tablet or phone, the
// capable-hardware flag, the screen scale against the design sizes, the translation between
// device and universal screen ids, and the phone's turn to landscape for full-screen content.

#include <string>

#include "engine/core/Routine.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelDeviceManager : public ZelSingletonManager<ZelDeviceManager> {
public:
    enum class eDebugDeviceType { System = 0, DebugPhone = 1, DebugPad = 2 };
    enum class eDebugA8Processor { System = 0, DebugNoA8 = 1, DebugHasA8 = 2 };

    // Design sizes the screens were laid out for: phones in portrait, tablets in landscape.
    static constexpr float kPhoneDesignWidth = 750.0f;
    static constexpr float kPhoneDesignHeight = 1334.0f;
    static constexpr float kPadDesignWidth = 2048.0f;
    static constexpr float kPadDesignHeight = 1536.0f;

    // True on a tablet; set once when the first device manager is created.
    static inline bool IsPad = false;
    // The capable-hardware flag: until a device manager asks, the app runs as a capable phone.
    static inline bool HasA8 = true;

    // Editor overrides of the device kind and hardware class; device builds read neither.
    eDebugDeviceType debugDeviceType = eDebugDeviceType::System;
    eDebugA8Processor debugA8Processor = eDebugA8Processor::System;

    void OnCreated() override;
    void OnStarted() override;
    void AddListeners() override;

    // "Pad_" or "Phone_" followed by the universal id gives that id and true ("Pad_" is tested
    // first); any other id gives the empty text and false.
    static bool GetUniversalScreenId(const std::string& deviceScreenId, std::string& universalScreenId);
    // A universal id must not carry a device prefix.
    static bool CheckUniversalScreenIdValidity(const std::string& universalScreenId);
    // The mean of the width and height ratios against the design size.
    static float GetDeviceScreenScale();
    static float GetDeviceWidthScreenScaleOnly();
    static float GetDeviceHeightScreenScaleOnly();

    // Phones only; a tablet stays in landscape.
    void PhoneOrientationToLandscapeLeft();
    void PhoneOrientationToPortrait();

private:
    engine::Routine StartUpRoutine();

    void OnHistoricalPlacePlayVideoStarted(ZelHistoricalPlaceData&) { PhoneOrientationToLandscapeLeft(); }
    void OnHistoricalPlacePlayVideoEnded(ZelHistoricalPlaceData&) { PhoneOrientationToPortrait(); }
    void OnKnowledgePlacePlay2dFullScreenStarted(ZelPlaceData&, bool) { PhoneOrientationToLandscapeLeft(); }
    void OnKnowledgePlacePlay2dFullScreenEnded(ZelPlaceData&) { PhoneOrientationToPortrait(); }
    void OnGeoPlacePlay2dFullScreenStarted(ZelGeoPlaceData&) { PhoneOrientationToLandscapeLeft(); }
    void OnGeoPlacePlay2dFullScreenEnded(ZelGeoPlaceData&) { PhoneOrientationToPortrait(); }
    void OnDinosaurPlacePlay2dFullScreenStarted(ZelDinosaurPlaceData&) { PhoneOrientationToLandscapeLeft(); }
    void OnDinosaurPlacePlay2dFullScreenEnded(ZelDinosaurPlaceData&) { PhoneOrientationToPortrait(); }
    void OnPrimordialMapEventPlay2dFullScreenStarted(ZelPrimordialMapEventData&) { PhoneOrientationToLandscapeLeft(); }
    void OnPrimordialMapEventPlay2dFullScreenEnded(ZelPrimordialMapEventData&) { PhoneOrientationToPortrait(); }
    void OnMiniGameJigsawSceneAboutToLoad() { PhoneOrientationToLandscapeLeft(); }
    void OnMiniGameJigsawSceneAboutToLeave() { PhoneOrientationToPortrait(); }
};

}  // namespace zel
