#pragma once
// The app on its sample content in a test: the sample settings with the web service on this
// machine, an engine on a data folder of its own, and the app's scenes registered. The engine
// plays the device as zelglobe does: the desktop native side answers a pad for a screen wider
// than tall and a phone otherwise.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/ZelAppScenes.h"
#include "app/ZelDesktopDevice.h"
#include "app/ZelInputScript.h"
#include "app/ZelTransferWait.h"
#include "engine/assets/AssetDelivery.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/platform/NativeBridge.h"
#include "content/ZelAddressableManager.h"
#include "engine/testing/FreePort.h"
#include "engine/testing/Waiting.h"
#include "engine/ui/RectTransform.h"
#include "engine/testing/TempFolder.h"
#include "frame/ZelMainSceneGameManager.h"
#include "sdk/webservice/CvnWSCore.h"

namespace zel::testing {

class AppFixture : public ::testing::Test {
protected:
    // Makes the engine; `beforeScenes` runs between the engine and the scene registration (a
    // renderer made there is in place when the scenes are built).
    void StartApp(const std::function<void()>& beforeScenes = {}) {
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
        std::string error;
        auto settings = engine::Settings::FromFile(content / "settings.sample.json", &error);
        ASSERT_TRUE(settings) << error;
        // The sample names a web service on the internet; tests never leave this machine.
        settings->Set("server", "http://127.0.0.1:" + std::to_string(engine::testing::FreePort()));
        engine::Settings::SetCurrent(*settings);
        engine::EngineConfig config;
        config.persistPreferences = false;
        config.packagedPath = content;
        config.resourcesPath = content / "Resources";
        config.dataPath = dataFolder.Path();
        engine = std::make_unique<engine::Engine>(config);
        device = std::make_unique<engine::ScopedNativeSide>(
            std::make_shared<engine::DesktopNativeSide>(app::DesktopDeviceSettings(*settings, *engine, config.dataPath)));
        // A user who has accepted the privacy agreement: its dialog would cover the globe.
        if (privacySigned) engine::PlayerPrefs::SetInt("HasSignedPrivacy", 1);
        if (beforeScenes) beforeScenes();
        ASSERT_TRUE(app::RegisterAppScenes(*engine, content, &error)) << error;
        engine::Log::SetEchoEnabled(false);
    }
    // Steps frames of 1/60 s until `done` (at most maxFrames); answers `done`.
    // Steps frames until `done`; like zelglobe's counted frames, each waits first for the pack
    // transfers under way (real time, which simulated frames outrun), twenty seconds in all.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        app::ZelTransferWait transfers(std::chrono::seconds(20));
        const auto running = [] { return static_cast<int>(engine::AssetDelivery::Get().RunningTransfers()); };
        for (int i = 0; i < maxFrames && !done(); ++i) {
            transfers.BeforeFrame(running);
            engine->StepFrames(1, 1.0f / 60.0f);
        }
        return done();
    }
    // Fetches the sample content host's packs as the download window does, so the pictures and
    // narration of every item are here and no download prompt comes up; true once nothing is pending.
    bool DownloadContentPacks() {
        ZelAddressableManager* assets = ZelAddressableManager::Instance;
        if (!assets) return false;
        // The host is a folder read on a worker thread: frames go on until its answers are in.
        if (!engine::testing::StepUntil(*engine, [&] { return !assets->IsCheckingDownloadSize(); })) return false;
        assets->DownloadAllRemoteAssets();
        return engine::testing::StepUntil(*engine, [&] { return !assets->IsDownloading() && assets->GetTotalPendingRemoteAssetsSize() <= 0; });
    }
    // Loads the title scene and steps until the globe scene it loads is in progress (at most 20 s).
    bool StartGlobeScene() {
        engine->Scenes().LoadSceneImmediate(app::TitleSceneName(), engine::LoadSceneMode::Single);
        return RunUntil(&GlobeSceneStarted, 1200);
    }
    // Runs a script of input steps (frames counted from now) and some frames after it.
    void Play(const std::string& steps, int after = 30) {
        std::string error;
        auto script = app::ZelInputScript::Parse(R"({"steps": [)" + steps + "]}", &error);
        ASSERT_TRUE(script) << error;
        for (long long f = 0; f <= script->LastFrame() + after; ++f) {
            script->Apply(f);
            engine->StepFrames(1, 1.0f / 60.0f);
        }
    }
    // A script step that taps the middle of a control where it is drawn.
    static std::string TapOn(const engine::Component& control, int frame) {
        const engine::Vec2 p = control.GetGameObject().GetComponent<engine::ui::RectTransform>()->GetScreenRect().Center();
        return R"({"frame": )" + std::to_string(frame) + R"(, "tap": [)" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]}";
    }
    static bool GlobeSceneStarted() {
        return ZelMainSceneGameManager::Instance && ZelMainSceneGameManager::Instance->gameState() == eZelGameState::InProgress;
    }
    void StopApp() {
        Corvana::WebService::CvnWSCore::Shutdown();
        engine.reset();
        device.reset();
        engine::Log::SetEchoEnabled(true);
        engine::Signals::RemoveAllListeners();
    }

    std::filesystem::path content = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
    engine::testing::TempFolder dataFolder{"zel-app"};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::ScopedNativeSide> device;
    // Set before StartApp for a first start, with the privacy dialog.
    bool privacySigned = true;
};

}  // namespace zel::testing
