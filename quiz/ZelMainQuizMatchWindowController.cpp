/*
 * Shows one quiz question at a time and turns clicks into signals and calls on the running match,
 * which is either a challenge or a practice. The match mode owns the state: on opening, the window
 * subscribes to the active mode's status event, and each status rebuilds the question, runs or
 * freezes the countdown, locks the buttons or leads on to the result window. The confirm button
 * carries the flow back, judging the picked choice and dispatching the result, after which the
 * window waits for the next status. Pictures arrive through callbacks, so each question gets a
 * serial number, and a callback that carries an older one is dropped. Asking for help in a
 * challenge goes through a chain of signals: screenshot requested, rendered, ready, shared,
 * answered.
 */
#include "quiz/ZelMainQuizMatchWindowController.h"

#include <algorithm>
#include <cmath>

#include "audio/ZelSoundManager.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelStreamingAssetManager.h"
#include "engagement/ZelScreenShotController.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TextAnchor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizManager.h"
#include "quiz/ZelQuizPracticeMode.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/widgets/ZelAnimatedEffects.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// Indexed by the integer value of eQuizAnswer, so 0 is A and 3 is D. The letters also build the
// widget ids in OnCreation, so changing one here breaks the lookup of that choice.
constexpr const char* kLetters[] = {"A", "B", "C", "D"};

// What a question asks, for the log.
const char* KindOf(eQuizType type) {
    // Used for log text only. A type without its own case lands in the default, so a newly added
    // one is logged as "English name" until it gets a line here.
    switch (type) {
        case eQuizType::PureText: return "bank";
        case eQuizType::GivenFlagAskCountryName:
        case eQuizType::GivenCountryNameAskFlag: return "flag";
        case eQuizType::GivenMiniMapAskCountryName: return "outline";
        case eQuizType::GivenCapitalAskCountryName:
        case eQuizType::GivenCountryNameAskCapital: return "capital";
        default: return "English name";
    }
}

// Null is skipped, so callers can pass the result of a failed lookup or a missing part without
// checking it first.
void SetShown(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Overload for components: it switches the whole game object that holds the component, children
// included, and not just the component.
template <class C>
void SetShown(C* c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}
void SetText(TextGraphic* t, const std::string& text) {
    if (t) t->SetText(text);
}

}  // namespace

// Adds the colours and the two banners to what Base describes. The string is the name a field is
// registered under, separate from the C++ member, so renaming one does not rename the other.
void ZelMainQuizMatchWindowController::DescribeProperties(UIProperties<ZelMainQuizMatchWindowController>& p) {
    using W = ZelMainQuizMatchWindowController;
    Base::DescribeProperties(p);
    p.Field("choiceUnselectedColor", &W::choiceUnselectedColor)
        .Field("choiceSelectedColor", &W::choiceSelectedColor)
        .Field("rightColor", &W::rightColor)
        .Field("wrongColor", &W::wrongColor)
        .Field("confirmColor", &W::confirmColor)
        .Field("nextColor", &W::nextColor)
        .Field("quitColor", &W::quitColor)
        .Field("challengeBanner", &W::challengeBanner)
        .Field("practiceBanner", &W::practiceBanner);
}

// Rounds up, so 29.2 seconds reads "30" and 0.3 still reads "1"; "0" appears only once the time is
// used up. Negative input is clamped first, so -2 also gives "0". CountDown() handles a negative
// remaining time before it gets here.
std::string ZelMainQuizMatchWindowController::CountDownText(double remainingSeconds) {
    return std::to_string(static_cast<long long>(std::ceil(std::max(0.0, remainingSeconds))));
}

