/*
 * Drives the download window from two sources: the addressable manager's pending sizes and
 * progress, and bDownloadStarted, which says whether a download begun here is still running. The
 * title, message, size line and buttons are derived again from these whenever the window shows, a
 * download starts or one completes. In between, a routine refreshes the percentage and the bar.
 * The flag has to change before those updates run, because they and the routine's loop read it.
 */
#include "ui/screens/ZelMainOverlayDownloadRemoteAssetWindowController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/ZelAddressableManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelSignals.h"
#include "sdk/core/LongExtensions.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// One line of the pack list and the asset labels that count towards it. An initializer_list
// doesn't own its elements; those in kPacks last because the table is initialised in place at
// namespace scope.
struct Pack {
    const char* name;
    const char* word;
    std::initializer_list<const char*> labels;
};

// The packs of the list, in the order they are shown.
const Pack kPacks[] = {
    {"知识包", "（动物与名胜的图片、讲解）", {ZelAddressableManager::kRemoteAssetLabel_knowledgePlacesAssets}},
    {"地理包", "（地貌地图与地理名胜）",
     {ZelAddressableManager::kRemoteAssetLabel_geoMapMaterials, ZelAddressableManager::kRemoteAssetLabel_geoPlacesAssets}},
    {"历史包", "（历史地点的图片、讲解）", {ZelAddressableManager::kRemoteAssetLabel_historicalPlaceItemAssets}},
    {"恐龙包", "（恐龙与远古地图、事件）",
     {ZelAddressableManager::kRemoteAssetLabel_dinosaurPlaceItemAssets, ZelAddressableManager::kRemoteAssetLabel_dinosaurMapMaterials,
      ZelAddressableManager::kRemoteAssetLabel_primordialMapEventAssets}},
};

