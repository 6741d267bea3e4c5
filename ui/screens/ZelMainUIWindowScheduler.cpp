/*
 * Decides when prompts and follow-up signals may appear, so that they do not land on top of open
 * windows. Window signals and manager events leave behind flags, a counter and a pending place id,
 * and OnAllWindowsJustClosed works through them in a fixed order: historical place, rating,
 * download, patron page, update. One such event serves at most one of them, and the rest wait for
 * a later one. The delayed prompts check again for open windows, since one may have opened during
 * the delay.
 */
#include "ui/screens/ZelMainUIWindowScheduler.h"

#include "content/ZelAddressableManager.h"
#include "content/ZelHistoricalPlaceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Version.h"
#include "engine/scene/TextAnchor.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelExtensions.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/frame/ZelWebPage.h"

using namespace zel::engine;

namespace zel {

namespace {

// Closing one of these windows counts towards the rating menu. The match is exact, so a
// device-specific id has to be translated first, as OnWindowJustClosed does.
bool IsCountedDetailsWindow(const std::string& universalId) {
    return universalId == "Main_KnowledgeCountryDetails_Window" || universalId == "Main_KnowledgePlaceDetails_Window" ||
           universalId == "Main_GeoPlaceDetails_Window" || universalId == "Main_HistoricalPlaceDetails_Window";
}

}  // namespace

void ZelMainUIWindowScheduler::OnCreated() {
    controller = GetGameObject().GetComponent<ZelMainUIController>();
    ZelManagerBase::OnCreated();
}


void ZelMainUIWindowScheduler::AddListeners() {
    Signals::Get<WindowJustOpenedSignal>().AddListener(this, &ZelMainUIWindowScheduler::OnWindowJustOpened);
    Signals::Get<WindowJustClosedSignal>().AddListener(this, &ZelMainUIWindowScheduler::OnWindowJustClosed);
    Signals::Get<AllWindowsJustClosedSignal>().AddListener(this, &ZelMainUIWindowScheduler::OnAllWindowsJustClosed);
    // The same check also runs when the download size check completes (see RegisterEvents), so a
    // size still unknown at scene start gets a second chance.
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelMainUIWindowScheduler::CheckPendingRemoteAssetsDownload);
    Signals::Get<NavigatetoHistoricalPlaceDetailsWindowSignal>().AddListener(this, &ZelMainUIWindowScheduler::OnNavigateToHistoricalPlaceDetails);
    Signals::Get<HistoricalPlaceTimelineButtonIsAboutToBeClickedSignal>().AddListener(
        this, &ZelMainUIWindowScheduler::OnHistoricalPlaceTimelineButtonIsAboutToBeClicked);
    Signals::Get<PromptForAvailableVersionUpdateSignal>().AddListener(this, &ZelMainUIWindowScheduler::UpdateOnPromptForAvailableVersionUpdate);
    Signals::Get<RequestMainUiSchedulerDelayedExecuteSignal>().AddListener(this, &ZelMainUIWindowScheduler::OnRequestDelayedExecute);
}

void ZelMainUIWindowScheduler::RegisterEvents() {
    if (ZelGameInstance::Instance)
        ZelGameInstance::Instance->onGameLifeTimeUpdatedEvent.AddListener(this, &ZelMainUIWindowScheduler::UpdateOnGameLifeTimeUpdated);
    if (ZelAddressableManager::Instance)
        ZelAddressableManager::Instance->checkDownloadSizeCompletedEvent.AddListener(this, &ZelMainUIWindowScheduler::CheckPendingRemoteAssetsDownload);
}

// Has to stay the mirror of RegisterEvents; a manager whose instance is already gone is skipped.
void ZelMainUIWindowScheduler::UnregisterEvents() {
    if (ZelGameInstance::Instance)
        ZelGameInstance::Instance->onGameLifeTimeUpdatedEvent.RemoveListener(this, &ZelMainUIWindowScheduler::UpdateOnGameLifeTimeUpdated);
    if (ZelAddressableManager::Instance)
        ZelAddressableManager::Instance->checkDownloadSizeCompletedEvent.RemoveListener(this, &ZelMainUIWindowScheduler::CheckPendingRemoteAssetsDownload);
}

// Without a controller the answer is false, so no prompt is held back on account of windows.
bool ZelMainUIWindowScheduler::IsAnyWindowOpen() const { return controller && controller->IsAnyWindowOpen(); }

