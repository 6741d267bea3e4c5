#pragma once
// The app on the sample content at its home screen, for the benchmarks that measure what a user
// sees: the privacy consent given, the start's prompts closed, the home bars over the globe.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ZelAppScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderHost.h"
#include "frame/ZelMainSceneGameManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelEarthInteraction.h"
#include "sdk/webservice/CvnWSCore.h"
#include "ui/frame/UIFrame.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"

namespace zel::bench {

using namespace zel::engine;

constexpr float kStep = 1.0f / 60.0f;

// The app at its home screen, a user's state: consent given, the start's prompts closed.
struct HomeScreen {
    std::filesystem::path dataFolder;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<RenderHost> host;
    std::string error;

    // `renderer`: drawn off-screen at 1280x720 (else headless, as a --frames run without a
    // screenshot); `persistPreferences`: the preferences are written to the data folder, as zelglobe
    // writes them.
    bool Start(eEarthTheme theme, bool renderer = true, bool persistPreferences = false) {
        const std::filesystem::path content = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
        auto settings = Settings::FromFile(content / "settings.sample.json", &error);
        if (!settings) return false;
        Settings::SetCurrent(*settings);
        std::string pattern = (std::filesystem::temp_directory_path() / "zel-bench-XXXXXX").string();
        dataFolder = ::mkdtemp(pattern.data());
        Log::SetEchoEnabled(false);
        EngineConfig config;
        config.persistPreferences = persistPreferences;
        config.packagedPath = content;
        config.resourcesPath = content / "Resources";
        config.dataPath = dataFolder;
        // As zelglobe runs: the phone's touches, not a desktop's mouse.
        config.platform = RuntimePlatform::Android;
        engine = std::make_unique<Engine>(config);
        PlayerPrefs::SetInt("HasSignedPrivacy", 1);
        if (renderer && !(host = RenderHost::Create({false, 1280, 720, "bench"}, &error))) return false;
        if (!app::RegisterAppScenes(*engine, content, &error)) return false;
        engine->Scenes().LoadSceneImmediate(app::TitleSceneName(), LoadSceneMode::Single);
        auto started = [] {
            return ZelMainSceneGameManager::Instance && ZelMainSceneGameManager::Instance->gameState() == eZelGameState::InProgress;
        };
        for (int i = 0; i < 1200 && !started(); ++i) engine->StepFrames(1, kStep);
        if (!started() || !ZelEarthThemeManager::Instance || !ZelEarthInteraction::Instance) {
            error = "the globe scene did not start";
            return false;
        }
        // The start's prompts (the pending download) are answered, the mask has faded.
        engine->StepFrames(30, kStep);
        CloseAllWindows();
        engine->StepFrames(180, kStep);
        CloseAllWindows();
        if (theme != eEarthTheme::KnowledgeEarth) ZelEarthThemeManager::Instance->SetTheme(theme);
        engine->StepFrames(120, kStep);
        CloseAllWindows();
        engine->StepFrames(30, kStep);
        return true;
    }
    void CloseAllWindows() {
        for (UIFrame* f : engine->FindAll<UIFrame>(true)) f->CloseAllWindows(false);
    }
    // The back key: the quit dialog over the globe.
    bool OpenQuitDialog() {
        FrameInput input;
        input.keysDown.insert(KeyCode::Escape);
        input.keysHeld.insert(KeyCode::Escape);
        engine->QueueInput(std::move(input));
        engine->StepFrames(40, kStep);
        auto* dialog = engine->FindFirst<ZelOverlayMessageWindowController>(true);
        if (!dialog || !dialog->IsVisible()) {
            error = "the quit dialog did not open";
            return false;
        }
        return true;
    }
    ~HomeScreen() {
        Corvana::WebService::CvnWSCore::Shutdown();
        host.reset();
        engine.reset();
        Log::SetEchoEnabled(true);
        std::error_code ec;
        if (!dataFolder.empty()) std::filesystem::remove_all(dataFolder, ec);
    }
};

}  // namespace zel::bench
