// The app's own screens drawn off-screen at 1280 x 720 (a wide window plays a pad): the title
// scene and the globe scene's start. With ZEL_SCREENSHOT_DIR set, each picture is also written there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AppFixture.h"
#include "app/ZelAppScenes.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIDrawData.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelGameManagerBase.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSignals.h"
#include "ui/frame/UIFrame.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/widgets/ZelProgressBarWithBoat.h"

using namespace zel;
using namespace zel::engine;

namespace {

class AppScreens : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        std::string error;
        StartApp([&] { host = RenderHost::Create({false, kWidth, kHeight, "test"}, &error); });
        ASSERT_TRUE(host) << error;
    }
    void TearDown() override {
        host.reset();
        StopApp();
    }
    void Draw(const char* name) {
        host->Render();
        frame = host->CaptureFrame();
        ASSERT_TRUE(frame);
        if (const char* out = std::getenv("ZEL_SCREENSHOT_DIR"))
            WritePng(std::filesystem::path(out) / name, kWidth, kHeight, frame->Rgba());
    }
    int Light(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return frame->Rgba()[i] + frame->Rgba()[i + 1] + frame->Rgba()[i + 2];
    }
    bool Bluish(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return frame->Rgba()[i + 2] > frame->Rgba()[i] + 40;
    }

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    std::shared_ptr<RenderHost> host;
    std::shared_ptr<Texture> frame;
};

TEST_F(AppScreens, TheTitleShowsItsNameOverTheSkyAndTheBoatSailsWithTheLoad) {
    engine->Scenes().LoadSceneImmediate(app::TitleSceneName(), LoadSceneMode::Single);
    engine->StepFrames(3, 1.0f / 60.0f);
    GameObject* title = engine->FindByName("TitleUI");
    ASSERT_TRUE(title);
    ASSERT_TRUE(title->GetComponent<ui::Canvas>());
    ui::UISystem* system = ui::UISystem::Find();
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->BuildDrawData().batches.empty());
    Draw("title.png");
    EXPECT_TRUE(Bluish(20, 20)) << "the sky behind the title";
    // White glyphs of the name across the middle.
    int glyphs = 0;
    for (int y = kHeight / 2 + 60; y < kHeight / 2 + 130; ++y)
        for (int x = kWidth / 2 - 200; x < kWidth / 2 + 200; ++x)
            if (Light(x, y) > 720) ++glyphs;
    EXPECT_GT(glyphs, 500);

    // The device's bar (a wide window plays a pad; the phone's root is switched off) at a third of
    // the way: the boat's red hull sits over the bar there. The globe scene's load here ends
    // within a frame, so the bar is set.
    ZelProgressBarWithBoat* bar = nullptr;
    for (ZelProgressBarWithBoat* b : engine->FindAll<ZelProgressBarWithBoat>())
        if (b->GetGameObject().IsActiveInHierarchy()) bar = b;
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->boatShown);
    bar->SetProgress(1.0f / 3.0f, false);
    engine->StepFrames(1, 1.0f / 60.0f);
    Draw("title-loading.png");
    const ui::Rect track = bar->GetGameObject().GetComponent<ui::RectTransform>()->GetScreenRect();
    const auto hull = [&](float x) {
        int red = 0;
        for (int y = static_cast<int>(track.yMax()); y < static_cast<int>(track.yMax() + track.height); ++y) {
            const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<int>(x)) * 4;
            if (frame->Rgba()[i] > 200 && frame->Rgba()[i + 2] < 150) ++red;
        }
        return red;
    };
    EXPECT_GT(hull(track.xMin() + track.width / 3), 3) << "the hull a third along the bar";
    EXPECT_EQ(hull(track.xMin() + 2), 0) << "no longer at the start";
}

TEST_F(AppScreens, TheGlobeSceneStartsBehindTheMaskAndAsksAFirstUserForThePrivacyConsent) {
    // A first start: StartApp again without the stored consent.
    host.reset();
    StopApp();
    privacySigned = false;
    SetUp();
    ASSERT_TRUE(StartGlobeScene());
    Draw("globe-start-mask.png");
    EXPECT_LT(Light(kWidth / 2, kHeight / 2), 60) << "black at the start";

    engine->StepFrames(45, 1.0f / 60.0f);
    Draw("globe-start.png");
    // The consent's light panel over the middle, the globe's dark sky beside it.
    EXPECT_GT(Light(kWidth / 2, kHeight / 2), 600);
    EXPECT_LT(Light(20, 20), 200);
    auto* ui = engine->FindFirst<ZelMainUIController>();
    ASSERT_TRUE(ui && ui->RootFrame() && ui->RootFrame()->CurrentWindow());
    EXPECT_EQ(ui->RootFrame()->CurrentWindow()->ScreenId(), "Pad_Common_OverlayScrollMessage_Window") << "a wide window plays a pad";
}

TEST_F(AppScreens, TheExitLoadingWindowOfASideSceneTakesTheAppBackToTheGlobe) {
    auto inProgress = [this](const char* scene) {
        auto* manager = engine->FindFirst<ZelGameManagerBase>(true);
        return engine->Scenes().ActiveScene() && engine->Scenes().ActiveScene()->Name() == scene && manager &&
               manager->gameState() == eZelGameState::InProgress;
    };
    ASSERT_TRUE(StartGlobeScene());
    ZelGameInstance::Instance->LoadSceneSingle("JigsawPuzzle");
    ASSERT_TRUE(RunUntil([&] { return inProgress("JigsawPuzzle"); }, 1200));
    engine->StepFrames(30, 1.0f / 60.0f);

    Signals::Get<NavigateToWindowSignal>().Dispatch("Common_ExitOffSceneLoading_Window");
    engine->StepFrames(1, 1.0f / 60.0f);
    Draw("exit-loading.png");
    EXPECT_TRUE(Bluish(20, kHeight - 20)) << "the sky of the loading window";
    EXPECT_TRUE(RunUntil([&] { return inProgress("MAIN"); }, 1200)) << "back on the globe";
}

}  // namespace
