/*
 * Fills the parts that the quiz result windows share: stars, player name and head image.
 * OnCreation looks the views up by name, and the Show methods then write to them, skipping a star
 * or name view that was not found. The head image is not loaded here; a signal carries the request
 * and both target views to the loader.
 */
#include "quiz/ZelQuizResultWindowBase.h"

#include "engagement/ZelAccountManager.h"
#include "sdk/webservice/CvnASUser.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/ZelExtensions.h"
#include "frame/ZelHeadImageParameters.h"
#include "frame/ZelSignals.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelQuizResultWindowBase::OnCreation() {
    GameObject& w = GetGameObject();
    for (int i = 0; i < 3; ++i) markerImages[i] = ui_find::Get<Image>(w, "#star" + std::to_string(i));
    defaultHeadImage = ui_find::Get<Image>(w, "#defaultHead");
    realHeadImage = ui_find::Get<RawImage>(w, "#realHead");
    nameText = ui_find::Get<TextGraphic>(w, "#nameText");
    FindParts();
    // The qualified call matters: a plain OnCreated() would go to this class's override and start
    // creation again.
    ZelWindowController<>::OnCreated();
}

// With 2, #star0 and #star1 are checked and #star2 is not. Values of 0 or less check none, and
// values above 3 check all three.
void ZelQuizResultWindowBase::ShowStars(int stars) {
    for (int i = 0; i < 3; ++i)
        if (markerImages[i]) markerImages[i]->SetSprite(i < stars ? checkedSprite : uncheckedSprite);
}

int ZelQuizResultWindowBase::CheckedStars() const {
    int n = 0;
    // Reads the count back from the pictures shown. The test for a null sprite keeps a star
    // without a picture from matching an unset checkedSprite.
    for (Image* star : markerImages)
        if (star && star->GetSprite() && star->GetSprite() == checkedSprite) ++n;
    return n;
}

void ZelQuizResultWindowBase::ShowPlayer() {
    using Corvana::WebService::AccountService::CvnASUser;
    // This shared pointer keeps the user alive while the raw pointer is passed on below; it is
    // null without an account manager.
    const std::shared_ptr<CvnASUser> user = ZelAccountManager::Instance ? ZelAccountManager::Instance->CurrentASUser : nullptr;
    if (nameText) nameText->SetText(stringExtensions::Truncate(ZelAccountManager::GetDisplayNickName(user.get()), 8));
    RequestQuizHeadImage(user.get(), defaultHeadImage, realHeadImage, defaultHeadSprite);
}

void RequestQuizHeadImage(const Corvana::WebService::AccountService::CvnASUser* user, Image* defaultHead, RawImage* realHead,
                          const std::shared_ptr<Sprite>& defaultSprite) {
    auto setting = std::make_shared<ZelLogInUserHeadImageSetting>();
    setting->defaultHeadSprite = defaultSprite;
    ZelLogInUserHeadImageLoaderTypes::LoadHeadImageParameters parameters(user ? user->UserId() : "", user ? user->ProfileUrl() : "",
                                                                        user ? static_cast<int>(user->UserPlatform()) : 0, defaultHead,
                                                                        realHead, setting);
    Signals::Get<TryLoadHeadImageSignal>().Dispatch(parameters);
}

}  // namespace zel
