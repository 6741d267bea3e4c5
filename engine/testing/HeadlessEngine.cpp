/*
 * Sets up and tears down one engine per test around a temporary folder. Construction runs in a
 * fixed order: clear the process-wide hub and queue, make the folders, fill the configuration,
 * create the engine, then load the scene if asked. EngineTest wraps this in gtest's SetUp and
 * TearDown.
 */
#include "engine/testing/HeadlessEngine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"

namespace zel::engine::testing {
namespace {

void ForgetEarlierWork() {
    Signals::RemoveAllListeners();
    MainThreadQueue::Get().Clear();
}

}  // namespace

HeadlessEngine::HeadlessEngine() : HeadlessEngine(Options{}) {}

HeadlessEngine::HeadlessEngine(Options options) : folder_("zel-engine") {
    ForgetEarlierWork();
    std::filesystem::create_directories(DataPath());
    std::filesystem::create_directories(PackagedPath());
    std::filesystem::create_directories(GeneratedPath());
    EngineConfig config;
    config.dataPath = DataPath();
    config.packagedPath = PackagedPath();
    config.generatedPath = GeneratedPath();
    config.resourcesPath = PackagedPath() / "Resources";
    config.platform = options.platform;
    config.persistPreferences = options.persistPreferences;
    // Runs last, so a test can override any value set above.
    if (options.configure) options.configure(config);
    engine_ = std::make_unique<Engine>(config);
    if (options.loadTestScene) {
        engine_->Scenes().RegisterScene("Test", [](Scene&) {});
        engine_->Scenes().LoadSceneImmediate("Test", LoadSceneMode::Single);
    }
}

HeadlessEngine::~HeadlessEngine() {
    engine_->Shutdown();
    engine_.reset();
    // Comes after the shutdown, whose callbacks may still add listeners or queue work.
    ForgetEarlierWork();
}

void HeadlessEngine::WriteData(const std::filesystem::path& relative, std::string_view bytes) const {
    folder_.Write(std::filesystem::path("data") / relative, bytes);
}

void HeadlessEngine::WritePackaged(const std::filesystem::path& relative, std::string_view bytes) const {
    folder_.Write(std::filesystem::path("packaged") / relative, bytes);
}

void EngineTest::SetUp() {
    // Called here rather than in a constructor, where a derived fixture's override of
    // EngineOptions would not be reached.
    headless_.emplace(EngineOptions());
    engine = &headless_->Get();
}

void EngineTest::TearDown() {
    // Cleared first, so the pointer never outlives its engine.
    engine = nullptr;
    headless_.reset();
}

HeadlessEngine::Options EngineTest::EngineOptions() const {
    HeadlessEngine::Options options;
    options.loadTestScene = true;
    return options;
}

GameObject* EngineTest::Create(const std::string& name, Transform* parent) { return engine->CreateObject(name, parent); }

}  // namespace zel::engine::testing
