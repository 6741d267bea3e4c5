#pragma once
// The globe scene's window scheduler: holds the prompts (rating, new content to download, the
// support page, a new version) back while any window is open and shows one of them shortly after
// the last window has closed; passes on the history atlas's year check after a historical
// place's details window, delays the timeline's place button and runs delayed actions for others.

#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "frame/ZelManagerBase.h"

namespace zel {

class ZelMainUIController;
class ZelMainHistoricalPlaceDetailsWindowProperties;

class ZelMainUIWindowScheduler : public ZelManagerBase {
public:
    // Seconds of lifetime play after which the support page is offered once.
    float showPatronPageTime = 600.0f;
    ZelMainUIController* controller = nullptr;
    // Details windows closed since the app started.
    int counterToSendInAppReview = 0;
    bool hasSentInAppReviewThisSession = false;
    static constexpr int minCountsToSendInAppReview = 8;
    bool bWantToShowPatronMenu = false;
    bool bWantToShowNewDownloadPrompt = false;
    bool bWantToShowAvailableUpdatePrompt = false;
    // The historical place whose details window is the last one opened.
    std::string justClosedHistorcialPlaceId;

    // The settings key of the app's download web page, opened by the update prompt.
    static constexpr const char* kDownloadPageSetting = "appDownloadPageUrl";

    void OnCreated() override;
    void AddListeners() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;

    void OnWindowJustOpened(const std::string& screenId);
    void OnWindowJustClosed(const std::string& screenId);
    void OnAllWindowsJustClosed();
    void OnNavigateToHistoricalPlaceDetails(ZelMainHistoricalPlaceDetailsWindowProperties& properties);
    void OnHistoricalPlaceTimelineButtonIsAboutToBeClicked(const std::string& placeId);
    void OnRequestDelayedExecute(float seconds, const std::function<void()>& action);
    void CheckPendingRemoteAssetsDownload();
    void UpdateOnGameLifeTimeUpdated(float lifetimeSeconds);
    void UpdateOnPromptForAvailableVersionUpdate();
    void SendInAppReviewIfAllowed();
    void TryShowRatingMenu();

    static void ShowNewDownloadPrompt();
    static void ShowAvailableUpdatePrompt();

private:
    bool IsAnyWindowOpen() const;
    static bool SceneInProgress();
};

}  // namespace zel
