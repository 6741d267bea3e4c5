/*
 * Shows one guess-the-picture round at a time, driven by the match status signal. A waiting round
 * makes BuildMenu reset the window, request the picture and deal out the shuffled answers, and
 * ShowPicture then announces that the picture has arrived. The countdown status unlocks the
 * buttons; a click is judged by its label and sent out as a right or wrong signal. Later statuses
 * mark the buttons or leave the window. Score, round and right answer are read from the manager,
 * while the window itself remembers the player's choice and a build number.
 */
#include "minigames/ZelMainGuessPictureMatchWindowController.h"

#include <vector>

#include "content/ZelAddressableManager.h"
#include "content/ZelStreamingAssetManager.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ListExtensions.h"
#include "frame/ZelConstants.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "minigames/ZelGuessPictureManager.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelAnimatedEffects.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelUIExtensions.h"

namespace zel {

using namespace engine;
using S = GuessPictureMatchStatus;

const char* ZelMainGuessPictureMatchWindowController::KindTitle(GuessPictureGameType type) {
    switch (type) {
        case GuessPictureGameType::Place: return "猜名胜";
        case GuessPictureGameType::City: return "猜城市";
        default: return "猜国旗";
    }
}

void ZelMainGuessPictureMatchWindowController::OnCreation() {
    GameObject& root = GetGameObject();
    returnButton = ui_find::Get<ui::Button>(root, "#return");
    quizContentRoot = ui_find::Object(root, "#content");
    bannerImage = ui_find::Get<ui::Image>(root, "#banner");
    bannerText = ui_find::Get<ui::TextGraphic>(root, "#bannerText");
    scoreText = ui_find::Get<ui::TextGraphic>(root, "#score");
    roundText = ui_find::Get<ui::TextGraphic>(root, "#round");
    questionImage = ui_find::Get<ui::Image>(root, "#questionImage");
    questionRawImage = ui_find::Get<ui::RawImage>(root, "#questionRawImage");
    progressBarImage = ui_find::Get<ui::Image>(root, "#countdownFill");
    imageText = ui_find::Get<ui::TextGraphic>(root, "#imageText");
    const char* names[] = {"#choiceA", "#choiceB", "#choiceC"};
    for (int i = 0; i < 3; ++i) {
        // Held as a std::string so that the child paths can be joined with +, giving for example
        // "#choiceA/#label". The four arrays share the index i, which the rest of the class relies
        // on to get from a button to its label and signs.
        const std::string choice = names[i];
        choiceButtons[i] = ui_find::Get<ui::Button>(root, choice);
        choiceTexts[i] = ui_find::Get<ui::TextGraphic>(root, choice + "/#label");
        choiceCorrectSigns[i] = ui_find::Object(root, choice + "/#correct");
        choiceWrongSigns[i] = ui_find::Object(root, choice + "/#wrong");
    }
    ZelNewWindowController::OnCreated();
}

void ZelMainGuessPictureMatchWindowController::AddListeners() {
    ZelNewWindowController::AddListeners();
    // Each closure keeps its own copy of i, so a press reports the position of the button, 0 to 2,
    // and not the answer on it.
    for (int i = 0; i < 3; ++i)
        if (ui::Button* b = choiceButtons[i]) b->onClick.AddListener([this, i] { OnChoiceButtonClicked(i); });
    if (returnButton) returnButton->onClick.AddListener(this, &ZelMainGuessPictureMatchWindowController::OnReturnButtonClicked);
    Signals::Get<MiniGameGuessPictureMatchStatusChangedSignal>().AddListener(this, &ZelMainGuessPictureMatchWindowController::UpdateOnMatchStatusChanged);
    Signals::Get<MiniGameGuessPictureRoundCountDownTimerSignal>().AddListener(this, &ZelMainGuessPictureMatchWindowController::OnCountDown);
}

// Keeps the quiz hidden while there is no round to show; BuildMenu turns it on again after it has
// filled in the texts and cleared the old marks.
void ZelMainGuessPictureMatchWindowController::OpenAsNewOnPropertiesSet() {
    if (quizContentRoot) quizContentRoot->SetActive(false);
}

void ZelMainGuessPictureMatchWindowController::OnCountDown(float, float share) {
    if (progressBarImage) progressBarImage->SetFillAmount(share);
}

void ZelMainGuessPictureMatchWindowController::SetChoicesClickable(bool on) {
    for (ui::Button* b : choiceButtons)
        if (b) b->SetInteractable(on);
}

// Maps each match status to what the window shows. The buttons are clickable in RoundCountDown
// alone among the round's statuses; the others handled here lock them first, so an answer cannot
// be given twice or while the picture is still loading.
void ZelMainGuessPictureMatchWindowController::UpdateOnMatchStatusChanged(GuessPictureMatchStatus status) {
    switch (status) {
        case S::RoundWaitingToStart:
            SetChoicesClickable(false);
            BuildMenu();
            break;
        case S::RoundCountDown: SetChoicesClickable(true); break;
        case S::CorrectAnswerGiven: {
            SetChoicesClickable(false);
            MarkCorrectButton();
            const ZelGuessPictureManager* manager = ZelGuessPictureManager::Instance;
            // The score is read again here because it was last written by BuildMenu, before this
            // answer was given.
            if (manager && scoreText) scoreText->SetText(std::to_string(manager->CurrentScore) + "分");
            if (manager && roundText && manager->CurrentRound) roundText->SetText("第" + std::to_string(manager->CurrentRound->RoundNumber) + "题");
            break;
        }
        case S::CorrectAnswerGivenTransitToNext:
        case S::CorrectAnswerGivenTransitToEnd:
            SetChoicesClickable(false);
            UpdateImageText();
            break;
        case S::WrongAnswerGivenTransitToEnd: {
            SetChoicesClickable(false);
            MarkCorrectButton();
            // OnChoiceButtonClicked stored the button index as the enum, so casting back gives the
            // index again. The range test keeps a value that is no button from reaching the arrays
            // in MarkButton.
            const int chosen = static_cast<int>(currentRoundSelectedAnswer);
            if (chosen >= 0 && chosen < 3) MarkButton(chosen, false);
            UpdateImageText();
            break;
        }
        // Running out of time points out the right answer but marks no button as wrong.
        case S::TimeUpTransitToEnd:
            SetChoicesClickable(false);
            MarkCorrectButton();
            UpdateImageText();
            break;
        case S::GameEnded:
            // Sent ahead of the navigation, so the request to replace this window is already made
            // when the result window is asked for.
            Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
            Signals::Get<NavigateToMiniGameGuessPictureResultWindowSignal>().Dispatch();
            break;
        case S::GameAborted:
            Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId);
            Signals::Get<ExitMiniGameGuessPictureMatchAndResultWindowSignal>().Dispatch();
            break;
        default: break;
    }
}