// Collects the widgets by their "#" ids. Base::OnCreated() comes last, so that whatever it
// triggers already finds these members filled.
void ZelMainQuizMatchWindowController::OnCreation() {
    GameObject& w = GetGameObject();
    returnButton = ui_find::Get<Button>(w, "#returnButton");
    contentRoot = ui_find::Object(w, "#contentRoot");
    scoreText = ui_find::Get<TextGraphic>(w, "#scoreText");
    questionText = ui_find::Get<TextGraphic>(w, "#questionText");
    bannerImage = ui_find::Get<Image>(w, "#banner");
    questionPicture = ui_find::Get<Image>(w, "#questionPicture");
    questionTextureView = ui_find::Get<RawImage>(w, "#questionTexture");
    for (int i = 0; i < 4; ++i) {
        // For i = 1 this gives "#choiceB", and its parts are then found below it, such as
        // "#choiceB/#text".
        const std::string id = std::string("#choice") + kLetters[i];
        Choice& c = choices[i];
        c.button = ui_find::Get<Button>(w, id);
        c.background = ui_find::Get<Image>(w, id + "/#background");
        // The outline is a component on the background object, so without a background there is
        // none to fetch.
        c.outline = c.background ? c.background->GetGameObject().GetComponent<Outline>() : nullptr;
        c.text = ui_find::Get<TextGraphic>(w, id + "/#text");
        c.picture = ui_find::Get<Image>(w, id + "/#picture");
        c.rightSign = ui_find::Object(w, id + "/#rightSign");
        c.wrongSign = ui_find::Object(w, id + "/#wrongSign");
        c.explanationButton = ui_find::Get<Button>(w, id + "/#explanationButton");
    }
    confirmButton = ui_find::Get<Button>(w, "#confirmButton");
    confirmText = ui_find::Get<TextGraphic>(w, "#confirmButton/#label");
    helpButton = ui_find::Get<Button>(w, "#helpButton");
    helpText = ui_find::Get<TextGraphic>(w, "#helpButton/#label");
    countDownText = ui_find::Get<TextGraphic>(w, "#countDownText");
    tipText = ui_find::Get<TextGraphic>(w, "#tipText");
    questionRow = ui_find::Get<RectTransform>(w, "#questionRow");
    bottomRow = ui_find::Object(w, "#bottomRow");
    // The ring's outline and its pulse are two components on the same object; SetRing() switches
    // them together.
    countDownRing = ui_find::Get<Outline>(w, "#countDownRing");
    countDownRingPulse = ui_find::Get<ZelAnimatedOutline>(w, "#countDownRing");
    Base::OnCreated();
}

void ZelMainQuizMatchWindowController::AddListeners() {
    using W = ZelMainQuizMatchWindowController;
    Base::AddListeners();
    for (int i = 0; i < 4; ++i) {
        // Relies on the first four eQuizAnswer values running from 0 to 3 in the order A to D. The
        // value is captured by copy, so each button keeps its own answer after the loop has moved
        // on.
        const auto answer = static_cast<eQuizAnswer>(i);
        if (choices[i].button) choices[i].button->onClick.AddListener(this, [this, answer] { OnQuizMatchModeChoiceButtonClicked(answer); });
        if (choices[i].explanationButton)
            choices[i].explanationButton->onClick.AddListener(this, [this] {
                // The question is looked up at the click and not when the listener is added,
                // because the listener is added once while the questions keep changing.
                ZelQuizMatchMode* mode = Mode();
                ZelQuizData* quiz = mode ? mode->GetCurrentQuiz() : nullptr;
                if (!quiz || !quiz->Explanation) return;
                ZelOverlayMessageWindowBuilder().SetTitle("本题解答").SetMessage(*quiz->Explanation).SetAnchor(TextAnchor::UpperLeft).DispatchSignal();
            });
    }
    if (confirmButton) confirmButton->onClick.AddListener(this, &W::OnConfirmClicked);
    if (returnButton) returnButton->onClick.AddListener(this, &W::OnQuizMatchModeReturnButtonClicked);
    if (helpButton) helpButton->onClick.AddListener(this, &W::OnQuizChallengeHelpButtonClicked);
    // These signals are global and not tied to one match, so the handlers check the request type
    // or the active challenge before they act.
    Signals::Get<ChallengeQuizAskForHelpShareResponse>().AddListener(this, &W::OnShareResponse);
    Signals::Get<ScreenShotRenderCompletedSignal>().AddListener(this, &W::OnScreenShotRendered);
    Signals::Get<ScreenShotIsReadySignal>().AddListener(this, &W::OnScreenShotReady);
}

// Checked by callbacks that can arrive late, when the window may be hidden or its object switched
// off.
bool ZelMainQuizMatchWindowController::Visible() const { return IsVisible() && GetGameObject().IsActiveInHierarchy(); }


// Looked up afresh on each use instead of being stored, since the active match can end while the
// window lives. The result is null without a manager or a running match, so callers must check it.
ZelQuizMatchMode* ZelMainQuizMatchWindowController::Mode() const {
    return ZelQuizManager::Instance ? ZelQuizManager::Instance->activeMatchMode() : nullptr;
}

// Keeps the content hidden when the window opens anew, so that the question left from an earlier
// match is not seen before BuildQuizMatchModeMenu() or the answer check shows it again.
void ZelMainQuizMatchWindowController::OpenAsNewOnPropertiesSet() { SetShown(contentRoot, false); }

