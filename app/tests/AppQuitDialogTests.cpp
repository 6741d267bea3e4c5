// The back key in the globe scene: the quit dialog over the globe, its buttons pressed by
// scripted taps as a user's finger would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppFixture.h"
#include "app/ZelAppScenes.h"
#include "app/ZelInputScript.h"
#include "engine/assets/Texture.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/core/Signal.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSignals.h"
#include "ui/frame/UIFrame.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/screens/ZelUIController.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/screens/ZelMainSettingsWindowController.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "frame/ZelSignals.h"
#include "ui/screens/ZelMainUIWindowScheduler.h"

using namespace zel;
using namespace zel::engine;

namespace {

class AppQuitDialog : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        std::string error;
        StartApp([&] { host = RenderHost::Create({false, kWidth, kHeight, "test"}, &error); });
        ASSERT_TRUE(host) << error;
        ASSERT_TRUE(StartGlobeScene());
        ASSERT_TRUE(GlobeSceneStarted());
        // No prompts of the window scheduler here (the sample has packs to download); whatever the
        // scene opened at its start (prompts, notices) goes first.
        if (auto* scheduler = engine->FindFirst<ZelMainUIWindowScheduler>(true)) Objects::Destroy(scheduler);
        engine->StepFrames(30, 1.0f / 60.0f);
        Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
        engine->StepFrames(40, 1.0f / 60.0f);
    }
    void TearDown() override {
        host.reset();
        StopApp();
    }
    ZelOverlayMessageWindowController* Dialog() const { return Engine::Get().FindFirst<ZelOverlayMessageWindowController>(true); }
    bool DialogOpen() const { return Dialog() && Dialog()->IsVisible(); }

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    std::shared_ptr<RenderHost> host;
};

TEST_F(AppQuitDialog, TheBackKeyShowsTheQuitDialogAndItsButtonsWork) {
    ASSERT_TRUE(Dialog()) << "the globe scene's frame holds the message dialog";
    EXPECT_FALSE(DialogOpen());

    Play(R"({"frame": 0, "key": "Escape"})");
    ASSERT_TRUE(DialogOpen());
    ZelOverlayMessageWindowController& dialog = *Dialog();
    EXPECT_EQ(dialog.titleText->GetText(), "退出");
    EXPECT_EQ(dialog.messageText->GetText(), "确定要退出寰宇奇旅吗？");
    ASSERT_TRUE(dialog.rows.criticalButton && dialog.rows.cancelOperationButton);
    EXPECT_TRUE(dialog.rows.criticalCancelButtonsRow->IsActiveInHierarchy());
    EXPECT_FALSE(dialog.rows.normalButtonsRow->IsActiveSelf());
    EXPECT_EQ(dialog.rows.criticalButtonText->GetText(), "确定退出");
    EXPECT_EQ(dialog.rows.cancelOperationButtonText->GetText(), "取消");

    host->Render();
    auto picture = host->CaptureFrame();
    ASSERT_TRUE(picture);
    if (const char* out = std::getenv("ZEL_SCREENSHOT_DIR"))
        WritePng(std::filesystem::path(out) / "quit-dialog-over-globe.png", kWidth, kHeight, picture->Rgba());

    // Cancel closes the dialog and leaves the app running.
    Play(TapOn(*dialog.rows.cancelOperationButton, 0));
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(Application::IsQuitRequested());

    // Asked again, the critical button quits.
    Play(R"({"frame": 0, "key": "Escape"})");
    ASSERT_TRUE(DialogOpen());
    Play(TapOn(*dialog.rows.criticalButton, 0));
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(Application::IsQuitRequested());
}

// 新手教程 in the settings opens the tutorial over the settings window; its button closes it back
// to the settings, and the back key's quit dialog comes over whatever is open: a finger reaches
// each of them where it is drawn.
TEST_F(AppQuitDialog, TheTutorialAndTheQuitDialogComeOverTheSettingsWindow) {
    auto* bar = Engine::Get().FindFirst<ZelMainHomeTopBarPanelController>(true);
    ASSERT_TRUE(bar && bar->settingButton);
    Play(TapOn(*bar->settingButton, 0));
    auto* settings = Engine::Get().FindFirst<ZelMainSettingsWindowController>(true);
    ASSERT_TRUE(settings && settings->IsVisible());
    Play(TapOn(*settings->tabSelectButtons[2], 0));
    ASSERT_EQ(settings->CurrentPage(), 2);
    Play(TapOn(*settings->HP_ShowTutorialButton, 0));
    auto* tutorial = Engine::Get().FindFirst<ZelTutorialWindowController>(true);
    ASSERT_TRUE(tutorial && tutorial->IsVisible()) << "the tutorial opens at once";
    host->Render();
    if (auto picture = host->CaptureFrame(); picture && std::getenv("ZEL_SCREENSHOT_DIR"))
        WritePng(std::filesystem::path(std::getenv("ZEL_SCREENSHOT_DIR")) / "tutorial-over-settings.png", kWidth, kHeight, picture->Rgba());

    // The back key over the tutorial: the quit dialog on top; cancelling returns to the tutorial.
    Play(R"({"frame": 0, "key": "Escape"})");
    ASSERT_TRUE(DialogOpen());
    Play(TapOn(*Dialog()->rows.cancelOperationButton, 0));
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(tutorial->IsVisible());

    // "我知道了" is tapped where the tutorial draws it: back to the settings.
    Play(TapOn(*tutorial->confirmButton, 0));
    EXPECT_FALSE(tutorial->IsVisible());
    EXPECT_TRUE(settings->IsVisible());
    Play(R"({"frame": 0, "key": "Escape"})");
    ASSERT_TRUE(DialogOpen()) << "the back key still asks to quit";
    Play(TapOn(*Dialog()->rows.cancelOperationButton, 0));
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(settings->IsVisible());
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(AppQuitDialog, ALongTextOpensInTheScrollingDialogOverTheGlobe) {
    std::string text;
    for (int i = 1; i <= 12; ++i)
        text += std::to_string(i) + ". 这是示例用户协议的第" + std::to_string(i) + "条：请家长陪同孩子一起阅读，合理安排使用时间。\n";
    ZelOverlayScrollMessageWindowController::Builder()
        .SetTitle("用户协议")
        .SetMessage(text)
        .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons_Ok_Cancel)
        .SetLeftButtonText("同意")
        .SetRightButtonText("不同意")
        .DispatchSignal();
    engine->StepFrames(30, 1.0f / 60.0f);
    auto* dialog = Engine::Get().FindFirst<ZelOverlayScrollMessageWindowController>(true);
    ASSERT_TRUE(dialog && dialog->IsVisible());
    EXPECT_TRUE(dialog->rows.okCancelButtonsRow->IsActiveInHierarchy());
    host->Render();
    auto picture = host->CaptureFrame();
    ASSERT_TRUE(picture);
    if (const char* out = std::getenv("ZEL_SCREENSHOT_DIR"))
        WritePng(std::filesystem::path(out) / "scroll-dialog-over-globe.png", kWidth, kHeight, picture->Rgba());
    Play(TapOn(*dialog->rows.okButton, 0));
    EXPECT_FALSE(dialog->IsVisible());
}

}  // namespace
