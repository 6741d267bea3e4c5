/*
 * Shows how a guess-the-picture game went and lets the player replay it or leave. WhileShowing
 * calls BuildMenu, which reads the kind, score and correct rounds from ZelGuessPictureManager,
 * fetches the stored best from the player prefs and passes them through the static helpers
 * StarCount and Comment to the texts and star images. OnCreation has to find the parts first,
 * since AddListeners and BuildMenu skip a part whose pointer is null. The window keeps no result
 * of its own, so it shows what the manager holds at that moment.
 */
#include "minigames/ZelMainGuessPictureResultWindowController.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "minigames/ZelGuessPictureManager.h"
#include "minigames/ZelMainGuessPictureMatchWindowController.h"
#include "ui/frame/ZelUIFind.h"

namespace zel {

using namespace engine;

// A kind outside the three gives 0, which StarCount and Comment treat as having no best yet.
int ZelMainGuessPictureResultWindowController::StoredBest(GuessPictureGameType type) {
    switch (type) {
        case GuessPictureGameType::CountryFlag: return ZelPlayerPrefUtils::GetMiniGameGuessPictureFlagMaxScore();
        case GuessPictureGameType::Place: return ZelPlayerPrefUtils::GetMiniGameGuessPicturePlaceMaxScore();
        case GuessPictureGameType::City: return ZelPlayerPrefUtils::GetMiniGameGuessPictureCityMaxScore();
        default: return 0;
    }
}

int ZelMainGuessPictureResultWindowController::StarCount(int score, int storedBest, int correctRounds) {
    const int best = std::max(storedBest, 0);
    // A record (the manager has stored it already, so equal counts).
    if (score >= best && score > 0) return 3;
    // After the record test this is reached only with a score of 0 or less. Returning here also
    // keeps a best of 0 from becoming the divisor below.
    if (storedBest <= 0) return 1;
    const double ratio = static_cast<double>(score) / best;
    // Either measure is enough. 350 points against a best of 500 give a ratio of 0.7 and three
    // stars; 100 points give only 0.2, but with 12 correct answers they still earn two.
    if (ratio >= 0.7 || correctRounds > 23) return 3;
    if (ratio >= 0.4 || correctRounds > 11) return 2;
    return 1;
}

std::string ZelMainGuessPictureResultWindowController::Comment(int score, int storedBest, int stars, float ranking) {
    const int best = std::max(storedBest, 0);
    // The same test as in StarCount. Change both together, or the record text could appear beside
    // fewer than three stars.
    if (score >= best && score > 0) return "您刷新了记录!";
    if (score == 0) return "继续努力吧！";
    std::string text = stars >= 3 ? "真棒！精彩的答题！" : stars == 2 ? "表现不错哦。" : "请继续努力。";
    char share[32];
    // A ranking of 0.873 becomes "87.3". The line break added below separates the verdict from the
    // share, and BuildMenu cuts the logged text there.
    std::snprintf(share, sizeof share, "%.1f", static_cast<double>(ranking) * 100.0);
    return text + "\n您超越了" + share + "%的用户！";
}

void ZelMainGuessPictureResultWindowController::OnCreation() {
    GameObject& root = GetGameObject();
    tryAgainButton = ui_find::Get<ui::Button>(root, "#tryAgain");
    quitButton = ui_find::Get<ui::Button>(root, "#quit");
    bannerImage = ui_find::Get<ui::Image>(root, "#banner");
    bannerText = ui_find::Get<ui::TextGraphic>(root, "#bannerText");
    currentScoreText = ui_find::Get<ui::TextGraphic>(root, "#score");
    numOfQuizzesAnsweredText = ui_find::Get<ui::TextGraphic>(root, "#correct");
    bestScoreText = ui_find::Get<ui::TextGraphic>(root, "#best");
    commentText = ui_find::Get<ui::TextGraphic>(root, "#comment");
    const char* stars[] = {"#star1", "#star2", "#star3"};
    for (int i = 0; i < 3; ++i) markerImages[i] = ui_find::Get<ui::Image>(root, stars[i]);
    // The qualified call runs the base version; an unqualified one would reach this class's own
    // OnCreated, which calls CreatedByEngine. It comes last so that the base finds the fields
    // filled.
    ZelWindowController::OnCreated();
}

void ZelMainGuessPictureResultWindowController::AddListeners() {
    ZelWindowController::AddListeners();
    if (tryAgainButton) tryAgainButton->onClick.AddListener(this, &ZelMainGuessPictureResultWindowController::OnTryAgain);
    if (quitButton) quitButton->onClick.AddListener(this, &ZelMainGuessPictureResultWindowController::OnQuit);
}

void ZelMainGuessPictureResultWindowController::WhileShowing() {
    ZelWindowController::WhileShowing();
    BuildMenu();
}

void ZelMainGuessPictureResultWindowController::BuildMenu() {
    const ZelGuessPictureManager* manager = ZelGuessPictureManager::Instance;
    if (!manager) return;
    const GuessPictureGameType type = manager->GetCurrentGameType();
    if (bannerImage) {
        // The three banners are members of one type, so the choice binds by reference without
        // copying a shared_ptr. A banner left unset keeps the image's present sprite.
        const std::shared_ptr<Sprite>& banner =
            type == GuessPictureGameType::CountryFlag ? flagTypeBanner : type == GuessPictureGameType::Place ? placeItemTypeBanner : cityTypeBanner;
        if (banner) bannerImage->SetSprite(banner);
    }
    if (bannerText) bannerText->SetText(ZelMainGuessPictureMatchWindowController::KindTitle(type));
    const int score = manager->CurrentScore;
    const int stored = StoredBest(type);
    if (currentScoreText) currentScoreText->SetText(std::to_string(score) + "分");
    if (numOfQuizzesAnsweredText) numOfQuizzesAnsweredText->SetText(std::to_string(manager->TotalCorrectRounds) + "题");
    if (bestScoreText) bestScoreText->SetText(std::to_string(std::max(stored, 0)) + "分");
    const int stars = StarCount(score, stored, manager->TotalCorrectRounds);
    // Both states are written, so stars from an earlier result don't linger: with two stars,
    // indexes 0 and 1 are checked and 2 is unchecked.
    for (int i = 0; i < 3; ++i)
        if (ui::Image* star = markerImages[i]) star->SetSprite(i < stars ? checkedSprite : uncheckedSprite);
    const std::string comment = Comment(score, stored, stars, manager->GetScoreRanking());
    if (commentText) commentText->SetText(comment);
    Log::Info("[GuessPicture] result: " + std::to_string(score) + "分, " + std::to_string(manager->TotalCorrectRounds) + "题 correct, best " +
              std::to_string(std::max(stored, 0)) + "分, " + std::to_string(stars) + " stars; " + comment.substr(0, comment.find('\n')));
}

void ZelMainGuessPictureResultWindowController::OnQuit() {
    Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch();
    Signals::Get<ExitMiniGameGuessPictureMatchAndResultWindowSignal>().Dispatch();
}

void ZelMainGuessPictureResultWindowController::OnTryAgain() {
    Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
    ZelGuessPictureManager* manager = ZelGuessPictureManager::Instance;
    // A game already under way is left alone. Otherwise the manager's current kind is passed back
    // to it, which makes this a replay of the same kind.
    if (manager && !manager->HasGameStarted()) manager->StartGame(manager->GetCurrentGameType());
}

void ZelMainGuessPictureResultWindowController::DescribeProperties(ui::UIProperties<ZelMainGuessPictureResultWindowController>& p) {
    using C = ZelMainGuessPictureResultWindowController;
    ZelWindowController<>::DescribeProperties(p);
    // Templates refer to these strings, not to the C++ members, so renaming a string breaks the
    // templates that set it.
    p.Field("checkedSprite", &C::checkedSprite).Field("uncheckedSprite", &C::uncheckedSprite);
    p.Field("flagTypeBanner", &C::flagTypeBanner).Field("placeItemTypeBanner", &C::placeItemTypeBanner).Field("cityTypeBanner", &C::cityTypeBanner);
}

}  // namespace zel