void ZelMainQuizMatchWindowController::OnPropertiesSet() {
    Base::OnPropertiesSet();
    using W = ZelMainQuizMatchWindowController;
    ZelQuizManager* quiz = ZelQuizManager::Instance;
    // Without an active match nothing below runs, so the earlier subscriptions and bIsPracticeMode
    // stay as they were.
    if (!quiz || !quiz->activeMatchMode()) return;
    // Clears old subscriptions first. Setting the properties twice would otherwise register the
    // handlers twice, and a switch between modes would leave the window listening to both.
    StopListeningToModes();
    if (ZelQuizChallengeMode* challenge = quiz->activeChallengeMode()) {
        challenge->statusChangedEvent.AddListener(this, &W::UpdateOnChallengeModeMatchStatusChanged);
        challenge->last10SecondsEvent.AddListener(this, &W::UpdateOnChallengeModeMatchLast10SecondsTriggered);
        // The flag picks the banner and the wording of the quit question later on, so it has to
        // follow the mode subscribed to here.
        bIsPracticeMode = false;
    } else if (ZelQuizPracticeMode* practice = quiz->activePracticeMode()) {
        practice->statusChangedEvent.AddListener(this, &W::UpdateOnPracticeModeMatchStatusChanged);
        practice->last10SecondsEvent.AddListener(this, &W::UpdateOnPracticeModeMatchLast10SecondsTriggered);
        bIsPracticeMode = true;
    }
}

// A hidden window must neither react to status changes nor keep writing the countdown, so both
// stop before Base does its own hiding work.
void ZelMainQuizMatchWindowController::WhileHiding() {
    StopListeningToModes();
    StopCountDown();
    Base::WhileHiding();
}

void ZelMainQuizMatchWindowController::StopListeningToModes() {
    using W = ZelMainQuizMatchWindowController;
    ZelQuizManager* quiz = ZelQuizManager::Instance;
    if (!quiz) return;
    // Goes by the stored instances and not by the active mode, so a mode that has already stopped
    // being active is still unsubscribed. Each removal mirrors a listener added in
    // OnPropertiesSet(); an event added there needs its counterpart here.
    if (ZelQuizChallengeMode* c = quiz->_challengeModeInstance) {
        c->statusChangedEvent.RemoveListener(this, &W::UpdateOnChallengeModeMatchStatusChanged);
        c->last10SecondsEvent.RemoveListener(this, &W::UpdateOnChallengeModeMatchLast10SecondsTriggered);
    }
    if (ZelQuizPracticeMode* p = quiz->_practiceModeInstance) {
        p->statusChangedEvent.RemoveListener(this, &W::UpdateOnPracticeModeMatchStatusChanged);
        p->last10SecondsEvent.RemoveListener(this, &W::UpdateOnPracticeModeMatchLast10SecondsTriggered);
    }
}

void ZelMainQuizMatchWindowController::SetRing(bool on) {
    if (countDownRing) countDownRing->SetEnabled(on);
    if (countDownRingPulse) countDownRingPulse->SetEnabled(on);
}

// One button has three jobs. Label, colour and function change in a single call so that what the
// button says matches the branch OnConfirmClicked() will take.
void ZelMainQuizMatchWindowController::SetConfirm(const char* text, Color color, eConfirmButtonFunction function, bool enabled) {
    SetText(confirmText, text);
    if (confirmButton) {
        if (auto* image = confirmButton->GetGameObject().GetComponent<Image>()) image->SetColor(color);
        confirmButton->SetInteractable(enabled);
    }
    choiceButtonFunction = function;
}

void ZelMainQuizMatchWindowController::SetRightInset(float pad, float phone) {
    if (!questionRow) return;
    const Vec2 max = questionRow->OffsetMax();
    // The offset runs from the right anchor, so a negative x pulls the right edge inwards:
    // SetRightInset(120, 100) sets x to -120 on a pad and -100 on a phone. The y value is written
    // back unchanged to keep the top edge.
    questionRow->SetOffsetMax(Vec2(-(ZelDeviceManager::IsPad ? pad : phone), max.y));
}