void SetText(TextGraphic* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace

std::string ZelMainOverlayDownloadRemoteAssetWindowController::PendingPackLines(const ZelAddressableManager& manager) {
    const auto& pending = manager.PendingRemoteAssetsSize();
    std::string lines;
    for (const Pack& pack : kPacks) {
        // A pack is listed once however many of its labels are pending: both geography labels
        // together still give one line. A label that is absent or has size 0 counts as having
        // nothing to fetch.
        bool any = false;
        for (const char* label : pack.labels) {
            auto it = pending.find(label);
            if (it != pending.end() && it->second > 0) any = true;
        }
        if (any) lines += std::string("\n • ") + pack.name + pack.word;
    }
    return lines;
}

void ZelMainOverlayDownloadRemoteAssetWindowController::OnCreation() {
    GameObject& root = GetGameObject();
    downloadButton = ui_find::Get<Button>(root, "#downloadButton");
    rightButton = ui_find::Get<Button>(root, "#rightButton");
    messageText = ui_find::Get<TextGraphic>(root, "#messageText");
    downloadSizeText = ui_find::Get<TextGraphic>(root, "#downloadSizeText");
    percentageText = ui_find::Get<TextGraphic>(root, "#percentageText");
    filledImage = ui_find::Get<Image>(root, "#progressFill");
    titleText = ui_find::Get<TextGraphic>(root, "#title");
    ZelWindowController::OnCreated();
}


void ZelMainOverlayDownloadRemoteAssetWindowController::AddListeners() {
    ZelWindowController::AddListeners();
    if (rightButton) rightButton->onClick.AddListener(this, &ZelMainOverlayDownloadRemoteAssetWindowController::OnRightButtonClicked);
    if (downloadButton) downloadButton->onClick.AddListener(this, &ZelMainOverlayDownloadRemoteAssetWindowController::OnDownloadButtonClicked);
}

void ZelMainOverlayDownloadRemoteAssetWindowController::RegisterEventsOnPreparingForStart() {
    ZelWindowController::RegisterEventsOnPreparingForStart();
    // The flag prevents a second registration, which would handle each completion twice. Without a
    // manager it stays false, so a later call can still register.
    if (listeningToManager_ || !ZelAddressableManager::Instance) return;
    ZelAddressableManager::Instance->downloadCompletedEvent.AddListener(this, &ZelMainOverlayDownloadRemoteAssetWindowController::UpdateOnDownloadCompletedEvent);
    listeningToManager_ = true;
}

void ZelMainOverlayDownloadRemoteAssetWindowController::UnregisterEventsOnSceneLeaving() {
    if (!listeningToManager_) return;
    listeningToManager_ = false;
    if (ZelAddressableManager::Instance)
        ZelAddressableManager::Instance->downloadCompletedEvent.RemoveListener(this, &ZelMainOverlayDownloadRemoteAssetWindowController::UpdateOnDownloadCompletedEvent);
    ZelWindowController::UnregisterEventsOnSceneLeaving();
}

void ZelMainOverlayDownloadRemoteAssetWindowController::WhileShowing() {
    ZelWindowController::WhileShowing();
    ShowDownloadRemoteAssetOverlayMenu();
}

// Tells "no manager" (-1) from "nothing left" (0). Offering a download needs a value above 0,
// while the confirmation signal and the finished title need exactly 0.
std::int64_t ZelMainOverlayDownloadRemoteAssetWindowController::Total() const {
    return ZelAddressableManager::Instance ? ZelAddressableManager::Instance->GetTotalPendingRemoteAssetsSize() : -1;
}

void ZelMainOverlayDownloadRemoteAssetWindowController::ShowDownloadRemoteAssetOverlayMenu() {
    UpdateMessages();
    UpdateButtons();
    // With no download running, or with the routine already alive, a single refresh is enough.
    // Otherwise the flag is set but the routine was stopped, so it has to be started again.
    if (downloadPercentageUpdateRoutine.IsRunning() || !bDownloadStarted)
        DownloadRemoteAssetMenuProgressBarUpdate();
    else
        StartProgressRoutine();  // the window was closed while its download ran
}

void ZelMainOverlayDownloadRemoteAssetWindowController::UpdateMessages() {
    const std::int64_t total = Total();
    UpdateTitle();
    if (total <= 0) {
        if (messageText) {
            std::string text = messageText->GetText();
            // With nothing pending, the pack list can't be rebuilt from the manager. The old text
            // therefore stays and only its heading is swapped, which keeps the names of the packs
            // that were fetched.
            for (const std::string from : {kMessageHeading, kDownloadingHeading})
                if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), kDownloadedHeading);
            messageText->SetText(std::move(text));
        }
        SetText(downloadSizeText, "下载完成");
        return;
    }
    // While the download runs the list names what is coming and the size line how much has come.
    const char* heading = bDownloadStarted ? kDownloadingHeading : kMessageHeading;
    // Dereferencing Instance relies on the return above: Total() is positive only when the manager
    // exists.
    SetText(messageText, std::string(heading) + "：" + PendingPackLines(*ZelAddressableManager::Instance));
    if (bDownloadStarted)
        UpdateDownloadedSize(ZelAddressableManager::Instance->GetDownloadPercentComplete());
    else
        SetText(downloadSizeText, "下载大小：" + Corvana::longExtensions::GetHumanReadableStorageSize(total));
}

void ZelMainOverlayDownloadRemoteAssetWindowController::UpdateTitle() {
    const std::int64_t total = Total();
    const float p = ZelAddressableManager::Instance ? ZelAddressableManager::Instance->GetDownloadPercentComplete() : 0.0f;
    const char* title = "内容下载";  // nothing measured
    // The order decides the title: a running download goes before the failure value -1, and
    // failure goes before the offer of new content. A total of -1 matches no branch and keeps the
    // neutral default.
    if (bDownloadStarted)
        title = "正在下载";
    else if (total > 0 && p == -1.0f)
        title = "下载失败";
    else if (total > 0)
        title = "新内容下载";
    else if (total == 0)
        title = "下载完成";
    SetText(titleText, title);
}

void ZelMainOverlayDownloadRemoteAssetWindowController::UpdateDownloadedSize(float progress) {
    const std::int64_t total = Total();
    if (!bDownloadStarted || total <= 0 || progress < 0) return;
    // The product is formed in double because a float can't hold large byte counts exactly. A
    // total of 200,000,000 at progress 0.25 gives 50,000,000; the clamp keeps the result from
    // exceeding the total.
    const auto done = static_cast<std::int64_t>(static_cast<double>(total) * std::clamp(progress, 0.0f, 1.0f));
    SetText(downloadSizeText, "已下载：" + Corvana::longExtensions::GetHumanReadableStorageSize(done) + " / " +
                                  Corvana::longExtensions::GetHumanReadableStorageSize(total));
}

