// zelglobe: the globe app. Steps frames of the engine from the title scene on: in a window where
// a display exists, headless otherwise; `--screenshot` draws the last frame off-screen into a PNG.
//
//   zelglobe [--frames N] [--data-dir DIR] [--settings FILE] [--content-dir DIR] [--generated-dir DIR]
//            [--window] [--screenshot FILE.png] [--size WxH] [--audio device|null]
//            [--narrate-country ITEM_ID] [--theme NAME] [--input SCRIPT.json] [--timings]
//
// --timings logs, with the frame and the milliseconds since main() began, when the globe
// scene reaches InProgress, when the home bars are first laid out, and when the screenshot is
// written (bench/ColdStartBench.cpp reads these lines).
//
// Sound goes to the sound device of a paced run (no --frames) where one exists, else to the null
// output stepped by the engine clock. --narrate-country says a country's names and description
// once the main scene has started, with its subtitles in the log. --theme (knowledge, geography,
// history, primordial) changes the globe's theme once the globe scene has started, as the theme
// selection would.
//
// --input feeds scripted drags, taps, keys, wheel steps, resizes and fly-tos to the given frames
// (app/ZelInputScript.h); in a window they arrive as the window's own events.
//
// The content folder (default: the sample in data/, or ZEL_CONTENT_DIR) holds the packaged files;
// what the build generates (spoken clips, music, sounds, the sample content host) is looked up
// after it in the generated folder (default: this build's Generated/, or ZEL_GENERATED_DIR).

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/ZelAppScenes.h"
#include "app/ZelAppGlobeItems.h"
#include "app/ZelDesktopDevice.h"
#include "app/ZelNarrationLog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "app/ZelInputScript.h"
#include "app/ZelTransferWait.h"
#include "sdk/webservice/CvnHttpTransport.h"
#include "engine/core/Application.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/platform/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderHost.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/LayerMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "frame/ZelMainSceneGameManager.h"
#include "interaction/ZelEarthInteraction.h"
#include "engine/assets/AssetDelivery.h"
#include "content/ZelPrimordialPlaceData.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "sdk/saveload/CvnSaveLoadManager.h"
#include "sdk/webservice/CvnHttpClient.h"
#include "sdk/webservice/CvnWSCore.h"
#include "ui/screens/ZelMainHomeBottomBarPanelController.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"

#ifndef ZEL_SHARE_FROM_BIN
#define ZEL_SHARE_FROM_BIN "../share/zelglobe"
#endif

using namespace zel::engine;
namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

struct Options {
    std::optional<long long> frames;
    fs::path dataDir;
    std::optional<fs::path> settings;
    fs::path contentDir;
    fs::path generatedDir;
    bool window = false;
    std::optional<fs::path> screenshot;
    int width = 1280;
    int height = 720;
    std::optional<std::string> audio;
    std::string narrateCountry;
    std::optional<zel::eEarthTheme> theme;
    std::optional<fs::path> input;
    std::optional<std::uint32_t> seed;
    bool timings = false;
};

bool gGlobeSceneStarted = false;
void OnGameSceneHasStarted() { gGlobeSceneStarted = true; }
void OnBackKey() { zel::engine::Log::Info("[zelglobe] back key"); }
// A run's log names each window as it closes (the window scheduler names it as it opens), so that
// a scripted run shows where its taps led.
void OnWindowJustClosed(const std::string& screenId) { zel::engine::Log::Info("[UI] window '" + screenId + "' closes"); }
void OnRoarToggled(zel::ZelDinosaurPlaceData& dinosaur) { zel::engine::Log::Info("[Card] roar of '" + dinosaur.itemID + "' toggled"); }

std::optional<zel::eEarthTheme> ParseTheme(const std::string& name) {
    if (name == "knowledge") return zel::eEarthTheme::KnowledgeEarth;
    if (name == "geography") return zel::eEarthTheme::GeographyEarth;
    if (name == "history") return zel::eEarthTheme::HistoryEarth;
    if (name == "primordial") return zel::eEarthTheme::PrimordialEarth;
    return std::nullopt;
}