void ZelMainQuizMatchWindowController::BuildQuizMatchModeMenu() {
    // Has to come before any picture is requested below: the new number makes callbacks still
    // under way for the previous question fail their serial check.
    ++questionSerial_;
    if (bannerImage) bannerImage->SetSprite(bIsPracticeMode ? practiceBanner : challengeBanner);
    // Starts disabled, because nothing is selected yet; OnQuizMatchModeChoiceButtonClicked()
    // enables it.
    SetConfirm("确认", confirmColor, eConfirmButtonFunction::confirmChoiceSelection, false);
    ZelQuizMatchMode* mode = Mode();
    ZelQuizData* quiz = mode ? mode->GetCurrentQuiz() : nullptr;
    // Leaves the rest of the screen untouched when there is no question. The serial, the banner
    // and the confirm button have already been reset by then.
    if (!quiz) return;
    SetRing(false);
    // Takes back what MarkChoice() and ShowCorrectAnswer() left on the previous question: outline,
    // button tint, signs and explanation button.
    for (Choice& c : choices) {
        if (c.outline) c.outline->SetEnabled(false);
        if (c.button)
            if (auto* image = c.button->GetGameObject().GetComponent<Image>()) image->SetColor(Color(1, 1, 1, 1));
        SetShown(c.rightSign, false);
        SetShown(c.wrongSign, false);
        SetShown(c.explanationButton, false);
    }
    auto* practice = dynamic_cast<ZelQuizPracticeMode*>(mode);
    auto* challenge = dynamic_cast<ZelQuizChallengeMode*>(mode);
    // currentIndex counts from zero, so the first of ten questions shows "1/10". A practice shows
    // its progress, a challenge its score.
    if (practice)
        SetText(scoreText, "进度： " + std::to_string(mode->currentIndex + 1) + "/" + std::to_string(practice->GetNumberOfQuestions()));
    else if (challenge)
        SetText(scoreText, std::to_string(challenge->currentScore) + "分");
    // SetAllButtonsInteractable(false) at the end of the last round also locked the way back, so
    // it is opened again here.
    if (returnButton) returnButton->SetInteractable(true);
    if (challenge) {
        UpdateChallengeModeHelpButton();
        // Help is shared through WeChat, so the button is hidden where WeChat is not available.
        // The update above only sets the label and whether it can be pressed.
        SetShown(helpButton, ZelSocialMediaManager::Instance && ZelSocialMediaManager::Instance->IsWechatAvailable());
    } else {
        SetShown(helpButton, false);
    }
    selectedAnswer = eQuizAnswer::None;
    SetText(tipText, "倒计时：");
    SetShown(contentRoot, true);
    SetShown(questionPicture, false);
    SetShown(questionTextureView, false);
    // Hides all the choices first; the branches below show only those the question has.
    for (Choice& c : choices) {
        SetShown(c.button, false);
        if (c.background) c.background->SetColor(choiceUnselectedColor);
    }
    SetText(questionText, "第" + std::to_string(mode->currentIndex + 1) + "题：" + quiz->Question);
    SetRightInset(120, 100);
    // The window has four choice slots, so further choices are cut off. A question with two
    // choices shows A and B and hides C and D.
    const size_t count = std::min<size_t>(quiz->Choices.size(), 4);
    // Null for a question that is not a generated one; the branches that need country or flag data
    // test for it.
    auto* generated = dynamic_cast<ZelGeneratedQuiz*>(quiz);
    // Here the choices are flags: each slot shows its picture in place of its text, and the number
    // of sprites, not of choice texts, decides how many slots appear.
    if (quiz->QuizType() == eQuizType::GivenCountryNameAskFlag && generated) {
        for (size_t i = 0; i < 4; ++i) {
            Choice& c = choices[i];
            SetShown(c.button, i < generated->ChoicesSprites.size());
            SetShown(c.text, false);
            SetShown(c.picture, true);
            if (c.picture && i < generated->ChoicesSprites.size()) {
                WeakRef<Image> target(c.picture);
                // Captured by value to remember which question asked for the picture. If question
                // 5 is up when a flag for question 4 arrives, the numbers differ and the sprite is
                // dropped instead of landing on the wrong choice. The weak references cover a
                // window or image destroyed in the meantime.
                const unsigned serial = questionSerial_;
                WeakRef<ZelMainQuizMatchWindowController> self(this);
                ZelContentPictures::Load(generated->ChoicesSprites[i].key, [target, self, serial](std::shared_ptr<Sprite> sprite) {
                    if (!self || self->questionSerial_ != serial) return;
                    if (Image* image = target.Get()) image->SetSprite(std::move(sprite));
                });
            }
        }
    } else {
        // Releases the textures of earlier outline questions before a new one may be loaded. The
        // view is cleared straight after so that it does not hold on to an old map.
        if (ZelStreamingAssetManager::Instance) ZelStreamingAssetManager::Instance->DestroyLoadedTextures();
        if (questionTextureView) questionTextureView->SetTexture(nullptr);
        if (quiz->QuizType() == eQuizType::GivenMiniMapAskCountryName) {
            ShowOutlineMap(*quiz);
            // An outline map gets the smallest inset of the three layouts, a flag picture the
            // middle one, and plain text keeps the widest, set above.
            SetRightInset(45, 25);
        } else if (quiz->QuizType() == eQuizType::GivenFlagAskCountryName && generated && generated->QuestionCountry) {
            SetShown(questionPicture, true);
            WeakRef<Image> target(questionPicture);
            const unsigned serial = questionSerial_;
            WeakRef<ZelMainQuizMatchWindowController> self(this);
            ZelContentPictures::Load(generated->QuestionCountry->StillMarkerSprite.key, [target, self, serial](std::shared_ptr<Sprite> sprite) {
                if (!self || self->questionSerial_ != serial) return;
                if (Image* image = target.Get()) image->SetSprite(std::move(sprite));
            });
            SetRightInset(80, 50);
        }
        // Slots beyond the choice count are hidden and their text emptied. With three choices,
        // slot D gets an empty string and no button.
        for (size_t i = 0; i < 4; ++i) {
            Choice& c = choices[i];
            SetShown(c.button, i < count);
            SetShown(c.picture, false);
            SetShown(c.text, true);
            SetText(c.text, i < count ? quiz->Choices[i] : "");
        }
    }
}

