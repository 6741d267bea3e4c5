/*
 * Settles the device kind and the screen orientation at creation, then turns phones to landscape
 * and back as full-screen content starts and ends. The static device facts come first, because the
 * rotation settings, the screen scale and the turns read them. A routine begun at start counts the
 * launch and checks for AR support. The signal handlers lead to the same two turn methods. The
 * screen id functions work on text prefixes alone and need no manager.
 */
#include "frame/ZelDeviceManager.h"

#include "engine/platform/ARSession.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Screen.h"
#include "frame/ZelConstants.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelUtilityPlugin.h"
#include "frame/ZelUtils.h"

namespace zel {

using engine::Screen;
using engine::ScreenOrientation;
using engine::Signals;

namespace {

// A search from the back limited to position 0 can match only at the start, so the rest of the
// text is not scanned.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool AskIsPad() {
    try {
        return ZelUtilityPlugin::IsAndroidPad();
    } catch (const engine::NativeCallError& error) {
        // Without an answer the device is taken for a phone, so start-up still finishes.
        engine::Log::Warning(std::string("tablet query failed, running as a phone: ") + error.what());
        return false;
    }
}

}  // namespace

void ZelDeviceManager::OnCreated() {
    ZelSingletonManager::OnCreated();
    // Only the manager that Instance points to after the base call sets the device facts and the
    // screen; another one leaves them as they are.
    if (Instance != this) return;

    IsPad = AskIsPad();
    HasA8 = true;
    if (ZelUtils::IsWin10OrEditor()) {
        // System keeps the device's own answer; either other value replaces it, so DebugPhone
        // makes even a reported tablet a phone. This must happen before the orientation is chosen
        // below.
        if (debugDeviceType != eDebugDeviceType::System) IsPad = debugDeviceType == eDebugDeviceType::DebugPad;
        if (debugA8Processor != eDebugA8Processor::System) HasA8 = debugA8Processor == eDebugA8Processor::DebugHasA8;
    }

    // Parts that ask before a device manager exists read the same facts from now on.

    Screen::SetAutorotateToLandscapeLeft(IsPad);
    Screen::SetAutorotateToLandscapeRight(false);
    // One of the four directions stays allowed: landscape left on a tablet, portrait on a phone.
    // The orientation set afterwards is that same one.
    Screen::SetAutorotateToPortrait(!IsPad);
    Screen::SetAutorotateToPortraitUpsideDown(false);
    Screen::SetOrientation(IsPad ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);

    engine::Log::Info("******** The chosen graphics API is " + Screen::GraphicsApiName());
}

void ZelDeviceManager::OnStarted() {
    if (Instance != this) return;
    StartRoutineWhenActive(StartUpRoutine());
}

engine::Routine ZelDeviceManager::StartUpRoutine() {
    // The launch is counted before the AR check, so it does not depend on how long that wait takes
    // or how it ends.
    ZelPlayerPrefUtils::UpdateNumOfAppLaunches();
    engine::ARSessionState state = engine::ARSession::State();
    // In these two states AR support is still undecided; in any other state the routine ends
    // without waiting.
    if (state == engine::ARSessionState::None || state == engine::ARSessionState::CheckingAvailability) {
        auto check = engine::ARSession::CheckAvailability();  // awaited by name (GCC 12)
        co_await check;
    }
}