// While the globe is in view, what lies wholly behind it is not drawn, and the markers and places
// standing on it are drawn only inside its outline (one at the edge would stand out beside it).
void UpdateGlobeOccluder(RenderHost& renderer) {
    std::optional<SceneRenderer::Occluder> occluder;
    if (zel::ZelEarthInteraction* earth = zel::ZelEarthInteraction::Instance) {
        const Transform& t = earth->GetGameObject().GetTransform();
        const Vec3 scale = t.LossyScale();
        const int standing = LayerMask::GetMask({"EarthPlaceMarkerLayer", "EarthGeoPlaceLayer", "EarthDinosaurPlaceLayer"});
        occluder = SceneRenderer::Occluder{t.Position(), 0.5f * std::min({scale.x, scale.y, scale.z}), standing};
    }
    renderer.Renderer().SetOccluder(occluder);
}

// The content and generated folders lie beside the executable's folder, in the installed layout
// (<prefix>/bin/zelglobe, <prefix>/share/zelglobe/{data,Generated}) that the build folder mirrors,
// so a moved build or installation finds them.
fs::path ShareFolder(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = fs::absolute(argv0, ec);
    return (exe.parent_path() / ZEL_SHARE_FROM_BIN).lexically_normal();
}

// Milliseconds since main() began (the harness in bench/ measures from the exec instead).
double MillisSinceStart() {
    static const auto began = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

void LogTiming(const std::string& what, long long frame) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", MillisSinceStart());
    Log::Info("[Timing] " + what + " at frame " + std::to_string(frame) + ", " + ms + " ms after main began");
}

// A home bar is laid out once it is shown and the UI toolkit has placed its rectangle.
template <class Panel>
bool HomeBarLaidOut() {
    Panel* panel = Objects::FindFirst<Panel>();
    if (!panel || !panel->IsVisible() || !panel->GetGameObject().IsActiveInHierarchy()) return false;
    auto* rect = panel->GetGameObject().template GetComponent<ui::RectTransform>();
    ui::UISystem* system = ui::UISystem::Find();
    const ui::UINode* node = system && rect ? system->NodeOf(rect) : nullptr;
    return node && node->poseValid && node->localRect.width > 0 && node->localRect.height > 0;
}

// What --timings reports, each once.
struct StartTimings {
    bool inProgress = false;
    bool homeBars = false;

    void AfterFrame(long long frame) {
        if (!inProgress && zel::ZelMainSceneGameManager::Instance &&
            zel::ZelMainSceneGameManager::Instance->gameState() == zel::eZelGameState::InProgress) {
            inProgress = true;
            LogTiming("MAIN InProgress", frame);
        }
        if (inProgress && !homeBars && HomeBarLaidOut<zel::ZelMainHomeTopBarPanelController>() &&
            HomeBarLaidOut<zel::ZelMainHomeBottomBarPanelController>()) {
            homeBars = true;
            LogTiming("home bars laid out", frame);
        }
    }
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "zelglobe: %s\n", message.c_str());
    return 2;
}


std::optional<long long> ParseCount(const std::string& text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(text);
}

