// Every button clicks: the templates' buttons carry the click-sound component, so a
// tap on the home bar's settings button is heard in the output even with music and voice off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/tests/AppFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/ZelPreferenceManager.h"
#include "ui/frame/UIFrame.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/widgets/ZelClickSoundComponents.h"

namespace zel {
namespace {

class AppClickSound : public testing::AppFixture {
protected:
    void TearDown() override {
        StopApp();
        audio.reset();
    }
    // The loudest sample the output consumed since the last call.
    float PeakSinceLast() {
        audio->CatchUp();
        const auto& kept = audio->Null()->Kept();
        float peak = 0.0f;
        for (float s : kept) peak = std::max(peak, std::fabs(s));
        audio->Null()->ClearKept(audio->PresentFrame());
        return peak;
    }
    void Frames(int n) { engine->StepFrames(n, 1.0f / 60.0f); }

    std::unique_ptr<engine::AudioSystem> audio;
};

TEST_F(AppClickSound, TappingTheSettingsButtonWithMusicAndVoiceOffIsHeard) {
    StartApp([&] {
        engine::AudioSystemConfig config;
        config.keepFrames = true;
        audio = std::make_unique<engine::AudioSystem>(config);
        // Music and voice off, effects at their default: only the click can sound.
        ZelPreferenceManager::SetBgmVolume(0.0f);
        ZelPreferenceManager::SetVocalVolume(0.0f);
    });
    ASSERT_TRUE(StartGlobeScene());
    Frames(30);
    UIFrame* frame = nullptr;
    for (UIFrame* f : engine::Engine::Get().FindAll<UIFrame>(true))
        if (f->IsScreenRegistered("Phone_Main_Settings_Window")) frame = f;
    ASSERT_TRUE(frame);
    // The start's prompts are answered and what they played has ended.
    frame->CloseAllWindows(false);
    Frames(180);
    frame->CloseAllWindows(false);
    Frames(120);
    ZelMainHomeTopBarPanelController* bar = nullptr;
    for (auto* c : engine::Engine::Get().FindAll<ZelMainHomeTopBarPanelController>(false)) bar = c;
    ASSERT_TRUE(bar && bar->settingButton);
    EXPECT_TRUE(bar->settingButton->GetGameObject().GetComponent<ZelButtonClickSoundComponent>()) << "the button's template gives it";
    EXPECT_EQ(PeakSinceLast(), 0.0f) << "nothing sounds before the tap";

    // One finger down and up over the button.
    const engine::Vec2 at = bar->settingButton->GetGameObject().GetComponent<engine::ui::RectTransform>()->GetScreenRect().Center();
    for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
        engine::FrameInput in;
        in.touches.push_back({0, at, {0, 0}, phase, 1});
        engine::Input::Inject(in);
        Frames(1);
    }
    Frames(20);
    EXPECT_TRUE(frame->IsWindowOpen("Phone_Main_Settings_Window")) << "the tap reached the button";
    EXPECT_GT(PeakSinceLast(), 0.01f) << "the click is heard";
}

}  // namespace
}  // namespace zel