// The listeners come in pairs, a start that turns a phone to landscape and an end that turns it
// back, so new full-screen content needs both. Turns are not counted: the first end signal
// restores portrait, however many starts came before it.
void ZelDeviceManager::AddListeners() {
    ZelSingletonManager::AddListeners();
    Signals::Get<HistoricalPlacePlayVideoStartedSignal>().AddListener(this, &ZelDeviceManager::OnHistoricalPlacePlayVideoStarted);
    Signals::Get<HistoricalPlacePlayVideoEndedSignal>().AddListener(this, &ZelDeviceManager::OnHistoricalPlacePlayVideoEnded);
    Signals::Get<KnowledgePlacePlay2dFullScreenStartedSignal>().AddListener(
        this, &ZelDeviceManager::OnKnowledgePlacePlay2dFullScreenStarted);
    Signals::Get<KnowledgePlacePlay2dFullScreenEndedSignal>().AddListener(this,
                                                                          &ZelDeviceManager::OnKnowledgePlacePlay2dFullScreenEnded);
    Signals::Get<GeoPlacePlay2dFullScreenStartedSignal>().AddListener(this, &ZelDeviceManager::OnGeoPlacePlay2dFullScreenStarted);
    Signals::Get<GeoPlacePlay2dFullScreenEndedSignal>().AddListener(this, &ZelDeviceManager::OnGeoPlacePlay2dFullScreenEnded);
    Signals::Get<DinosaurPlacePlay2dFullScreenStartedSignal>().AddListener(
        this, &ZelDeviceManager::OnDinosaurPlacePlay2dFullScreenStarted);
    Signals::Get<DinosaurPlacePlay2dFullScreenEndedSignal>().AddListener(this,
                                                                         &ZelDeviceManager::OnDinosaurPlacePlay2dFullScreenEnded);
    Signals::Get<PrimordialMapEventPlay2dFullScreenStartedSignal>().AddListener(
        this, &ZelDeviceManager::OnPrimordialMapEventPlay2dFullScreenStarted);
    Signals::Get<PrimordialMapEventPlay2dFullScreenEndedSignal>().AddListener(
        this, &ZelDeviceManager::OnPrimordialMapEventPlay2dFullScreenEnded);
    Signals::Get<MiniGameJigsawSceneAboutToLoadSignal>().AddListener(this, &ZelDeviceManager::OnMiniGameJigsawSceneAboutToLoad);
    Signals::Get<MiniGameJigsawSceneAboutToLeaveSignal>().AddListener(this, &ZelDeviceManager::OnMiniGameJigsawSceneAboutToLeave);
}

bool ZelDeviceManager::GetUniversalScreenId(const std::string& deviceScreenId, std::string& universalScreenId) {
    if (StartsWith(deviceScreenId, ZelConstants::kPadScreenIdPrefix)) {
        // A bare prefix gives an empty id and still true, so the returned flag, not the text,
        // tells whether a prefix was found.
        universalScreenId = deviceScreenId.substr(ZelConstants::kPadScreenIdPrefix.size());
        return true;
    }
    if (StartsWith(deviceScreenId, ZelConstants::kPhoneScreenIdPrefix)) {
        universalScreenId = deviceScreenId.substr(ZelConstants::kPhoneScreenIdPrefix.size());
        return true;
    }
    universalScreenId.clear();
    return false;
}

bool ZelDeviceManager::CheckUniversalScreenIdValidity(const std::string& universalScreenId) {
    // Only the start is tested: an id with a prefix further inside passes, and so does an empty
    // one.
    return !StartsWith(universalScreenId, ZelConstants::kPadScreenIdPrefix) &&
           !StartsWith(universalScreenId, ZelConstants::kPhoneScreenIdPrefix);
}

float ZelDeviceManager::GetDeviceWidthScreenScaleOnly() {
    // The design size follows the device kind, not the current orientation. A phone screen 1125
    // pixels wide gives 1125 / 750 = 1.5.
    return static_cast<float>(Screen::Width()) / (IsPad ? kPadDesignWidth : kPhoneDesignWidth);
}

float ZelDeviceManager::GetDeviceHeightScreenScaleOnly() {
    return static_cast<float>(Screen::Height()) / (IsPad ? kPadDesignHeight : kPhoneDesignHeight);
}

float ZelDeviceManager::GetDeviceScreenScale() {
    // For a phone screen of 1125 by 2436 the ratios are 1.5 and about 1.826, so the scale is about
    // 1.663.
    return (GetDeviceWidthScreenScaleOnly() + GetDeviceHeightScreenScaleOnly()) / 2.0f;
}

void ZelDeviceManager::PhoneOrientationToLandscapeLeft() {
    if (!IsPad) Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
}

void ZelDeviceManager::PhoneOrientationToPortrait() {
    if (!IsPad) Screen::SetOrientation(ScreenOrientation::Portrait);
}

}  // namespace zel