// "1280x720" to a size of at least 16x16 and at most 8192x8192.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto w = ParseCount(text.substr(0, x));
    auto h = ParseCount(text.substr(x + 1));
    if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    (void)MillisSinceStart();
    // The decode and triangulation workers would each get a heap arena of their own that keeps
    // its pages after they finish: two arenas hold the same work in about 6 MiB less, no slower
    // (set before any thread starts; MALLOC_ARENA_MAX in the environment still decides).
    if (!std::getenv("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, 2);
    Options options;
    const fs::path share = ShareFolder(argv[0]);
    const char* envContent = std::getenv("ZEL_CONTENT_DIR");
    options.contentDir = envContent && *envContent ? fs::path(envContent) : share / "data";
    options.dataDir = fs::current_path() / "zelglobe-data";
    const char* envGenerated = std::getenv("ZEL_GENERATED_DIR");
    options.generatedDir = envGenerated && *envGenerated ? fs::path(envGenerated) : share / "Generated";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            (void)name;
            return std::string(argv[++i]);
        };
        if (arg == "--frames") {
            auto v = value("--frames");
            auto n = v ? ParseCount(*v) : std::nullopt;
            if (!n) return Fail("--frames needs a whole number of frames");
            options.frames = *n;
        } else if (arg == "--data-dir") {
            auto v = value("--data-dir");
            if (!v || v->empty()) return Fail("--data-dir needs a folder");
            options.dataDir = *v;
        } else if (arg == "--settings") {
            auto v = value("--settings");
            if (!v || v->empty()) return Fail("--settings needs a file");
            options.settings = fs::path(*v);
        } else if (arg == "--content-dir") {
            auto v = value("--content-dir");
            if (!v || v->empty()) return Fail("--content-dir needs a folder");
            options.contentDir = *v;
        } else if (arg == "--generated-dir") {
            auto v = value("--generated-dir");
            if (!v || v->empty()) return Fail("--generated-dir needs a folder");
            options.generatedDir = *v;
        } else if (arg == "--theme") {
            auto v = value("--theme");
            options.theme = v ? ParseTheme(*v) : std::nullopt;
            if (!options.theme) return Fail("--theme needs knowledge, geography, history or primordial");
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--screenshot") {
            auto v = value("--screenshot");
            if (!v || v->empty()) return Fail("--screenshot needs a file");
            options.screenshot = fs::path(*v);
        } else if (arg == "--size") {
            auto v = value("--size");
            if (!v || !ParseSize(*v, options.width, options.height))
                return Fail("--size needs WIDTHxHEIGHT, for example 1280x720");
        } else if (arg == "--audio") {
            auto v = value("--audio");
            if (!v || (*v != "device" && *v != "null")) return Fail("--audio is device or null");
            options.audio = *v;
        } else if (arg == "--narrate-country") {
            auto v = value("--narrate-country");
            if (!v || v->empty()) return Fail("--narrate-country needs a country's item id");
            options.narrateCountry = *v;
        } else if (arg == "--input") {
            auto v = value("--input");
            if (!v || v->empty()) return Fail("--input needs a script file");
            options.input = fs::path(*v);
        } else if (arg == "--seed") {
            auto v = value("--seed");
            auto n = v ? ParseCount(*v) : std::nullopt;
            if (!n || *n > 0xFFFFFFFFll) return Fail("--seed needs a whole number below 4294967296");
            options.seed = static_cast<std::uint32_t>(*n);
        } else if (arg == "--timings") {
            options.timings = true;
        } else if (arg == "--help" || arg == "-h") {
            std::printf(
                "usage: zelglobe [--frames N] [--data-dir DIR] [--settings FILE] [--content-dir DIR] [--generated-dir DIR]\n"
                "                [--window] [--screenshot FILE.png] [--size WxH] [--audio device|null]\n"
                "                [--narrate-country ITEM_ID] [--theme NAME] [--input SCRIPT.json] [--seed N]\n"
                "                [--timings]\n");
            return 0;
        } else {
            return Fail("unknown argument '" + arg + "'");
        }
    }

    std::optional<zel::app::ZelInputScript> script;
    if (options.input) {
        std::string scriptError;
        script = zel::app::ZelInputScript::Load(*options.input, &scriptError);
        if (!script) return Fail(scriptError);
    }

    fs::path settingsFile = options.settings.value_or(options.contentDir / "settings.sample.json");
    std::string error;
    auto settings = Settings::FromFile(settingsFile, &error);
    if (!settings) return Fail(error);
    settings->ApplyEnvironment();
    Settings::SetCurrent(*settings);
    // Without a password and salt the save files stay off (the manager says which key is missing).
    Corvana::SaveLoad::CvnSaveLoadManager::ConfigureFromSettings(*settings);

    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (ec) return Fail("cannot create the data folder '" + options.dataDir.string() + "'");

    // A window by default where a display exists and frames are not counted; a screenshot is
    // drawn off-screen.
    if (options.screenshot && options.window) return Fail("--screenshot draws off-screen; leave out --window");
    const bool wantWindow =
        options.window || (!options.frames && !options.screenshot && GraphicsContext::DisplayAvailable());

    EngineConfig config;
    config.dataPath = fs::absolute(options.dataDir);
    config.packagedPath = fs::absolute(options.contentDir);
    config.generatedPath = fs::absolute(options.generatedDir);
    config.resourcesPath = config.packagedPath / "Resources";
    config.platform = RuntimePlatform::Android;
    const bool paced = !options.frames.has_value();
    // The run's random source: a frame-stepped run repeats as it is (seed 1 unless given), a paced
    // one draws its seed; either is logged, so that the run can be repeated with --seed.
    config.randomSeed = options.seed.value_or(paced ? std::random_device{}() : 1u);
    if (paced) config.clock = std::make_shared<SystemClock>();
    // A frame-stepped run simulates frame time only: its wall clock starts at the real time.
    else config.clock = std::make_shared<ManualClock>(std::chrono::system_clock::now());
    Engine engine(config);
    Log::Info("[zelglobe] random seed " + std::to_string(config.randomSeed));
    AudioSystemConfig audioConfig;
    const std::string audioChoice = options.audio.value_or(paced ? "device" : "null");
    audioConfig.output = audioChoice == "device" ? AudioSystemConfig::Output::DeviceOrNull : AudioSystemConfig::Output::Null;
    AudioSystem audio(audioConfig);
    Log::Info(std::string("[Audio] output: ") + audio.Output().Name() + ", " + std::to_string(audio.Mixer().Format().sampleRate) + " Hz");

    // This machine plays the device: the native side answers as a desktop stand-in, a phone or a
    // pad by the shape of the window (or --size) unless the settings force one.
    NativeBridge::Install(std::make_shared<DesktopNativeSide>(zel::app::DesktopDeviceSettings(*settings, engine, config.dataPath)));

    std::shared_ptr<RenderHost> renderer;
    if (wantWindow || options.screenshot) {
        RenderHostOptions renderOptions;
        renderOptions.window = wantWindow;
        renderOptions.width = options.width;
        renderOptions.height = options.height;
        renderer = RenderHost::Create(renderOptions, &error);
        if (!renderer) {
            std::fprintf(stderr, "zelglobe: %s\n", error.c_str());
            return 3;
        }
    } else {
        // Nothing is drawn, but the screen is still the size asked for: layouts and taps use it.
        Screen::SetSize(options.width, options.height, Screen::Dpi());
    }

    if (!zel::app::RegisterAppScenes(engine, config.packagedPath, &error)) return Fail(error);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine.Scenes().AddSceneLoadedListener([](Scene& scene, LoadSceneMode mode) {
        Log::Info("[Scene] loaded '" + scene.Name() + "'" + (mode == LoadSceneMode::Additive ? " (additive)" : ""));
    });
    GameObject* narration = Objects::Create("NarrationLog");
    Objects::DontDestroyOnLoad(narration);
    narration->AddComponentWith<zel::app::ZelNarrationLog>([&](zel::app::ZelNarrationLog& log) { log.countryToNarrate = options.narrateCountry; });
    narration->AddComponent<zel::app::ZelSelectionLog>();
    engine.Scenes().LoadSceneImmediate(zel::app::TitleSceneName(), LoadSceneMode::Single);

    zel::engine::Signals::Get<zel::GameSceneHasStarted>().AddListener(&OnGameSceneHasStarted);
    zel::engine::Signals::Get<zel::AndroidBackButtonTouchedSignal>().AddListener(&OnBackKey);
    zel::engine::Signals::Get<zel::WindowJustClosedSignal>().AddListener(&OnWindowJustClosed);
    zel::engine::Signals::Get<zel::DinosaurCardToggleRoarSfxSignal>().AddListener(&OnRoarToggled);

    const float step = 1.0f / 60.0f;
    long long frame = 0;
    StartTimings timings;
    // Simulated frames run faster than content transfers (real time) can finish: a stepped run
    // waits for those under way before a frame, a minute in all at most.
    zel::app::ZelTransferWait transfers(std::chrono::seconds(60));
    // The web service's answers are waited for as well: a scripted quiz reads its leaderboards.
    const auto running = [] { return AssetDelivery::Get().RunningTransfers() +
                                          static_cast<std::size_t>(Corvana::WebService::CvnHttpTransport::TransfersInFlight()); };
    while (!gStop && !Application::IsQuitRequested()) {
        if (options.frames && frame >= *options.frames) break;
        const bool windowed = renderer && renderer->Context().IsWindow();
        // In a window the script's input goes through the window's own events.
        if (script) script->Apply(frame, windowed ? renderer.get() : nullptr);
        if (windowed) {
            // The window paces itself by its buffer swaps.
            if (!renderer->PumpEvents()) break;
            // A run of counted frames steps simulated time, in a window too.
            if (paced) {
                engine.StepFrame();
            } else {
                transfers.BeforeFrame(running);
                engine.StepFrames(1, step);
            }
            UpdateGlobeOccluder(*renderer);
            renderer->Render();
            FrameCapture::TakeDrawRequest();
        } else {
            if (paced) {
                int fps = engine.targetFrameRate > 0 ? engine.targetFrameRate : 60;
                std::this_thread::sleep_for(std::chrono::microseconds(1000000 / fps));
                engine.StepFrame();
            } else {
                transfers.BeforeFrame(running);
                engine.StepFrames(1, step);
            }
            // Off-screen only the last frame is drawn, and the frames a capture (a screenshot to
            // share) asks for.
            if (renderer && FrameCapture::TakeDrawRequest()) {
                UpdateGlobeOccluder(*renderer);
                renderer->Render();
            }
        }
        ++frame;
        if (options.timings) timings.AfterFrame(frame);
        // A frame after the start, so that the scene's own first theme change has begun.
        if (options.theme && gGlobeSceneStarted && zel::ZelEarthThemeManager::Instance) {
            Log::Info("[zelglobe] theme " + std::to_string(static_cast<int>(*options.theme)) + " asked for");
            zel::ZelEarthThemeManager::Instance->SetTheme(*options.theme);
            options.theme.reset();
        }
    }
    Log::Info("[zelglobe] stopped after " + std::to_string(frame) + " frames");
    audio.CatchUp();
    if (NullAudioOutput* null = audio.Null()) {
        // The narration's own level next to the mix's: music alone can make the mix loud.
        const int voice = audio.Mixer().FindGroup("Voice");
        Log::Info("[Audio] null output: " + std::to_string(null->Consumed()) + " frames consumed, peak level " + std::to_string(null->Peak()) +
                  ", voice peak " + std::to_string(voice >= 0 ? audio.Mixer().GroupPeak(voice) : 0.0f));
    }
    int exitCode = 0;
    if (options.screenshot) {
        UpdateGlobeOccluder(*renderer);
        if (options.timings) LogTiming("last frame about to be drawn", frame);
        renderer->Render();
        if (renderer->WriteScreenshot(*options.screenshot, &error)) {
            Log::Info("[zelglobe] screenshot written to " + options.screenshot->string());
            if (options.timings) LogTiming("screenshot written", frame);
        } else {
            std::fprintf(stderr, "zelglobe: %s\n", error.c_str());
            exitCode = 3;
        }
    }
    // Requests still in flight are abandoned before the scenes go.
    Corvana::WebService::CvnWSCore::Shutdown();
    engine.Shutdown();
    renderer.reset();
    return exitCode;
}
