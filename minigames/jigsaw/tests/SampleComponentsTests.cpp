/*
 * Steps a headless engine by hand to check the jigsaw's puzzle chooser and message dialog. The
 * fields under test are set in a setup callback before the first Step, because that Step is where
 * the chooser finds its controller and the dialog begins its messages. Line breaking is static and
 * is tested without an engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/testing/HeadlessEngine.h"
#include "minigames/jigsaw/ChoosePuzzleFromList.h"
#include "minigames/jigsaw/GameController.h"
#include "minigames/jigsaw/SimpleDialog.h"

namespace {

using namespace Tessellor;

class SampleComponentsTest : public zel::engine::testing::EngineTest {};

TEST_F(SampleComponentsTest, ChoosingAPuzzleOutsideTheListStopsTheGame) {
    zel::engine::GameObject* o = Create("Chooser");
    auto* game = o->AddComponent<GameController>();
    // The test adds no puzzles, so index 2 is outside the list; the chooser must also find the
    // controller by itself.
    auto* chooser = o->AddComponentWith<ChoosePuzzleFromList>([](ChoosePuzzleFromList& c) { c.activePuzzle = 2; });
    Step();
    EXPECT_EQ(chooser->gameController.Get(), game);
    EXPECT_FALSE(game->IsEnabled());
}

TEST(SimpleDialogTest, LinesBreakAtMarksAndAtTheLimit) {
    // The limit counts characters, not bytes, and starts afresh after a mark; a limit of 0 turns
    // it off.
    EXPECT_EQ(SimpleDialog::BreakLines("一二三四五<br>六七", 3), "一二三\n四五\n六七");
    EXPECT_EQ(SimpleDialog::BreakLines("abcdef", 0), "abcdef");
}

TEST_F(SampleComponentsTest, MessagesFollowTheirDelaysAndTheDialogUnpausesWhenSkipped) {
    zel::engine::GameObject* window = Create("Window");
    auto* dialog = Create("Dialog")->AddComponentWith<SimpleDialog>([&](SimpleDialog& d) {
        d.messageWindow = window;
        d.messages = {{"第一句", 0.5f, 0, false}, {"第二句", 0.5f, 0, true}};
    });
    Step();
    EXPECT_EQ(dialog->currentMessage, 1);
    EXPECT_TRUE(window->IsActiveSelf());
    Step(40);
    EXPECT_EQ(dialog->currentMessage, 2);
    Step(40);
    EXPECT_FALSE(window->IsActiveSelf()) << "after the last message the dialog closes";

    auto* paused = Create("Paused")->AddComponentWith<SimpleDialog>([&](SimpleDialog& d) {
        d.pauseGame = true;
        d.messages = {{"暂停", 0.1f, 0, false}};
    });
    Step();
    EXPECT_EQ(zel::engine::Time::TimeScale(), 0.0f);
    Step(20);
    // Paused by the dialog: no message comes by itself.
    EXPECT_EQ(paused->currentMessage, 1);
    // With the time scale at 0 the 0.1 delay cannot run out, so skipping has to restore the scale
    // itself.
    paused->SkipDialog();
    EXPECT_EQ(zel::engine::Time::TimeScale(), 1.0f);
}

}  // namespace
