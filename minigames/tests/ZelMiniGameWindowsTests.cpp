// The mini-game windows and panels on the sample templates: the result window's stars and
// comment, the category labels, the tiles' states, a round of the match window with its marks,
// and the puzzle panel's hint counter and win row.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/ZelPlaceData.h"
#include "engine/core/Log.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "frame/ZelSignals.h"
#include "minigames/ZelGuessPictureManager.h"
#include "minigames/ZelJigsawPuzzleHomePanelController.h"
#include "minigames/ZelJigsawPuzzleItemWindowController.h"
#include "minigames/ZelJigsawPuzzlePuzzlePanelController.h"
#include "minigames/ZelMainGuessPictureMatchWindowController.h"
#include "minigames/ZelMainGuessPictureResultWindowController.h"
#include "minigames/ZelMiniGameScreenTemplates.h"
#include "ui/screens/ZelModelsARUIController.h"
#include "ui/screens/tests/ScreenTestSupport.h"
#include "ui/widgets/ZelClickSoundComponents.h"

namespace {

using namespace zel;
using namespace zel::engine;
using Corvana::Math::CvnAnimationCurveAsset;
using Result = ZelMainGuessPictureResultWindowController;
using Status = GuessPictureMatchStatus;
using State = ZelJigsawPuzzleItemWindowController::JigsawItemState;

TEST(GuessPictureResult, StarsAndCommentFollowTheScoreTheBestAndTheCorrectAnswers) {
    struct Row {
        int score, best, correct;
        int stars;
        const char* comment;
    };
    // Stars can be earned by the share of the best score or by the correct answers, whichever
    // gives more. 399 of 1000 with 5 correct gives one star and 400 gives two; 11 correct gives
    // one, 12 gives two and 24 gives three, even at a tenth of the best. A score of 0 is no
    // record, even when the best is 0 as well.
    const Row rows[] = {
        {0, 0, 0, 1, "继续努力吧！"},
        {0, 500, 0, 1, "继续努力吧！"},
        {700, 1000, 8, 3, "真棒！精彩的答题！\n您超越了43.5%的用户！"},
        {100, 1000, 12, 2, "表现不错哦。\n您超越了43.5%的用户！"},
        {100, 1000, 11, 1, "请继续努力。\n您超越了43.5%的用户！"},
        {399, 1000, 5, 1, "请继续努力。\n您超越了43.5%的用户！"},
        {400, 1000, 5, 2, "表现不错哦。\n您超越了43.5%的用户！"},
        {100, 1000, 24, 3, "真棒！精彩的答题！\n您超越了43.5%的用户！"},
        // The manager stored this game's score before the window shows: equal is a record.
        {1200, 1200, 9, 3, "您刷新了记录!"},
        {50, -1, 1, 3, "您刷新了记录!"},
    };
    for (const Row& row : rows) {
        const int stars = Result::StarCount(row.score, row.best, row.correct);
        EXPECT_EQ(stars, row.stars) << row.score << " of " << row.best;
        // The share 0.435 appears as 43.5 %, but a record or a zero score has a text of its own
        // without it.
        EXPECT_EQ(Result::Comment(row.score, row.best, stars, 0.435f), row.comment) << row.score << " of " << row.best;
    }
    // One decimal is kept, so 0.999 shows as 99.9 and is not rounded up to 100.
    EXPECT_EQ(Result::Comment(300, 1000, 1, 0.999f), "请继续努力。\n您超越了99.9%的用户！");
}

TEST(JigsawHomePanel, TheCategoryLabelRightAlignsThePercentageInThreePlaces) {
    // One blank separates the name from a number padded to three places, so 0 has three blanks
    // before it, 43 has two and 100 has one.
    EXPECT_EQ(ZelJigsawPuzzleCategoryButton::Label("动物", 0), "动物   0%");
    EXPECT_EQ(ZelJigsawPuzzleCategoryButton::Label("奇迹", 7), "奇迹   7%");
    EXPECT_EQ(ZelJigsawPuzzleCategoryButton::Label("名人", 43), "名人  43%");
    EXPECT_EQ(ZelJigsawPuzzleCategoryButton::Label("交通", 100), "交通 100%");
}

TEST(JigsawItemWindow, TheFirstPlaceNotPassedIsNextAndEveryLaterOneLocked) {
    using V = std::vector<State>;
    // The input is the passed difficulty of each place in list order, with 0 for not passed. The
    // first 0 becomes the next item and later zeros are locked.
    EXPECT_EQ(ZelJigsawPuzzleItemWindowController::ItemStates({0, 0, 0}), (V{State::NextJigsawItem, State::Locked, State::Locked}));
    EXPECT_EQ(ZelJigsawPuzzleItemWindowController::ItemStates({1, 0, 3, 0, 0}),
              (V{State::Finished_Easy, State::NextJigsawItem, State::Finished_Hard, State::Locked, State::Locked}));
    // With no 0 in the list there is no next item; each place just shows the difficulty it was
    // passed at.
    EXPECT_EQ(ZelJigsawPuzzleItemWindowController::ItemStates({2, 2}), (V{State::Finished_Medium, State::Finished_Medium}));
    EXPECT_TRUE(ZelJigsawPuzzleItemWindowController::ItemStates({}).empty());
}

// The sample screens with the mini-games' components, over a phone's canvas.
class MiniGameScreens : public zel::engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zel::testing::LoadScreenTemplates();
        // Component types have to be known to the library before a template is read, or the
        // template is built without them; hence the registration and then the second reading of
        // the folder.
        RegisterARModelsTemplateComponents(ui::UITemplateLibrary::Get());
        RegisterMiniGameScreenTemplateComponents(ui::UITemplateLibrary::Get());
        // Templates read before the components were known are read again.
        ui::UITemplateLibrary::Get().LoadFolder(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ui");
        // Sprites go into the shared library before any screen is made, so templates can find
        // their pictures by name.
        for (auto& sprite : ui::BuildUISpriteSheet(ui::DefaultIconFontPath()).MakeSprites()) ui::UISpriteLibrary::Get().Add(sprite);
        canvas = zel::testing::MakeScreenCanvas();
    }
    void TearDown() override {
        // The sprite library is shared by the whole process, so it is emptied here to keep one
        // test's sprites out of the next.
        ui::UISpriteLibrary::Get().Clear();
        Screen::Reset();
        EngineTest::TearDown();
    }
    GameObject* Make(const std::string& name) {
        GameObject* o = ui::UITemplateLibrary::Get().Instantiate(name, &canvas->GetTransform());
        // Records a failure but does not stop the test; callers have to check for null themselves.
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    ui::RectTransform* canvas = nullptr;
};

TEST_F(MiniGameScreens, EveryMiniGameScreenBuildsOnBothDevicesAndEveryButtonClicks) {
    // Starts capturing before the first screen is built, so warnings from reading and building
    // templates are caught too.
    LogCapture log;
    const char* screens[] = {"Main_MiniGameSelection_Window",
                             "Main_GuessPictureMatch_Window",
                             "Main_GuessPictureResult_Window",
                             "JigsawPuzzle_Home_Panel",
                             "JigsawPuzzle_Item_Window",
                             "JigsawPuzzle_OverlayDifficultySelect_Window",
                             "JigsawPuzzle_Puzzle_Panel",
                             "PictureReveal_Home_Panel"};
    for (const char* device : {"Phone_", "Pad_"}) {
        for (const char* screen : screens) {
            GameObject* o = Make(std::string(device) + screen);
            if (!o) continue;
            // Asks for inactive children as well, since several buttons start out hidden. A button
            // without the sound component fails with its device, screen and name.
            for (auto* button : o->GetComponentsInChildren<ui::Button>(true))
                EXPECT_NE(button->GetGameObject().GetComponent<ZelButtonClickSoundComponent>(), nullptr)
                    << device << screen << ": " << button->GetGameObject().Name() << " has no click sound";
            // Each screen goes before the next is made, so they do not pile up on the canvas and
            // react to one another.
            Objects::Destroy(o);
        }
    }
    for (const char* frame : {"Phone_LandscapeRootUIFrame", "Pad_RootUIFrame"}) Objects::Destroy(Make(frame));
    // The step lets the frames finish and the destroyed objects go before the log is read; each
    // warning collected by then counts as a failure.
    Step();
    for (const std::string& m : log.Messages(LogLevel::Warning)) ADD_FAILURE() << m;
}

// A flag game of three rounds over the match window.
class GuessPictureMatchWindowTest : public MiniGameScreens {
protected:
    void SetUp() override {
        MiniGameScreens::SetUp();
        manager = Create("GuessPictureManager")->AddComponentWith<ZelGuessPictureManager>([](ZelGuessPictureManager& m) {
            // Ten seconds for a round, one between rounds and two at the end of the game; the step
            // counts in the tests below depend on these.
            m.gameConfig.roundDuration = 10;
            m.gameConfig.roundTransition = 1;
            m.gameConfig.gameEndTransition = 2;
            m.gameConfig.roundNumberScoreMultiplerCurve = CvnAnimationCurveAsset(AnimationCurve::Constant(0, 100, 100));
            m.gameConfig.normalizedRemainingTimeCurve = CvnAnimationCurveAsset(AnimationCurve::Linear(0, 0, 1, 1));
        });
        Step();
        // Set after the first step, so nothing the manager does while starting can replace the
        // rows. With three names, each round shows all of them and the order is what varies.
        manager->countryFlagsDifficulty = {{"中国", 1}, {"法国", 2}, {"巴西", 3}};
        screen = Make("Phone_Main_GuessPictureMatch_Window");
        ASSERT_TRUE(screen);
        window = screen->GetComponent<ZelMainGuessPictureMatchWindowController>();
        ASSERT_TRUE(window);
        window->Show(std::make_shared<ZelNewWindowProperties>(), false);
    }
    // The game waits for its first round's picture, which the window reports shown.
    void StartRound() {
        manager->StartGame(GuessPictureGameType::CountryFlag);
        // A round does not count down until its picture is reported as shown, so the steps needed
        // are not fixed and the status is awaited instead.
        ASSERT_TRUE(StepUntil([&] { return manager->MatchStatus() == Status::RoundCountDown; }));
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        // A missing text gives an empty string, so positions in the result still match the
        // buttons.
        for (auto* t : window->choiceTexts) texts.push_back(t ? t->GetText() : "");
        return texts;
    }
    // Which buttons show their correct and wrong marks.
    std::pair<std::vector<int>, std::vector<int>> Marks() const {
        std::vector<int> correct, wrong;
        for (int i = 0; i < 3; ++i) {
            // A sign may be missing from the template, so it is tested before its active state is
            // read.
            if (window->choiceCorrectSigns[i] && window->choiceCorrectSigns[i]->IsActiveSelf()) correct.push_back(i);
            if (window->choiceWrongSigns[i] && window->choiceWrongSigns[i]->IsActiveSelf()) wrong.push_back(i);
        }
        return {correct, wrong};
    }
    ZelGuessPictureManager* manager = nullptr;
    GameObject* screen = nullptr;
    ZelMainGuessPictureMatchWindowController* window = nullptr;
};

TEST_F(GuessPictureMatchWindowTest, ARoundShowsTheThreeAnswersAndTheButtonsAnswerOnlyDuringTheCountdown) {
    EXPECT_FALSE(window->quizContentRoot->IsActiveSelf()) << "hidden until a round is built";
    StartRound();
    EXPECT_TRUE(window->quizContentRoot->IsActiveSelf());
    std::vector<std::string> shown = Shown();
    const auto answers = manager->CurrentRound->AllAnswers();
    std::vector<std::string> all(answers.begin(), answers.end());
    // Both lists are sorted because the buttons show the answers in mixed order; only the set of
    // texts has to agree.
    std::sort(shown.begin(), shown.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(shown, all);
    EXPECT_EQ(zel::testing::TextOf(*screen, "#round"), "第1题");
    EXPECT_EQ(zel::testing::TextOf(*screen, "#score"), "0分");
    EXPECT_EQ(zel::testing::TextOf(*screen, "#bannerText"), "猜国旗");
    for (auto* b : window->choiceButtons) EXPECT_TRUE(b->Interactable());

    const int right = window->CorrectButtonIndex();
    // Guards the index before it is used as a button: a negative value means no button shows the
    // correct answer.
    ASSERT_GE(right, 0);
    window->OnChoiceButtonClicked(right);
    EXPECT_EQ(manager->MatchStatus(), Status::CorrectAnswerGiven);
    // The buttons lock in the same call as the answer, so a second click cannot answer the round
    // again.
    for (auto* b : window->choiceButtons) EXPECT_FALSE(b->Interactable());
    EXPECT_EQ(Marks(), (std::pair<std::vector<int>, std::vector<int>>{{right}, {}}));
    // Compared with the manager's own score, because the points may depend on the time left and
    // are not fixed here.
    EXPECT_EQ(zel::testing::TextOf(*screen, "#score"), std::to_string(manager->CurrentScore) + "分");
    // The next round is built afresh: no marks, its own number.
    ASSERT_TRUE(StepUntil([&] { return manager->MatchStatus() == Status::RoundCountDown; }));
    EXPECT_EQ(zel::testing::TextOf(*screen, "#round"), "第2题");
    EXPECT_TRUE(Marks().first.empty());
}

TEST_F(GuessPictureMatchWindowTest, AWrongChoiceMarksTheCorrectButtonAndTheChosenOneATimeOutOnlyTheCorrectOne) {
    StartRound();
    const int right = window->CorrectButtonIndex();
    // Always another button than the right one: 0 gives 1, 1 gives 2, and 2 wraps to 0.
    const int chosen = (right + 1) % 3;
    window->OnChoiceButtonClicked(chosen);
    // One wrong answer ends the game, while a correct one leads to the next round.
    EXPECT_EQ(manager->MatchStatus(), Status::WrongAnswerGivenTransitToEnd);
    // The answer's enumerator has the same number as the button, so the index can be cast.
    EXPECT_EQ(window->currentRoundSelectedAnswer, static_cast<eQuizAnswer>(chosen));
    EXPECT_EQ(Marks(), (std::pair<std::vector<int>, std::vector<int>>{{right}, {chosen}}));

    // Starts a new game during the end transition of the old one; the marks of the lost round must
    // be gone.
    StartRound();
    EXPECT_TRUE(Marks().first.empty() && Marks().second.empty());
    // 660 steps are 11 s: past the 10 s of the round but still within the 2 s end transition, so
    // the time-up status can be seen. No button was chosen, hence no wrong mark.
    Step(11 * 60);
    EXPECT_EQ(manager->MatchStatus(), Status::TimeUpTransitToEnd);
    EXPECT_EQ(Marks(), (std::pair<std::vector<int>, std::vector<int>>{{window->CorrectButtonIndex()}, {}}));
}

TEST_F(GuessPictureMatchWindowTest, TheAnswerOrderChangesBetweenShowingsAndTheCorrectOneIsFoundByItsText) {
    StartRound();
    // Three answers have six orders. If these are equally likely, 30 showings in one and the same
    // order have a chance of (1/6)^29, so more than one order is a dependable check.
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 30; ++i) {
        window->BuildMenu();
        orders.insert(Shown());
        const int right = window->CorrectButtonIndex();
        ASSERT_GE(right, 0);
        // The index has to follow the text after each rebuild; a position remembered from an
        // earlier showing would point to the wrong button.
        EXPECT_EQ(window->choiceTexts[right]->GetText(), manager->CurrentRound->CorrectAnswer);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(MiniGameScreens, TheHintCounterFollowsTheHintsLeftAndAWinFadesInTheNextAndReturnRow) {
    GameObject* screen = Make("Phone_JigsawPuzzle_Puzzle_Panel");
    ASSERT_TRUE(screen);
    auto* panel = screen->GetComponent<ZelJigsawPuzzlePuzzlePanelController>();
    ASSERT_TRUE(panel);
    panel->Show(nullptr, false);
    // The pictures are indexed by the number of hints left, so entries 0 and 2 must exist for the
    // checks below.
    ASSERT_GE(panel->hintCountImageSprites.size(), 4u);
    EXPECT_FALSE(panel->winButtonsRow->IsActiveSelf());
    ui::Image* counter = panel->hintCountImage;

    Signals::Get<MiniGameJigsawPuzzleHintCountChangedSignal>().Dispatch(-1);
    EXPECT_FALSE(counter->GetGameObject().IsActiveSelf()) << "no limit: no counter";
    Signals::Get<MiniGameJigsawPuzzleHintCountChangedSignal>().Dispatch(0);
    EXPECT_TRUE(counter->GetGameObject().IsActiveSelf());
    EXPECT_EQ(counter->GetSprite(), panel->hintCountImageSprites[0]);
    EXPECT_EQ(zel::testing::TextOf(*screen, "#hintCountText"), "0");
    Signals::Get<MiniGameJigsawPuzzleHintCountChangedSignal>().Dispatch(2);
    EXPECT_EQ(counter->GetSprite(), panel->hintCountImageSprites[2]);
    // The number of pictures is one past the last valid index; with four pictures, four hints have
    // none.
    Signals::Get<MiniGameJigsawPuzzleHintCountChangedSignal>().Dispatch(static_cast<int>(panel->hintCountImageSprites.size()));
    EXPECT_EQ(counter->GetSprite(), panel->hintCountImageSprites[2]) << "more hints than pictures leave the counter as it is";

    ZelWonderPlaceData place;
    place.itemID = "GreatWall";
    // The win signal alone changes the panel; no puzzle or manager exists in this test.
    Signals::Get<MiniGameJigsawPuzzleGameWinSignal>().Dispatch(place);
    EXPECT_FALSE(panel->quitButton->Interactable());
    EXPECT_FALSE(panel->hintButton->Interactable());
    auto* group = panel->winButtonsRow->GetComponent<ui::CanvasGroup>();
    ASSERT_TRUE(group);
    // The row is active from the first moment but almost transparent, because the fade works on
    // its alpha and not on its active state.
    EXPECT_TRUE(panel->winButtonsRow->IsActiveSelf());
    EXPECT_LT(group->alpha, 0.05f);
    Step(24);  // 0.4 s
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 0.8f);
    // 54 steps after the win, or 0.9 s, the fade is over and the alpha must be exactly full.
    Step(30);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

}  // namespace
