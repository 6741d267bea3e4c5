/*
 * Tests a full-screen turntable window opened for one place by different requesters. The fixture
 * builds the window and fills in the place, and Open shows it for a given requester. From there
 * the tests read the top bar, send subtitle lines and a narration status change as the audio side
 * would, and tap the read and exit buttons while listening for the signals these may send. Time
 * moves only through Step, so effects checked without a step in between must be immediate.
 */
#include "knowledge/ZelMainKnowledgeFullScreenTurnTableWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ZelPlaceData.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "audio/ZelSoundManager.h"
#include "audio/ZelVocalTextDisplayManager.h"
#include "frame/ZelSignals.h"
#include "knowledge/tests/KnowledgeWindowTestSupport.h"

using namespace zel;
using namespace zel::engine;
using Window = ZelMainKnowledgeFullScreenTurnTableWindowController;
using Requester = Window::eFullScreenTurnTableRequester;
using DisplayUiType = ZelVocalTextDisplayManagerTypes::DisplayUiType;

namespace {

class FullScreenTurnTableTest : public zel::testing::FullScreenWindowTest {
protected:
    void SetUp() override {
        zel::testing::FullScreenWindowTest::SetUp();
        window = Build<Window>("Phone_Main_KnowledgeTurnTableFull_Window");
        ASSERT_TRUE(window);
        wall.itemID = "GreatWall";
        wall.NameCN = "长城";
        wall.nameEN = "The Great Wall";
        wall.TurnTableModelName = "GreatWall";
    }
    void Open(Requester requester) {
        window->Show(std::make_shared<ZelMainKnowledgeFullScreenTurnTableWindowProperties>(wall, true, requester, nullptr), false);
        Step();
    }
    Window* window = nullptr;
    ZelWonderPlaceData wall;
};

TEST_F(FullScreenTurnTableTest, TheBarNamesThePlaceAndTheExitFaceNamesWhereItLeadsBack) {
    struct Case {
        Requester requester;
        bool minimise;
    };
    // The same window is shown three times in a row. The minimise case comes first, so the later
    // ones also prove that the exit face is set anew on every opening.
    for (const Case& c : {Case{Requester::MiniWindow, true}, Case{Requester::ModelItemWindow, false}, Case{Requester::QuittedArScene, false}}) {
        Open(c.requester);
        EXPECT_EQ(window->titleTextCn->GetText(), "长城");
        EXPECT_EQ(window->titleTextEn->GetText(), "The Great Wall");
        auto* face = zel::testing::PartComponent<ui::Image>(*screen, "SafeArea/TopBar/Exit/Icon");
        // Both sprites must exist, or the comparison below could pass with null on either side.
        ASSERT_TRUE(face && window->minimizeSprite && window->closeSprite);
        EXPECT_EQ(face->GetSprite(), c.minimise ? window->minimizeSprite : window->closeSprite) << static_cast<int>(c.requester);
        // AR is not offered where the device has none.
        EXPECT_FALSE(window->enterARButton->GetGameObject().IsActiveSelf());
    }
}

TEST_F(FullScreenTurnTableTest, CaptionsFollowOnlyTheTurntablesLinesAndReadingClearsThemAtOnce) {
    Open(Requester::ModelItemWindow);
    ZelVocalTextDisplayManagerTypes::NextLineData line;
    // A line meant for another display type comes first, while the caption is still empty, so any
    // text appearing would have to come from it.
    line.type = DisplayUiType::KnowledgePlace2dFullScreen;
    line.nextLine = "别的窗口的句子。";
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().Dispatch(line);
    EXPECT_EQ(window->commentaryText->GetText(), "");
    line.type = DisplayUiType::KnowledgeTurnTableFullScreen;
    line.nextLine = "长城是世界上最长的城墙。";
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().Dispatch(line);
    // A little over one second, enough for the caption to finish fading in.
    Step(70);
    EXPECT_EQ(window->commentaryText->GetText(), "长城是世界上最长的城墙。");
    EXPECT_NEAR(window->commentaryText->FadeAlpha(), 1.0f, 0.01f);

    std::vector<bool> toggles;
    ScopedConnection c = Signals::Get<KnowledgePlaceToggleReadDescriptionSignal>().AddListener([&](ZelPlaceData&, bool chinese) { toggles.push_back(chinese); });
    zel::testing::Tap(headless->Get(), *screen, "SafeArea/TopBar/Buttons/Read");
    // True stands for Chinese, and a single tap must send exactly one request.
    EXPECT_EQ(toggles, std::vector<bool>{true});
    // Read without a step after the tap, so the caption must vanish at once and not fade out. The
    // check is on its alpha, not on its text.
    EXPECT_EQ(window->commentaryText->FadeAlpha(), 0.0f);
}

TEST_F(FullScreenTurnTableTest, ANarrationStatusChangeEndsTheSubtitleChainsOfTheOneBefore) {
    Open(Requester::MiniWindow);
    // Stands in for a subtitle chain: a delayed call tied to the window, due after half a second,
    // or 30 steps.
    bool oldChainRan = false;
    (void)DelayedExecute(*window, 0.5f, [&] { oldChainRan = true; });
    window->OnSoundManagerSpeechPlayStatusChanged(ePlayVocalStatus::PlayingDescCN, ePlayVocalStatus::Stopped);
    // One second is twice the delay, so the call would have run by now if the status change had
    // not cancelled it.
    Step(60);
    EXPECT_FALSE(oldChainRan);
}

TEST_F(FullScreenTurnTableTest, ExitDoesNothingWhileNoModelIsShown) {
    Open(Requester::ModelItemWindow);
    int exits = 0;
    // Counts exit requests whatever their arguments, so the tap must send none at all.
    ScopedConnection c = Signals::Get<ExitFullScreenTurnTableSignal>().AddListener([&](Requester, GameObject*) { ++exits; });
    zel::testing::Tap(headless->Get(), *screen, "SafeArea/TopBar/Exit");
    EXPECT_EQ(exits, 0);
}

}  // namespace