// Resets the window for the manager's current round and starts loading its picture. Without a
// manager or a round it returns before touching anything. The answers are put up at once, while
// the picture may arrive later through a callback.
void ZelMainGuessPictureMatchWindowController::BuildMenu() {
    ZelGuessPictureManager* manager = ZelGuessPictureManager::Instance;
    if (!manager || !manager->CurrentRound) return;
    // Holding a shared pointer keeps this round alive to the end of the method, even if the
    // manager moves on to another one.
    const std::shared_ptr<GuessPictureGameRound> round = manager->CurrentRound;
    // Numbers this build so that late pictures can be told apart. If the first round's load was
    // started as build 1 and the second round has raised build_ to 2, the first callback compares
    // 2 with 1 and drops its picture.
    const int build = ++build_;
    // Has to stay ahead of the load below, so that the clearing applies to earlier pictures and
    // not to the one about to be requested.
    if (ZelStreamingAssetManager* streaming = ZelStreamingAssetManager::Instance) streaming->DestroyLoadedTextures();
    if (imageText) imageText->GetGameObject().SetActive(false);

    const GuessPictureGameType type = round->GameType;
    if (bannerImage) {
        const std::shared_ptr<Sprite>& banner =
            type == GuessPictureGameType::Place ? placeItemTypeBanner : type == GuessPictureGameType::City ? cityTypeBanner : flagTypeBanner;
        // A round type without a banner sprite keeps the picture already shown instead of blanking
        // it.
        if (banner) bannerImage->SetSprite(banner);
    }
    if (bannerText) bannerText->SetText(KindTitle(type));
    // Takes back what MarkButton did in the last round: outlines off, the tint back to white and
    // both signs hidden.
    for (int i = 0; i < 3; ++i) {
        ui::Button* b = choiceButtons[i];
        if (!b) continue;
        if (auto* animated = b->GetGameObject().GetComponent<ZelAnimatedOutline>()) animated->SetEnabled(false);
        if (auto* outline = b->GetGameObject().GetComponent<ui::Outline>()) outline->SetEnabled(false);
        if (auto* image = b->GetGameObject().GetComponent<ui::Image>()) image->SetColor(Color(1, 1, 1, 1));
        if (choiceCorrectSigns[i]) choiceCorrectSigns[i]->SetActive(false);
        if (choiceWrongSigns[i]) choiceWrongSigns[i]->SetActive(false);
    }
    if (scoreText) scoreText->SetText(std::to_string(manager->CurrentScore) + "分");
    if (roundText) roundText->SetText("第" + std::to_string(round->RoundNumber) + "题");

    if (returnButton) returnButton->SetInteractable(true);
    // Forgets the last round's choice, so it cannot be marked as wrong in this one.
    currentRoundSelectedAnswer = eQuizAnswer::None;
    if (progressBarImage) progressBarImage->SetFillAmount(1.0f);
    if (quizContentRoot) quizContentRoot->SetActive(true);
    // Flags and photos use different image objects. Both are hidden here, and ShowPicture turns on
    // the one that fits the round.
    if (questionImage) questionImage->GetGameObject().SetActive(false);
    if (questionRawImage) questionRawImage->GetGameObject().SetActive(false);
    for (ui::Button* b : choiceButtons) {
        if (!b) continue;
        Transform& t = b->GetTransform();
        // The background is taken to be the button's first child, so the order of children in the
        // template matters. A button without children is left alone.
        if (t.ChildCount() > 0)
            if (auto* background = t.GetChild(0)->GetGameObject().GetComponent<ui::Image>()) background->SetColor(unselectedChoiceBGColor);
        b->GetGameObject().SetActive(false);
    }

    // The window may be destroyed before a load finishes. The callbacks therefore hold a weak
    // reference and test it before they read build_.
    WeakRef<ZelMainGuessPictureMatchWindowController> self(this);
    if (type == GuessPictureGameType::CountryFlag) {
        // The flag comes from the catalogue's pictures (at once, or a frame later for an asset key).
        ZelContentPictures::Load(round->PictureSprite.key, [self, build](std::shared_ptr<Sprite> sprite) {
            if (self && self->build_ == build) self->ShowPicture(sprite, true);
        });
    } else {
        // Makes the photo transparent until ShowPicture has set its texture and size and turns it
        // white.
        if (questionRawImage) questionRawImage->SetColor(ZelConstants::kUI_TransparentColor);
        const std::string key = round->PictureRawImageAddressableKey;
        if (ZelAddressableManager* assets = ZelAddressableManager::Instance; assets && !key.empty()) {
            assets->LoadSpriteAsset(key, [self, build, key](const AssetHandle<Sprite>& handle) {
                if (!self || self->build_ != build) return;
                if (!handle.Result()) {
                    // The round keeps waiting for its picture; the return button still leaves.
                    Log::Warning("[GuessPicture] the picture '" + key + "' did not load: " + handle.Error());
                    return;
                }
                self->ShowPicture(handle.Result(), false);
            });
        } else {
            Log::Warning("[GuessPicture] round " + std::to_string(round->RoundNumber) + " has no picture to load");
        }
    }

    std::array<std::string, 3> answers = round->AllAnswers();
    // The place of the right answer is not recorded after shuffling. CorrectButtonIndex and the
    // click handler find it again by comparing label texts with the round's answer.
    ListExtensions::Shuffle(answers);
    for (int i = 0; i < 3; ++i) {
        if (choiceTexts[i]) choiceTexts[i]->SetText(answers[i]);
        if (choiceButtons[i]) choiceButtons[i]->GetGameObject().SetActive(true);
    }
    Log::Info("[GuessPicture] round " + std::to_string(round->RoundNumber) + " (" + KindTitle(type) + "): " + answers[0] + " / " + answers[1] +
              " / " + answers[2]);
}