void ZelMainQuizMatchWindowController::ShowOutlineMap(ZelQuizData& quiz) {
    auto* generated = dynamic_cast<ZelGeneratedQuiz*>(&quiz);
    // If any of these is missing the map is left out, while the question text and the choices are
    // still set by the caller.
    if (!generated || !generated->QuestionCountry || !questionTextureView || !ZelStreamingAssetManager::Instance) return;
    // Fully transparent until the texture has been set and fitted, so the view is not seen in a
    // wrong size.
    questionTextureView->SetColor(Color(1, 1, 1, 0));
    const unsigned serial = questionSerial_;
    WeakRef<ZelMainQuizMatchWindowController> self(this);
    ZelStreamingAssetManager* streaming = ZelStreamingAssetManager::Instance;
    // A picture that fails to load shows nothing; the question still works.
    StartRoutineWhenActive(streaming->GetStreamingTexture(ZelStreamingAssetManager::GetMiniMapImageStreamingPath(*generated->QuestionCountry),
                                                          [self, serial](Texture* texture) {
                                                              ZelMainQuizMatchWindowController* w = self.Get();
                                                              // The load can finish after the window has gone,
                                                              // been hidden or moved on to another question, and
                                                              // it can deliver no texture; in each case the view
                                                              // is left alone.
                                                              if (!w || w->questionSerial_ != serial || !w->Visible() || !texture) return;
                                                              // The callback gets a raw pointer, while the view
                                                              // takes a shared one. The matching owner is searched
                                                              // in loadedTextures, and a texture no longer listed
                                                              // there is not shown.
                                                              std::shared_ptr<Texture> kept;
                                                              if (ZelStreamingAssetManager* s = ZelStreamingAssetManager::Instance)
                                                                  for (const auto& t : s->loadedTextures)
                                                                      if (t.get() == texture) kept = t;
                                                              if (!kept) return;
                                                              RawImage& view = *w->questionTextureView;
                                                              view.SetTexture(kept);
                                                              view.GetGameObject().SetActive(true);
                                                              CanvasExtensions::SizeToParent(view);
                                                              // Comes last, after the texture is set and sized, to
                                                              // end the transparency set before the load.
                                                              view.SetColor(Color(1, 1, 1, 1));
                                                          }));
}

void ZelMainQuizMatchWindowController::StopCountDown() {
    if (countDownRoutine.IsRunning()) StopRoutine(countDownRoutine);
}

void ZelMainQuizMatchWindowController::StartCountDown() {
    // Ends a countdown that is still running, so that two routines never write the same text side
    // by side.
    StopCountDown();
    countDownRoutine = StartRoutineWhenActive(CountDown());
}

// Rewrites the number once per frame from the mode's own clock; nothing is counted here. The mode
// and its status are read again on each pass, so the routine ends by itself when the match is gone
// or the round stops counting.
Routine ZelMainQuizMatchWindowController::CountDown() {
    while (true) {
        ZelQuizMatchMode* mode = Mode();
        if (!mode) co_return;
        const eQuizMatchStatus s = mode->Status();
        if (s != eQuizMatchStatus::RoundCountDown && s != eQuizMatchStatus::RoundResumeCountDown) co_return;
        // A question without a time limit shows no number that runs down.
        const double remaining = mode->GetRemainingCountDownTime();
        // With 12.3 seconds left this writes "13"; a negative value stands for no limit and gives
        // the fixed infinite text.
        SetText(countDownText, remaining < 0 ? kInfiniteTimeText : CountDownText(remaining));
        // Hands control back to the engine until the next frame; without it the loop would block.
        co_await NextFrame();
    }
}

// Covers the return and help buttons too. Whoever locks everything at the end of a round must open
// again what the player still needs.
void ZelMainQuizMatchWindowController::SetAllButtonsInteractable(bool on) {
    for (Choice& c : choices)
        if (c.button) c.button->SetInteractable(on);
    for (Button* b : {confirmButton, returnButton, helpButton})
        if (b) b->SetInteractable(on);
}

void ZelMainQuizMatchWindowController::AskNextQuestion() {
    // Build first: it resets the selection and the confirm button for the new question. Only then
    // do the clock and the choices, locked since the last round ended, come back to life.
    BuildQuizMatchModeMenu();
    StartCountDown();
    for (Choice& c : choices)
        if (c.button) c.button->SetInteractable(true);
}