void ZelMainOverlayDownloadRemoteAssetWindowController::UpdateButtons() {
    // One condition drives both buttons: while a download is offered the right button reads as
    // cancel, otherwise the download button is hidden and the right one confirms.
    const bool offerDownload = Total() > 0 && !bDownloadStarted;
    if (downloadButton) downloadButton->GetGameObject().SetActive(offerDownload);
    if (rightButton)
        if (auto* caption = rightButton->GetGameObject().GetComponentInChildren<TextGraphic>(true))
            caption->SetText(offerDownload ? "取消" : "确认");
}

void ZelMainOverlayDownloadRemoteAssetWindowController::DownloadRemoteAssetMenuProgressBarUpdate() {
    const float p = ZelAddressableManager::Instance ? ZelAddressableManager::Instance->GetDownloadPercentComplete() : 0.0f;
    // The value -1 marks a failed download. Returning here keeps it out of the percentage, which
    // would read -100%, and out of the fill amount.
    if (p == -1.0f) {
        SetText(percentageText, kFailedText);  // the bar keeps its last fill
        UpdateTitle();
        return;
    }
    // Rounding down keeps 0.999 at 99%, so 100% appears only when progress reaches 1.
    SetText(percentageText, std::to_string(static_cast<int>(std::floor(p * 100.0f))) + "%");
    if (filledImage) filledImage->SetFillAmount(p);
    UpdateDownloadedSize(p);
}

void ZelMainOverlayDownloadRemoteAssetWindowController::OnDownloadButtonClicked() {
    if (bDownloadStarted || Total() <= 0 || !ZelAddressableManager::Instance) return;
    ZelAddressableManager::Instance->DownloadAllRemoteAssets();
    // This must precede StartProgressRoutine, whose loop ends at once while the flag is false, and
    // the two updates, which would otherwise still offer the download.
    bDownloadStarted = true;
    Signals::Get<DownloadRemoteAssetStartedSignal>().Dispatch();
    StartProgressRoutine();
    UpdateMessages();
    UpdateButtons();
}

void ZelMainOverlayDownloadRemoteAssetWindowController::OnRightButtonClicked() {
    StopProgressRoutine();  // the download itself goes on
    // Read before the close request, so the decision below doesn't depend on what the signal's
    // listeners do. bDownloadStarted is left alone, which lets a reopened window resume its
    // progress display.
    const std::int64_t total = Total();
    Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId);
    if (total == 0) Signals::Get<DownloadRemoteAssetWindowConfirmDownloadedButtonClickedSignal>().Dispatch();
}

void ZelMainOverlayDownloadRemoteAssetWindowController::UpdateOnDownloadCompletedEvent(bool /*success*/) {
    // Cleared first so that the calls below show the final state. The success argument isn't
    // needed: a failure shows as progress -1, and if content is still pending the download button
    // comes back for another try.
    bDownloadStarted = false;
    DownloadRemoteAssetMenuProgressBarUpdate();
    StopProgressRoutine();
    UpdateMessages();
    UpdateButtons();
}

void ZelMainOverlayDownloadRemoteAssetWindowController::StartProgressRoutine() {
    // Stopping first keeps at most one routine per window. On an inactive object none is started;
    // ShowDownloadRemoteAssetOverlayMenu does that when the window is next shown.
    StopProgressRoutine();
    if (GetGameObject().IsActiveInHierarchy()) downloadPercentageUpdateRoutine = StartRoutine(DownloadPercentageUpdate());
}

void ZelMainOverlayDownloadRemoteAssetWindowController::StopProgressRoutine() {
    if (downloadPercentageUpdateRoutine.IsRunning()) StopRoutine(downloadPercentageUpdateRoutine);
    downloadPercentageUpdateRoutine.Reset();
}

Routine ZelMainOverlayDownloadRemoteAssetWindowController::DownloadPercentageUpdate() {
    // Runs until UpdateOnDownloadCompletedEvent clears the flag or StopProgressRoutine ends it
    // from outside. On a normal end it resets its own handle, so the handle doesn't refer to a
    // finished routine.
    while (bDownloadStarted) {
        DownloadRemoteAssetMenuProgressBarUpdate();
        co_await WaitSeconds(kProgressInterval);
    }
    downloadPercentageUpdateRoutine.Reset();
}

}  // namespace zel