// Puts the loaded picture on the image object for its kind and then reports it as loaded. A null
// flag sprite leaves the flag image hidden, and the signal is still sent; a photo that fails to
// load does not get this far.
void ZelMainGuessPictureMatchWindowController::ShowPicture(const std::shared_ptr<Sprite>& sprite, bool flag) {
    if (flag) {
        if (questionImage) {
            questionImage->SetSprite(sprite);
            questionImage->SetPreserveAspect(true);
            questionImage->GetGameObject().SetActive(static_cast<bool>(sprite));
        }
    } else if (questionRawImage && sprite) {
        questionRawImage->SetTexture(sprite->GetTexture());
        questionRawImage->GetGameObject().SetActive(true);
        // Runs after the texture is set, as the fit depends on its proportions, and before the
        // colour turns white, so the photo is not seen at its old size.
        CanvasExtensions::SizeToParent(*questionRawImage, 0.0f);
        questionRawImage->SetColor(ZelConstants::kUI_WhiteColor);
    }
    Signals::Get<MiniGameGuessPictureRoundImageLoadedSignal>().Dispatch();
}

// Finds the right answer by its text, because the shuffled order is not kept. It gives -1 when
// there is no manager, no round or no matching label; if two labels were equal, the first would
// count.
int ZelMainGuessPictureMatchWindowController::CorrectButtonIndex() const {
    const ZelGuessPictureManager* manager = ZelGuessPictureManager::Instance;
    if (!manager || !manager->CurrentRound) return -1;
    for (int i = 0; i < 3; ++i)
        if (choiceTexts[i] && choiceTexts[i]->GetText() == manager->CurrentRound->CorrectAnswer) return i;
    return -1;
}

