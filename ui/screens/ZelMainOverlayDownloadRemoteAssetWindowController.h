#pragma once
// The overlay window "Main_OverlayDownloadRemoteAsset_Window": which remote content packs still
// have content to download and how much, one button that downloads all of them, the progress while
// the window is open and the end of the download. Closing the window only stops the progress
// display; the download it started goes on, and reopening shows where it stands.

#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
class Button;
class Image;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelAddressableManager;

class ZelMainOverlayDownloadRemoteAssetWindowController : public ZelWindowController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_OverlayDownloadRemoteAsset_Window";
    static constexpr const char* kMessageHeading = "有新的内容可以下载";
    static constexpr const char* kDownloadedHeading = "以下内容已经下载";
    static constexpr const char* kDownloadingHeading = "正在下载以下内容";
    static constexpr const char* kFailedText = "<color=red>下载失败，请检查网络或存储空间</color>";
    static constexpr float kProgressInterval = 0.1f;

    // Parts of the window, found under its object by these names when it is created.
    engine::ui::Button* downloadButton = nullptr;  // "Panel/Buttons/DownloadButton"
    engine::ui::Button* rightButton = nullptr;     // "Panel/Buttons/RightButton"
    engine::ui::TextGraphic* messageText = nullptr;
    engine::ui::TextGraphic* downloadSizeText = nullptr;
    engine::ui::TextGraphic* percentageText = nullptr;
    engine::ui::Image* filledImage = nullptr;
    // The window's title, which names the state: new content, downloading, failed or done.
    engine::ui::TextGraphic* titleText = nullptr;  // "Panel/Header/Title"

    engine::RoutineHandle downloadPercentageUpdateRoutine;
    bool bDownloadStarted = false;

    void OnCreated() override { CreatedByEngine(); }

    void AddListeners() override;
    void WhileShowing() override;
    void RegisterEventsOnPreparingForStart() override;
    void UnregisterEventsOnSceneLeaving() override;

    void ShowDownloadRemoteAssetOverlayMenu();
    void UpdateMessages();
    void UpdateButtons();
    void DownloadRemoteAssetMenuProgressBarUpdate();
    void OnDownloadButtonClicked();
    void OnRightButtonClicked();
    void UpdateOnDownloadCompletedEvent(bool success);

    // The pack list of the message for the manager's pending sizes ("" when nothing is pending).
    static std::string PendingPackLines(const ZelAddressableManager& manager);

protected:
    // Finds the parts under the window's object, then adds the listeners.
    void OnCreation() override;

private:
    engine::Routine DownloadPercentageUpdate();
    void StartProgressRoutine();
    void StopProgressRoutine();
    std::int64_t Total() const;
    void UpdateTitle();
    void UpdateDownloadedSize(float progress);

    bool listeningToManager_ = false;
};

}  // namespace zel