void ZelMainQuizMatchWindowController::UpdateOnChallengeModeMatchStatusChanged(eQuizMatchStatus status) {
    // Stops the clock for every status; the ones in which time runs start it again themselves.
    StopCountDown();
    ZelQuizChallengeMode* challenge = ZelQuizManager::Instance ? ZelQuizManager::Instance->activeChallengeMode() : nullptr;
    if (!challenge) return;
    switch (status) {
        case eQuizMatchStatus::RoundCountDown: AskNextQuestion(); break;
        // While help is being sought the time stands still, so the number gives way to the
        // infinite text, and the ring, which warns of little time, goes off.
        case eQuizMatchStatus::RoundFreezeCountDown:
            UpdateChallengeModeHelpButton();
            SetRing(false);
            SetText(countDownText, kInfiniteTimeText);
            break;
        case eQuizMatchStatus::RoundResumeCountDown:
            UpdateChallengeModeHelpButton();
            // The freeze switched the ring off, so it is put back here if time was already short:
            // with 8.4 seconds left it lights at once, with 15 it waits for the last-ten-seconds
            // event.
            if (challenge->GetRemainingCountDownTime() < 10) SetRing(true);
            StartCountDown();
            break;
        case eQuizMatchStatus::RoundCountDownFinished:
            if (ZelSoundManager::Instance) ZelSoundManager::Instance->sfx_onQuizWrongAnswer.Invoke();
            // Asks an open message box to close, for instance the quit question, since the round
            // it was opened in is over.
            Signals::Get<TryAbortOverlayMessageWindowSignal>().Dispatch();
            Log::Info("[Quiz] question " + std::to_string(challenge->currentIndex + 1) + " timed out");
            break;
        case eQuizMatchStatus::RoundEndTransition:
            // The countdown routine has already been stopped, so the final time is written once
            // here. The infinite text is kept when it is showing, so that a frozen or untimed
            // round does not end on a number.
            if (!countDownText || countDownText->GetText() != kInfiniteTimeText)
                SetText(countDownText, CountDownText(challenge->GetRemainingCountDownTime()));
            SetRing(false);
            SetText(scoreText, std::to_string(challenge->currentScore) + "分");
            SetAllButtonsInteractable(false);
            break;
        case eQuizMatchStatus::GameEnded:
            // The zero-based index of the question that ended the challenge equals the number
            // answered before it: an index of 3, the fourth question, logs "3 right". The max()
            // keeps a negative index from being logged.
            Log::Info("[Quiz] challenge over: final score " + std::to_string(challenge->currentScore) + ", " +
                      std::to_string(std::max(challenge->currentIndex, 0)) + " right");
            // Keep this order: the pending close is announced before the navigation that opens the
            // result window.
            Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
            Signals::Get<NavigateToChallengeQuizResultWindowSignal>().Dispatch();
            break;
        case eQuizMatchStatus::GameAborted: Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId); break;
        case eQuizMatchStatus::GameEndedCheckAnswer:
            // Reuses the screen to look at the answer after the challenge. The question is not
            // rebuilt, so the texts and marks come from the last build, and the confirm button now
            // only leads out.
            SetConfirm("退出", quitColor, eConfirmButtonFunction::quitShowAnswer, true);
            ShowCorrectAnswer();
            SetShown(contentRoot, true);
            break;
        default: break;
    }
}

// The ring stays on until a freeze, the end of the round or the next question switches it off.
void ZelMainQuizMatchWindowController::UpdateOnChallengeModeMatchLast10SecondsTriggered() { SetRing(true); }

void ZelMainQuizMatchWindowController::UpdateOnPracticeModeMatchStatusChanged(eQuizMatchStatus status) {
    StopCountDown();
    ZelQuizPracticeMode* practice = ZelQuizManager::Instance ? ZelQuizManager::Instance->activePracticeMode() : nullptr;
    if (!practice) return;
    switch (status) {
        case eQuizMatchStatus::RoundCountDown: AskNextQuestion(); break;
        case eQuizMatchStatus::RoundResumeCountDown: StartCountDown(); break;
        case eQuizMatchStatus::RoundFreezeCountDown:
            SetRing(false);
            SetText(countDownText, kInfiniteTimeText);
            break;
        case eQuizMatchStatus::RoundCountDownFinished:
            if (ZelSoundManager::Instance) ZelSoundManager::Instance->sfx_onQuizWrongAnswer.Invoke();
            Signals::Get<TryAbortOverlayMessageWindowSignal>().Dispatch();
            // Nothing was confirmed when time ran out, so OnConfirmClicked() had no chance to
            // reveal the answer; it is done here if the practice is set to show it.
            if (practice->GetShowCorrectAnswerSetting()) ShowCorrectAnswer();
            break;
        case eQuizMatchStatus::RoundEndTransition:
            if (!countDownText || countDownText->GetText() != kInfiniteTimeText)
                SetText(countDownText, CountDownText(practice->GetRemainingCountDownTime()));
            SetRing(false);
            SetAllButtonsInteractable(false);
            // Must follow the lock above, which also disables the confirm button. A practice waits
            // in this state until the player presses it, so the button has to be enabled again.
            SetConfirm(practice->IsLastQuestion() ? "结束" : "下一题", nextColor, eConfirmButtonFunction::advanceToNextOrFinish, true);
            break;
        case eQuizMatchStatus::GameEnded:
            Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
            Signals::Get<NavigateToPracticeQuizResultWindowSignal>().Dispatch();
            break;
        case eQuizMatchStatus::GameAborted: Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId); break;
        default: break;
    }
}

