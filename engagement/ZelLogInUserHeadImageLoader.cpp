/*
 * Fills a user's head image slot, which is a pair of widgets: one for the default sprite and one
 * for the real picture. A request takes the saved file if there is one, else downloads the picture
 * into that file, and both ways end in LoadSavedHeadImage, which checks and shows it. Whatever
 * cannot be loaded that way, such as a missing address or a file that is no JPEG, goes to
 * LoadDefaultHeadImage. Downloads and texture loads finish later, so their callbacks hold weak
 * references and check them first.
 */
#include "engagement/ZelLogInUserHeadImageLoader.h"

#include <filesystem>

#include "content/ZelStreamingAssetManager.h"
#include "content/ZelWebRequest.h"
#include "engagement/ZelAccountManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/ZelConstants.h"
#include "frame/ZelUtils.h"
#include "ui/widgets/ZelUIExtensions.h"

namespace zel {

using namespace zel::engine;


void ZelLogInUserHeadImageLoader::OnCreated() {
    Signals::Get<TryLoadHeadImageSignal>().AddListener(this, &ZelLogInUserHeadImageLoader::OnTryLoadHeadImage);
    Signals::Get<HeadImageLoaderStopAllCoroutinesSignal>().AddListener(this, &ZelLogInUserHeadImageLoader::OnStopAllRoutines);
}

// Mirrors OnCreated: a listener added there needs its removal here.
void ZelLogInUserHeadImageLoader::OnDestroyed() {
    Signals::Get<TryLoadHeadImageSignal>().RemoveListener(this, &ZelLogInUserHeadImageLoader::OnTryLoadHeadImage);
    Signals::Get<HeadImageLoaderStopAllCoroutinesSignal>().RemoveListener(this, &ZelLogInUserHeadImageLoader::OnStopAllRoutines);
}

bool ZelLogInUserHeadImageLoader::IsDownloadableAddress(const std::string& address) {
    if (ZelWebRequest::Classify(address) != ZelWebRequest::Kind::Remote) return false;
    // After "http://" or "https://": a host, not a path.
    const auto host = address.find("://") + 3;
    return host < address.size() && address[host] != '/' && address[host] != ':';
}

void ZelLogInUserHeadImageLoader::ShowRealSlot(const LoadHeadImageParameters& p) {
    if (ui::Image* d = p.defaultImage.Get()) d->GetGameObject().SetActive(false);
    if (ui::RawImage* r = p.realHeadImage.Get()) {
        r->GetGameObject().SetActive(true);
        // The slot is active but transparent until the texture arrives, so no blank box shows
        // meanwhile; LoadSavedHeadImage then turns it white.
        r->SetColor(ZelConstants::kUI_TransparentColor);
    }
}

void ZelLogInUserHeadImageLoader::TryLoadRealHeadImage(const LoadHeadImageParameters& p) {
    // The saved file comes first, so a picture already on disk costs no download.
    if (!p.userId.empty() && ZelAccountManager::HasSavedProfileImage(p.userId, p.profileUrl)) {
        ShowRealSlot(p);
        LoadSavedHeadImage(p);
        return;
    }
    if (p.userId.empty() || p.profileUrl.empty()) {
        LoadDefaultHeadImage(p);
        return;
    }
    const std::string file = ZelAccountManager::GetSavedProfileImageFullPath(p.userId, p.profileUrl);
    if (file.empty() || !IsDownloadableAddress(p.profileUrl)) {
        // A picture address of another kind could read a local file: it is never fetched.
        Log::Warning("[ZelLogInUserHeadImageLoader] a head image that is not an http(s) address of a well-formed user is not loaded");
        LoadDefaultHeadImage(p);
        return;
    }
    ShowRealSlot(p);
    std::error_code ec;
    // With the error code, a failure to make the folder does not throw.
    std::filesystem::create_directories(ZelAccountManager::SavedProfileImgDirectory(), ec);
    WeakRef<ZelLogInUserHeadImageLoader> self(this);
    // The callback needs its own copy, since `p` is a reference that may be gone when the download
    // ends.
    LoadHeadImageParameters copy = p;
    StartRoutineWhenActive(ZelStreamingAssetManager::CopyStreamFileTo(
        p.profileUrl, file,
        [self, copy](const std::string&) {
            if (ZelLogInUserHeadImageLoader* loader = self.Get()) loader->LoadSavedHeadImage(copy);
        },
        kMaxHeadImageBytes));
}

void ZelLogInUserHeadImageLoader::LoadSavedHeadImage(const LoadHeadImageParameters& p) {
    const std::string file = ZelAccountManager::GetSavedProfileImageFullPath(p.userId, p.profileUrl);
    // This check covers fresh downloads as well as older files, so the download callback need not
    // judge what it received.
    if (file.empty() || !ZelUtils::IsValidJpegImageFile(file)) {
        // A broken or partial download stays on disk and falls back again next time.
        Log::Info("[ZelLogInUserHeadImageLoader] the saved head image is no JPEG; the default picture is shown");
        LoadDefaultHeadImage(p);
        return;
    }
    ZelStreamingAssetManager* assets = ZelStreamingAssetManager::Instance;
    if (!assets) return;
    WeakRef<ui::RawImage> image = p.realHeadImage;
    WeakRef<ZelStreamingAssetManager> owner(assets);
    StartRoutineWhenActive(assets->GetStreamingTexture(ZelStreamingAssetManager::GetSavedHeadImageStreamingPath(file), [image, owner](Texture* texture) {
        ui::RawImage* raw = image.Get();
        ZelStreamingAssetManager* manager = owner.Get();
        // The widget or the manager may have gone while the texture loaded.
        if (!raw || !manager || !texture) return;
        // The callback gets a bare pointer; the loop finds the manager's own handle to the same
        // texture and gives that to the image.
        for (const auto& loaded : manager->loadedTextures)
            if (loaded.get() == texture) raw->SetTexture(loaded);
        CanvasExtensions::SizeToParent(*raw, 0.0f, false);
        raw->SetColor(ZelConstants::kUI_WhiteColor);
    }));
}

void ZelLogInUserHeadImageLoader::LoadDefaultHeadImage(const LoadHeadImageParameters& p) {
    ui::Image* image = p.defaultImage.Get();
    if (image) {
        std::shared_ptr<Sprite> sprite = p.setting ? p.setting->defaultHeadSprite : nullptr;
        // The platform counts only for a signed-in user: platform 2 with a user id gives
        // appleUserHeadSprite, but with an empty id it gives defaultHeadSprite. Other platforms
        // keep the default sprite as well.
        if (!p.userId.empty() && p.setting) {
            if (p.platform == 2)
                sprite = p.setting->appleUserHeadSprite;
            else if (p.platform == 3)
                sprite = p.setting->huaweiUserDefaultHeadSprite;
        }
        image->SetSprite(sprite);
        image->GetGameObject().SetActive(true);
    }
    // Undoes ShowRealSlot, which may have run before the saved file proved unusable, so the two
    // widgets do not show together.
    if (ui::RawImage* r = p.realHeadImage.Get()) r->GetGameObject().SetActive(false);
}

}  // namespace zel
