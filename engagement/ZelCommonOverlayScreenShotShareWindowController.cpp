/*
 * Shows the captured screen picture and passes share requests on by signal. Each showing blanks
 * the image and starts a routine that loads the capture file; its callback puts the texture in
 * place and makes the image visible. Hiding stops that routine, empties the image and has the
 * loaded textures destroyed. The routine handle load_ links the two, so a load does not outlive
 * the showing it belongs to.
 */
#include "engagement/ZelCommonOverlayScreenShotShareWindowController.h"

#include "content/ZelStreamingAssetManager.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelConstants.h"
#include "frame/ZelSignals.h"
#include "ui/widgets/ZelUIExtensions.h"

namespace zel {

using namespace zel::engine;
using C = ZelCommonOverlayScreenShotShareWindowController;

void C::DescribeProperties(ui::UIProperties<C>& p) {
    ZelWindowController::DescribeProperties(p);
    p.Ref("closeButton", &C::closeButton)
        .Ref("capturedImage", &C::capturedImage)
        .Ref("groupButton", &C::groupButton)
        .Ref("momentButton", &C::momentButton);
}

void C::AddListeners() {
    ZelWindowController::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, &C::OnCloseButtonClicked);
    if (momentButton) momentButton->onClick.AddListener(this, &C::OnMomentButtonClicked);
    if (groupButton) groupButton->onClick.AddListener(this, &C::OnGroupButtonClicked);
}

// Only asks for the window to be hidden; the cleanup happens in WhileHiding.
void C::OnCloseButtonClicked() { Signals::Get<RequestToHideOverlayScreenShotShareWindowSignal>().Dispatch(); }

void C::OnMomentButtonClicked() {
    Signals::Get<RequestWechatSendCapturedScreenShotSignal>().Dispatch(eWechatScene::WechatMoments,
                                                                       ZelSocialMediaManagerTypes::eWechatSharePurpose::JustShare);
}

void C::OnGroupButtonClicked() {
    Signals::Get<RequestWechatSendCapturedScreenShotSignal>().Dispatch(eWechatScene::WechatMessage,
                                                                       ZelSocialMediaManagerTypes::eWechatSharePurpose::JustShare);
}

// Alpha matters as well as the texture: WhileShowing sets alpha to 0 without removing the texture,
// so an image still waiting for its load does not count as a picture.
bool C::HasPicture() const { return capturedImage && capturedImage->GetTexture() && capturedImage->GetColor().a > 0; }

void C::WhileShowing() {
    ZelWindowController::WhileShowing();
    Signals::Get<WhileShowingOverlayScreenShotShareWindowSignal>().Dispatch();
    // Checked anew at each showing; with no manager both share buttons are disabled.
    const bool wechat = ZelSocialMediaManager::Instance && ZelSocialMediaManager::Instance->IsWechatAvailable();
    for (ui::Button* share : {momentButton.Get(), groupButton.Get()})
        if (share) share->SetInteractable(wechat);
    ui::RawImage* image = capturedImage.Get();
    ZelStreamingAssetManager* assets = ZelStreamingAssetManager::Instance;
    if (!image) return;
    // Stays fully transparent until the load succeeds, so a missing or failed picture shows
    // nothing.
    image->SetColor(Color(0, 0, 0, 0));
    if (!assets) return;
    // Stops a load left from an earlier showing, so that two callbacks do not compete for the
    // image.
    if (load_) StopRoutine(load_);
    // The callback runs later, when the image or the manager may be gone; it therefore holds weak
    // references and checks both.
    WeakRef<ui::RawImage> target(image);
    WeakRef<ZelStreamingAssetManager> owner(assets);
    const std::string address = ZelStreamingAssetManager::GetPlatformSpecificStreamingPath(ZelConstants::GetScreenCaptureImageFullPath());
    load_ = StartRoutine(assets->GetStreamingTexture(address, [target, owner](Texture* texture) {
        ui::RawImage* raw = target.Get();
        ZelStreamingAssetManager* manager = owner.Get();
        if (!raw || !manager || !texture) return;
        // The callback receives a plain pointer, so the manager's own entry for the same texture
        // is looked up and handed to the image instead.
        for (const auto& loaded : manager->loadedTextures)
            if (loaded.get() == texture) raw->SetTexture(loaded);
        raw->SetColor(Color(1, 1, 1, 1));
        CanvasExtensions::SizeToParent(*raw, 0.1f, false);
    }));
}

void C::WhileHiding() {
    ZelWindowController::WhileHiding();
    // Stopped before the image is emptied, otherwise a late callback could fill it again.
    if (load_) StopRoutine(load_);
    Signals::Get<WhileHidingOverlayScreenShotShareWindowSignal>().Dispatch();
    if (ui::RawImage* image = capturedImage.Get()) {
        // The image lets go of its texture before the manager destroys the loaded ones below, so
        // it is not left showing a destroyed texture.
        image->SetTexture(nullptr);
        image->SetColor(Color(0, 0, 0, 0));
    }
    if (ZelStreamingAssetManager::Instance) ZelStreamingAssetManager::Instance->DestroyLoadedTextures();
}

}  // namespace zel