void ZelMainGuessPictureMatchWindowController::OnChoiceButtonClicked(int index) {
    // Stored before the signals below go out, because a wrong answer can lead to the status
    // handler, which reads this value to mark the chosen button.
    currentRoundSelectedAnswer = static_cast<eQuizAnswer>(index);
    const ZelGuessPictureManager* manager = ZelGuessPictureManager::Instance;
    const bool correct = manager && manager->CurrentRound && choiceTexts[index] &&
                         choiceTexts[index]->GetText() == manager->CurrentRound->CorrectAnswer;
    if (manager && manager->CurrentRound && choiceTexts[index])
        Log::Info("[GuessPicture] round " + std::to_string(manager->CurrentRound->RoundNumber) + ": chose " + choiceTexts[index]->GetText() +
                  (correct ? ", correct" : ", wrong (the answer is " + manager->CurrentRound->CorrectAnswer + ")"));
    // A missing manager, round or label makes correct false, so such a click is sent out as a
    // wrong answer.
    if (correct)
        Signals::Get<MiniGameGuessPictureCorrectAnswerGivenFromUiSignal>().Dispatch();
    else
        Signals::Get<MiniGameGuessPictureWrongAnswerGivenFromUiSignal>().Dispatch();
}

void ZelMainGuessPictureMatchWindowController::MarkCorrectButton() {
    // With no matching label the index is -1, which must not reach the array access in MarkButton.
    if (const int i = CorrectButtonIndex(); i >= 0) MarkButton(i, true);
}

// Gives one button its verdict through outline, tint and sign. The index must be 0 to 2, which
// callers check. Whatever is switched on here also has to be reset in BuildMenu, or it would carry
// over into the next round.
void ZelMainGuessPictureMatchWindowController::MarkButton(int index, bool correct) {
    ui::Button* b = choiceButtons[index];
    if (!b) return;
    const Color color = correct ? correctChoiceOutlinerColor : wrongChoiceOutlinerColor;
    if (auto* animated = b->GetGameObject().GetComponent<ZelAnimatedOutline>()) animated->SetEnabled(true);
    if (auto* outline = b->GetGameObject().GetComponent<ui::Outline>()) {
        outline->SetEnabled(true);
        outline->SetEffectColor(color);
    }
    if (auto* image = b->GetGameObject().GetComponent<ui::Image>()) image->SetColor(color);
    GameObject* sign = correct ? choiceCorrectSigns[index] : choiceWrongSigns[index];
    if (sign) sign->SetActive(true);
}

void ZelMainGuessPictureMatchWindowController::UpdateImageText() {
    const ZelGuessPictureManager* manager = ZelGuessPictureManager::Instance;
    if (!manager || !manager->CurrentRound || !imageText) return;
    const GuessPictureGameRound& round = *manager->CurrentRound;
    // The caption is for city rounds that have a text. In other rounds it stays hidden, as
    // BuildMenu left it.
    if (round.GameType != GuessPictureGameType::City || round.PictureText.empty()) return;
    imageText->SetText(round.PictureText);
    imageText->GetGameObject().SetActive(true);
}

// Asks before leaving, and the match is not aborted until the left button is pressed. This window
// is closed in the GameAborted case of the status handler, not here.
void ZelMainGuessPictureMatchWindowController::OnReturnButtonClicked() {
    ZelOverlayMessageWindowBuilder()
        .SetMessage(kAbortMessage)
        .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel)
        .SetLeftButtonText("退出")
        .SetLeftButtonAction([] {
            // The manager is looked up when the button is pressed, so the action does nothing if
            // it has gone by then.
            if (ZelGuessPictureManager* manager = ZelGuessPictureManager::Instance) manager->AbortGame();
        })
        .SetRightButtonText("继续")
        .SetAnchor(TextAnchor::UpperLeft)
        .SetLeftButtonCloseSelfThenOpen(false)
        .SetRightButtonCloseSelfThenOpen(false)
        .DispatchSignal();
}

void ZelMainGuessPictureMatchWindowController::DescribeProperties(ui::UIProperties<ZelMainGuessPictureMatchWindowController>& p) {
    using C = ZelMainGuessPictureMatchWindowController;
    // Registers the base window's properties first, then adds this window's colours and banners
    // under names equal to the fields.
    ZelNewWindowController<>::DescribeProperties(p);
    p.Field("unselectedChoiceBGColor", &C::unselectedChoiceBGColor)
        .Field("correctChoiceOutlinerColor", &C::correctChoiceOutlinerColor)
        .Field("wrongChoiceOutlinerColor", &C::wrongChoiceOutlinerColor);
    p.Field("flagTypeBanner", &C::flagTypeBanner).Field("placeItemTypeBanner", &C::placeItemTypeBanner).Field("cityTypeBanner", &C::cityTypeBanner);
}

}  // namespace zel
