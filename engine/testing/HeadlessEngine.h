#pragma once
// A headless engine for tests: a ManualClock that moves only when frames are stepped, data,
// packaged and generated folders of its own (in a fresh temporary folder), no stored preferences
// unless asked for,
// and a signal hub and main-thread queue emptied before it starts and after it ends, so that no
// test sees another's listeners or continuations.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/Waiting.h"

namespace zel::engine::testing {

class HeadlessEngine {
public:
    struct Options {
        RuntimePlatform platform = RuntimePlatform::Android;
        // Preferences read from and written to the data folder's file.
        bool persistPreferences = false;
        // Loads an empty scene named "Test", so that objects a test makes belong to a scene.
        bool loadTestScene = false;
        // Changes to the configuration before the engine is made (folders are already set).
        std::function<void(EngineConfig&)> configure;
    };

    HeadlessEngine();
    explicit HeadlessEngine(Options options);
    // Shuts the engine down (its objects' callbacks run) and empties the hub and queue.
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    Engine& Get() { return *engine_; }
    Engine* operator->() { return engine_.get(); }
    ManualClock& Clock() { return *engine_->GetManualClock(); }
    // Holds data/, packaged/ and generated/.
    const TempFolder& Folder() const { return folder_; }
    std::filesystem::path DataPath() const { return folder_ / "data"; }
    std::filesystem::path PackagedPath() const { return folder_ / "packaged"; }
    // Stands for the build's generated content, so that tests never see what the build made.
    std::filesystem::path GeneratedPath() const { return folder_ / "generated"; }
    void WriteData(const std::filesystem::path& relative, std::string_view bytes) const;
    void WritePackaged(const std::filesystem::path& relative, std::string_view bytes) const;

    void Step(int frames = 1, float dt = 1.0f / 60.0f) { engine_->StepFrames(frames, dt); }
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kWaitLimit) {
        return testing::StepUntil(*engine_, done, limit);
    }

private:
    TempFolder folder_;
    std::unique_ptr<Engine> engine_;
};

// A fixture with a HeadlessEngine made in SetUp; `engine` is that engine. A fixture that needs
// other options overrides EngineOptions.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual HeadlessEngine::Options EngineOptions() const;

    GameObject* Create(const std::string& name, Transform* parent = nullptr);
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { headless_->Step(frames, dt); }
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kWaitLimit) {
        return headless_->StepUntil(done, limit);
    }
    HeadlessEngine& Headless() { return *headless_; }

    Engine* engine = nullptr;

private:
    std::optional<HeadlessEngine> headless_;
};

}  // namespace zel::engine::testing