// A missing game manager counts as not in progress, which makes the download and update prompts
// wait in their flags.
bool ZelMainUIWindowScheduler::SceneInProgress() {
    return ZelMainSceneGameManager::Instance && ZelMainSceneGameManager::Instance->gameState() == eZelGameState::InProgress;
}

// Another window opened after the historical details drops the pending id, so the follow-up signal
// is sent only if the details window was the last one opened before everything closed.
void ZelMainUIWindowScheduler::OnWindowJustOpened(const std::string&) { justClosedHistorcialPlaceId.clear(); }

void ZelMainUIWindowScheduler::OnWindowJustClosed(const std::string& screenId) {
    std::string universal;
    // Each close counts, so viewing the same place twice adds two. A screen id that has no
    // universal id is not counted.
    if (ZelDeviceManager::GetUniversalScreenId(screenId, universal) && IsCountedDetailsWindow(universal)) ++counterToSendInAppReview;
}

void ZelMainUIWindowScheduler::OnNavigateToHistoricalPlaceDetails(ZelMainHistoricalPlaceDetailsWindowProperties& properties) {
    // Heard after the controller has opened the window, so its opening does not clear the id.
    justClosedHistorcialPlaceId = properties.placeData ? properties.placeData->itemID : std::string();
}

void ZelMainUIWindowScheduler::OnHistoricalPlaceTimelineButtonIsAboutToBeClicked(const std::string& placeId) {
    // The id is copied into the lambda, because the reference need not outlive this call and the
    // signal goes out 0.4 s later.
    behaviourExtensions::DelayedExecute(*this, 0.4f, [placeId] { Signals::Get<HistoricalPlaceTimelineButtonClickedSignal>().Dispatch(placeId); });
}

void ZelMainUIWindowScheduler::OnRequestDelayedExecute(float seconds, const std::function<void()>& action) {
    behaviourExtensions::DelayedExecute(*this, seconds, action);
}

void ZelMainUIWindowScheduler::OnAllWindowsJustClosed() {
    if (!justClosedHistorcialPlaceId.empty()) {
        // The id is taken out before the delay starts, so a second all-closed event cannot send it
        // again. A moved-from string has no guaranteed content, hence the explicit clear.
        std::string placeId = std::move(justClosedHistorcialPlaceId);
        justClosedHistorcialPlaceId.clear();
        behaviourExtensions::DelayedExecute(*this, 0.2f, [placeId] {
            Signals::Get<HistoryAtlasCheckDisplayYearWhenHistoricalPlaceDetailsWindowClosedSignal>().Dispatch(placeId);
        });
        return;
    }
    // Stands before the flags, so a due rating postpones the other prompts to a later all-closed
    // event.
    if (counterToSendInAppReview >= minCountsToSendInAppReview && !hasSentInAppReviewThisSession) {
        SendInAppReviewIfAllowed();
        return;
    }
    // A delayed step that finds a window open leaves its flag set for the next all-closed event.
    if (bWantToShowNewDownloadPrompt) {
        behaviourExtensions::DelayedExecute(*this, 0.3f, [this] {
            if (IsAnyWindowOpen()) return;
            bWantToShowNewDownloadPrompt = false;
            ShowNewDownloadPrompt();
        });
        return;
    }
    if (bWantToShowPatronMenu) {
        // The page may have been shown by another route since the flag was set; the wish is then
        // dropped.
        if (ZelPlayerPrefUtils::HasEverShownPatronPage()) {
            bWantToShowPatronMenu = false;
            return;
        }
        behaviourExtensions::DelayedExecute(*this, 0.3f, [this] {
            if (IsAnyWindowOpen()) return;
            bWantToShowPatronMenu = false;
            Signals::Get<NavigateToPatronWindowSignal>().Dispatch();
        });
        return;
    }
    if (bWantToShowAvailableUpdatePrompt) {
        behaviourExtensions::DelayedExecute(*this, 0.3f, [this] {
            if (IsAnyWindowOpen()) return;
            bWantToShowAvailableUpdatePrompt = false;
            ShowAvailableUpdatePrompt();
        });
    }
}