void ZelMainQuizMatchWindowController::OnQuizMatchModeChoiceButtonClicked(eQuizAnswer choice) {
    ZelQuizMatchMode* mode = Mode();
    const int i = static_cast<int>(choice);
    if (mode && mode->GetCurrentQuiz() && i >= 0 && i < 4) {
        // The selection can be changed until it is confirmed. Going from A to C resets A's
        // background first; clicking A twice leaves it selected.
        if (selectedAnswer != eQuizAnswer::None && selectedAnswer != choice)
            if (Image* previous = choices[static_cast<int>(selectedAnswer)].background) previous->SetColor(choiceUnselectedColor);
        if (choices[i].background) choices[i].background->SetColor(choiceSelectedColor);
        selectedAnswer = choice;
        if (confirmButton) confirmButton->SetInteractable(true);
    }
    // Plays for each click, even one that selected nothing because there was no question.
    if (ZelSoundManager::Instance) ZelSoundManager::Instance->sfx_onQuizSelectChoice.Invoke();
}

void ZelMainQuizMatchWindowController::MarkChoice(eQuizAnswer answer, bool right) {
    const int i = static_cast<int>(answer);
    // An answer outside the four slots marks nothing, which also keeps the array access below in
    // range.
    if (i < 0 || i >= 4) return;
    Choice& c = choices[i];
    const Color color = right ? rightColor : wrongColor;
    if (c.outline) {
        c.outline->SetEnabled(true);
        c.outline->SetEffectColor(color);
    }
    if (c.button)
        if (auto* image = c.button->GetGameObject().GetComponent<Image>()) image->SetColor(color);
    SetShown(right ? c.rightSign : c.wrongSign, true);
}

void ZelMainQuizMatchWindowController::ShowCorrectAnswer() {
    ZelQuizMatchMode* mode = Mode();
    ZelQuizData* quiz = mode ? mode->GetCurrentQuiz() : nullptr;
    if (!quiz) return;
    MarkChoice(quiz->Answer, true);
    const int i = static_cast<int>(quiz->Answer);
    // The explanation button sits on the right choice and appears only if the question has an
    // explanation.
    if (quiz->Explanation && i >= 0 && i < 4) SetShown(choices[i].explanationButton, true);
}

void ZelMainQuizMatchWindowController::OnConfirmClicked() {
    ZelQuizMatchMode* mode = Mode();
    switch (choiceButtonFunction) {
        case eConfirmButtonFunction::confirmChoiceSelection: {
            ZelQuizData* quiz = mode ? mode->GetCurrentQuiz() : nullptr;
            // Confirming without a question or a selection does nothing, so the array lookups
            // below have a real answer to work with.
            if (!quiz || selectedAnswer == eQuizAnswer::None) return;
            const bool right = selectedAnswer == quiz->Answer;
            auto* practice = dynamic_cast<ZelQuizPracticeMode*>(mode);
            // With C right and B picked, C is marked right here and B wrong on the next line; as
            // the two differ, neither mark overwrites the other. A challenge marks only the picked
            // choice and leaves the right one for the answer check at the end.
            if (!right && practice && practice->GetShowCorrectAnswerSetting()) ShowCorrectAnswer();
            MarkChoice(selectedAnswer, right);
            if (ZelSoundManager* sound = ZelSoundManager::Instance)
                right ? sound->sfx_onQuizCorrectAnswer.Invoke() : sound->sfx_onQuizWrongAnswer.Invoke();
            const int index = static_cast<int>(selectedAnswer);
            // Logged before the signal goes out, because its listeners may move the match on and
            // so change the index and the question read here. The size check covers questions with
            // fewer choice texts than slots.
            Log::Info("[Quiz] question " + std::to_string(mode->currentIndex + 1) + " (" + KindOf(quiz->QuizType()) + ") answered " +
                      kLetters[index] + " (" + (index < static_cast<int>(quiz->Choices.size()) ? quiz->Choices[index] : "") +
                      "): " + (right ? "right" : "wrong"));
            // Passes on only whether the answer was right. The window does not change the score or
            // the round itself; it reacts to the status events that follow.
            Signals::Get<QuizMatchModeChoiceChoseSignal>().Dispatch(right);
            break;
        }
        case eConfirmButtonFunction::quitShowAnswer:
            if (ZelQuizChallengeMode* c = ZelQuizManager::Instance ? ZelQuizManager::Instance->activeChallengeMode() : nullptr)
                c->EndCheckingAnswer();
            break;
        case eConfirmButtonFunction::advanceToNextOrFinish:
            if (ZelQuizPracticeMode* p = ZelQuizManager::Instance ? ZelQuizManager::Instance->activePracticeMode() : nullptr)
                p->OnNextQuestionRequestedInTransition();
            break;
    }
}

