#pragma once
// Base of the scene UI controllers: made anew in every scene, it loads the phone or pad UI
// settings, builds the scene's root screen frame from them and is the one listener of the
// signals that open, close, show and hide screens (ids are universal; the frame extensions add
// the device prefix). Signals heard before the root frame exists are ignored.

#include <memory>
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ZelManagerBase.h"
#include "frame/signals/SignalPayloads.h"

namespace zel::engine {
class Camera;
namespace ui {
class Canvas;
class CanvasGroup;
}  // namespace ui
}  // namespace zel::engine

namespace zel {

class UIFrame;

// Where the head-image requests go; the engagement folder's loader fills it in.
class IZelHeadImageLoader {
public:
    virtual ~IZelHeadImageLoader() = default;
    virtual void TryLoadRealHeadImage(ZelLogInUserHeadImageLoaderTypes::LoadHeadImageParameters& request) = 0;
    virtual void StopAllRoutines() = 0;
};

class ZelUIController : public ZelManagerBase {
public:
    // Asset keys of the two UI settings (text assets, read by UISettings::FromJson).
    std::string phoneUISettings = "Phone_CommonUISettings";
    std::string padUISettings = "Pad_CommonUISettings";
    zel::engine::WeakRef<UIFrame> rootUIFrame;
    zel::engine::WeakRef<zel::engine::Camera> uiCamera;
    zel::engine::WeakRef<zel::engine::ui::CanvasGroup> rootUICanvasGroup;
    zel::engine::WeakRef<zel::engine::ui::Canvas> rootUICanvas;
    // Set by whoever provides the head images (none: the requests are dropped).
    IZelHeadImageLoader* headImageLoader = nullptr;

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;
    void AddListeners() override;
    bool HasInitialized() override { return static_cast<bool>(rootUIFrame); }

    virtual void CompletedLoadingUISettings(const zel::engine::AssetHandle<zel::engine::TextAsset>& result);
    // The frame that loaded settings describe, made now; none for a failed load or settings that
    // do not read, either logged in one line naming the settings `key`.
    static UIFrame* BuildFrameFromSettings(const zel::engine::AssetHandle<zel::engine::TextAsset>& result, const std::string& key);
    // Called once the root frame exists; each scene opens its first screens here.
    virtual void OnStartRootUIFrameReady() {}
    // Opens the screen of the universal id (a scene's controller may route some ids elsewhere).
    virtual void OnNavigateToWindow(const std::string& universalId);
    virtual void OnRequestCloseCurrentWindow();
    virtual void OnRequestCloseWindow(const std::string& universalId);
    virtual void OnRequestHidePanel(const std::string& universalId);
    virtual bool IsAnyWindowOpen();

    UIFrame* RootFrame() const { return rootUIFrame.Get(); }

protected:
    void OnAllWindowsClosed();

private:
    zel::engine::Routine WaitForRootFrame();

    void OnRequestCloseAllWindows(bool animate);
    void OnSetPendingCloseCurrentThenOpenNewWindow();
    void OnShowOverlayMessageWindow(ZelOverlayMessageWindowProperties& properties);
    void OnShowOverlayScrollMessageWindow(ZelOverlayScrollMessageWindowProperties& properties);
    void OnShowToastMessagePanel(const std::string& text);
    void OnShowTemporaryHeadlinePanel(const std::string& text);
    void OnShowOverlayLogInWindow();
    void OnShowLoadingIndicator(bool disableInput);
    void OnHideLoadingIndicator();
    void OnNavigateToRatingWindow();
    void OnTryLoadHeadImage(ZelLogInUserHeadImageLoaderTypes::LoadHeadImageParameters& request);
    void OnHeadImageLoaderStopAllRoutines();
    void OnTryAbortOverlayMessageWindow();
    void OnShowAchievementUnlockedPopupPanel(ZelAchievement& achievement);
    void OnTaskJustDone(ZelTask& task);
    void OnRequestToShowOverlayAchievementDetailsWindow(ZelAchievement& achievement);

    zel::engine::AssetHandle<zel::engine::TextAsset> settingsLoad_;
};

}  // namespace zel