void ZelMainUIWindowScheduler::SendInAppReviewIfAllowed() {
    // Repeats the caller's test, so the limits hold whoever calls this method.
    if (counterToSendInAppReview < minCountsToSendInAppReview || hasSentInAppReviewThisSession) return;
    behaviourExtensions::DelayedExecute(*this, 0.5f, [this] { TryShowRatingMenu(); });
}

void ZelMainUIWindowScheduler::TryShowRatingMenu() {
    // Leaves the counter and the session flag as they are, so the next all-closed event that
    // reaches the rating branch tries again.
    if (IsAnyWindowOpen()) return;
    const std::string& version = AppVersion();
    // Asks once per app version: with "2.1" stored and "2.1" running no window opens, while
    // running "2.2" stores "2.2" and opens it. The version is stored when the menu is requested,
    // whatever the user then does with it.
    if (ZelPlayerPrefUtils::GetRatingMenuShowedForVersion() != version) {
        ZelPlayerPrefUtils::SetRatingMenuShowedForVersion(version);
        Signals::Get<NavigateToRatingWindowSignal>().Dispatch();
    }
    // Set even if this version had already asked; otherwise the rating branch would keep taking
    // the all-closed events and the prompts below it would never get their turn.
    hasSentInAppReviewThisSession = true;
}

void ZelMainUIWindowScheduler::UpdateOnGameLifeTimeUpdated(float lifetimeSeconds) {
    // If showPatronPageTime were 600, a lifetime of 599 would stop here and 600 would go on. Later
    // updates keep passing the time test, so it is the stored "ever shown" mark that ends the
    // requests.
    if (lifetimeSeconds < showPatronPageTime || ZelPlayerPrefUtils::HasEverShownPatronPage()) return;
    if (!IsAnyWindowOpen())
        Signals::Get<NavigateToPatronWindowSignal>().Dispatch();
    else
        bWantToShowPatronMenu = true;
}

void ZelMainUIWindowScheduler::CheckPendingRemoteAssetsDownload() {
    // -1 is a size not measured yet: nothing to offer.
    const std::int64_t pending = ZelAddressableManager::Instance ? ZelAddressableManager::Instance->GetTotalPendingRemoteAssetsSize() : 0;
    // Both -1 and 0 end here and leave the wish flag as it was.
    if (pending <= 0) return;
    // The privacy consent comes first: until it is given the prompt waits, as the update prompt
    // does, and shows once the consent has closed.
    if (SceneInProgress() && !IsAnyWindowOpen() && ZelPlayerPrefUtils::HasSignedAgreement())
        ShowNewDownloadPrompt();
    else
        bWantToShowNewDownloadPrompt = true;
}

// Needs a running scene, no open window and a signed agreement all at once. If one is lacking, the
// flag keeps the request until OnAllWindowsJustClosed gets to it, after the rating, download and
// patron branches.
void ZelMainUIWindowScheduler::UpdateOnPromptForAvailableVersionUpdate() {
    if (SceneInProgress() && !IsAnyWindowOpen() && ZelPlayerPrefUtils::HasSignedAgreement())
        ShowAvailableUpdatePrompt();
    else
        bWantToShowAvailableUpdatePrompt = true;
}

// Starts no download itself: the button's action only dispatches the signal for the download
// window.
void ZelMainUIWindowScheduler::ShowNewDownloadPrompt() {
    ZelOverlayMessageWindowBuilder()
        .SetMessage("有新的可下载内容，请查看")
        .SetStyle(ZelOverlayMessageWindowProperties::OneButton)
        .SetLeftButtonText("查看")
        .SetLeftButtonCloseSelfThenOpen(true)
        .SetLeftButtonAction([] { Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().Dispatch(); })
        .DispatchSignal();
}

// The download page setting is read when the left button's action runs, not when the prompt is
// built. The cancel button is given no action of its own.
void ZelMainUIWindowScheduler::ShowAvailableUpdatePrompt() {
    ZelOverlayMessageWindowBuilder()
        .SetMessage("寰宇奇旅有新版本啦！\n请前往官方网站下载新版本。")
        .SetAnchor(TextAnchor::UpperLeft)
        .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons)
        .SetLeftButtonText("去更新")
        .SetLeftButtonAction([] { ZelWebPage::Open(Settings::Current().GetOr(kDownloadPageSetting, "")); })
        .SetRightButtonText("取消")
        .DispatchSignal();
}

}  // namespace zel
