// The globe scene's event bridge (share results, a narration pack not downloaded) and the panel
// dimming behind pop-up windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/HeadlessEngine.h"
#include "engine/ui/Canvas.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/screens/ZelMainUIOldEventDispatcher.h"
#include "ui/screens/ZelPanelDimManager.h"

using namespace zel;
using namespace zel::engine;

namespace {

using Purpose = ZelSocialMediaManagerTypes::eWechatSharePurpose;

// Collects what the bridge sends out, so a test can act on an event and then compare the result.
// The vectors keep order and repeats, so a signal sent twice shows up as two entries instead of
// passing unnoticed.
struct Heard {
    std::vector<std::string> toasts;
    std::vector<bool> helpAnswers;
    std::vector<ZelOverlayMessageWindowProperties> dialogs;
    int downloadWindows = 0;
    void Toast(const std::string& t) { toasts.push_back(t); }
    void Help(bool ok) { helpAnswers.push_back(ok); }
    // The properties arrive by reference and are stored as a copy, which lets a test read the
    // dialog and press its button after the dispatch has returned.
    void Dialog(ZelOverlayMessageWindowProperties& p) { dialogs.push_back(p); }
    void Download() { ++downloadWindows; }
};

class EventBridgeTest : public zel::engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The services hold only the addresses of the fixture's two share events, and they are the
        // one link between those events and the bridge, so they are filled in before
        // RegisterEvents.
        engine::Services::Change<ZelMainUIServices>([this](ZelMainUIServices& s) {
            s.shareSucceededEvent = &succeeded;
            s.shareFailedEvent = &failed;
        });
        bridge = Create("MainUIController")->AddComponent<ZelMainUIOldEventDispatcher>();
        bridge->RegisterEvents();
        Signals::Get<ShowToastMessagePanelSignal>().AddListener(&heard, &Heard::Toast);
        Signals::Get<ChallengeQuizAskForHelpShareResponse>().AddListener(&heard, &Heard::Help);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&heard, &Heard::Dialog);
        Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().AddListener(&heard, &Heard::Download);
    }
    void TearDown() override {
        // The bridge unregisters while the services and the engine objects still exist. The events
        // are members of the fixture, so they outlive this call.
        bridge->UnregisterEvents();
        engine::Services::Clear();
        EngineTest::TearDown();
    }
    OnWechatShareSuccessed succeeded;
    OnWechatShareFailed failed;
    ZelMainUIOldEventDispatcher* bridge = nullptr;
    Heard heard;
};

TEST_F(EventBridgeTest, ShareResultsBecomeToastsAndAnswerAQuizCallForHelp) {
    const struct {
        bool success;
        int purpose;
        const char* toast;
        int helpAnswers;
    } rows[] = {
        {true, 1, "求助成功", 1},  // a challenge's call for help
        {false, 1, "求助失败", 1},
        {true, 0, "分享成功", 0},  // just sharing
        {false, 2, "分享失败", 0},  // the weekly share task
    };
    for (const auto& row : rows) {
        // Clears the records of the previous row. The object keeps its address, so the listeners
        // added in SetUp go on working.
        heard = {};
        if (row.success)
            succeeded.Invoke(static_cast<Purpose>(row.purpose));
        else
            failed.Invoke(static_cast<Purpose>(row.purpose));
        EXPECT_EQ(heard.toasts, std::vector<std::string>{row.toast});
        // The size is asserted because the next line reads element 0. For purpose 1 the single
        // answer must equal the row's success flag; for 0 and 2 there must be none.
        ASSERT_EQ(static_cast<int>(heard.helpAnswers.size()), row.helpAnswers) << row.toast;
        if (row.helpAnswers) { EXPECT_EQ(heard.helpAnswers[0], row.success); }
    }
}

TEST_F(EventBridgeTest, ANarrationPackNotDownloadedOffersTheDownloadWindow) {
    bridge->OnNoRemoteAudioAssetFound("恐龙讲解包");
    ASSERT_EQ(heard.dialogs.size(), 1u);
    const auto& dialog = heard.dialogs[0];
    EXPECT_EQ(dialog.message, "需要下载恐龙讲解包才可以播放");
    EXPECT_EQ(dialog.style, ZelOverlayMessageWindowProperties::OneButton);
    EXPECT_EQ(dialog.leftButtonText, "查看");
    EXPECT_TRUE(dialog.bLeftCloseSelfThenOpen) << "the download window takes the dialog's place";
    ASSERT_TRUE(dialog.leftButtonAction);
    // Runs the stored action as a press of the left button would, and the signal it sends moves
    // the counter from 0 to 1.
    dialog.leftButtonAction();
    EXPECT_EQ(heard.downloadWindows, 1);
}

TEST_F(EventBridgeTest, APanelDimsWhileThePopupBackgroundIsShown) {
    GameObject* panel = Create("Panel");
    // The canvas group is added ahead of the dim manager, whose cg must point to it before the
    // alpha can be checked.
    panel->AddComponent<ui::CanvasGroup>();
    auto* dim = panel->AddComponentWith<ZelPanelDimManager>([](ZelPanelDimManager& d) { d.darkenCGAlpha = 0.4f; });
    ASSERT_TRUE(dim->cg);
    Signals::Get<WindowDarkenBGVisibilityChangedSignal>().Dispatch(true);
    EXPECT_FLOAT_EQ(dim->cg->alpha, 0.4f);
    // Hiding the background must bring the alpha from 0.4 back to 1.0, not just leave it
    // unchanged.
    Signals::Get<WindowDarkenBGVisibilityChangedSignal>().Dispatch(false);
    EXPECT_FLOAT_EQ(dim->cg->alpha, 1.0f);
}

}  // namespace