void ZelMainQuizMatchWindowController::OnQuizMatchModeReturnButtonClicked() {
    // Captures nothing and looks the match up when the button is pressed, because the match may
    // have ended while the message box was open. The window is not closed here but on the
    // GameAborted status.
    auto abort = [] {
        if (ZelQuizManager::Instance)
            if (ZelQuizMatchMode* mode = ZelQuizManager::Instance->activeMatchMode()) mode->AbortQuiz();
    };
    ZelOverlayMessageWindowBuilder builder;
    builder.SetStyle(ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel).SetAnchor(TextAnchor::UpperLeft).SetLeftButtonAction(abort);
    if (bIsPracticeMode)
        builder.SetMessage("将中断本次练习。您确定要退出吗？").SetLeftButtonText("退出练习").SetRightButtonText("继续练习");
    else
        builder.SetMessage("返回上一页将中断本次挑战，成绩不会记录。您确定要退出吗？").SetLeftButtonText("退出挑战").SetRightButtonText("继续挑战");
    builder.DispatchSignal();
}

void ZelMainQuizMatchWindowController::UpdateChallengeModeHelpButton() {
    ZelQuizChallengeMode* challenge = ZelQuizManager::Instance ? ZelQuizManager::Instance->activeChallengeMode() : nullptr;
    if (!challenge) return;
    SetText(helpText, "求助x" + std::to_string(challenge->NumOfHelpsLeft));
    // All three must hold: helps left, none asked for in this round, and the clock not frozen.
    // With 2 left, asking once therefore locks the button for the rest of the question.
    if (helpButton)
        helpButton->SetInteractable(challenge->NumOfHelpsLeft > 0 && !challenge->HasAskedForHelpThisRound() &&
                                    challenge->Status() != eQuizMatchStatus::RoundFreezeCountDown);
}

void ZelMainQuizMatchWindowController::OnQuizChallengeHelpButtonClicked() {
    ZelQuizChallengeMode* challenge = ZelQuizManager::Instance ? ZelQuizManager::Instance->activeChallengeMode() : nullptr;
    if (!challenge) return;
    if (ZelSoundManager::Instance) ZelSoundManager::Instance->sfx_onQuizHelpButtonClicked.Invoke();
    // The mode can refuse the request, so this stands before anything is hidden; otherwise the
    // buttons would vanish with no screenshot to bring them back.
    if (!challenge->StartAskingHelp()) return;
    Log::Info("[Quiz] question " + std::to_string(challenge->currentIndex + 1) + ": help asked (" + std::to_string(challenge->NumOfHelpsLeft) +
              " left)");
    // Keeps the controls out of the picture that gets shared. OnScreenShotRendered() shows them
    // again.
    SetShown(bottomRow, false);
    SetShown(helpButton, false);
    SetShown(returnButton, false);
    Signals::Get<RequestScreenShotSignal>().Dispatch(eScreenShotRequestType::MainChallengeQuizScreenShot);
}

void ZelMainQuizMatchWindowController::OnScreenShotRendered(eScreenShotRequestType type) {
    // Screenshots requested for other purposes raise the same signal and must not touch these
    // buttons.
    if (type != eScreenShotRequestType::MainChallengeQuizScreenShot || !Visible()) return;
    SetShown(bottomRow, true);
    SetShown(helpButton, true);
    SetShown(returnButton, true);
}

// Separate from the rendered signal: the controls return as soon as the picture is taken, while
// sharing waits until it is ready to send.
void ZelMainQuizMatchWindowController::OnScreenShotReady(eScreenShotRequestType type) {
    if (type != eScreenShotRequestType::MainChallengeQuizScreenShot || !Visible()) return;
    Signals::Get<RequestWechatSendCapturedScreenShotSignal>().Dispatch(eWechatScene::WechatMoments,
                                                                      ZelSocialMediaManagerTypes::eWechatSharePurpose::ChallengeQuizHelp);
}

void ZelMainQuizMatchWindowController::OnShareResponse(bool success) {
    ZelQuizChallengeMode* challenge = ZelQuizManager::Instance ? ZelQuizManager::Instance->activeChallengeMode() : nullptr;
    if (!challenge) return;
    Log::Info(std::string("[Quiz] help share ") + (success ? "succeeded" : "failed"));
    // The mode hears of failure as well as success and decides how the round goes on. The button
    // is refreshed afterwards, so that it shows the number of helps the mode then reports.
    challenge->OnAskedHelpResponse(success);
    UpdateChallengeModeHelpButton();
}

}  // namespace zel
