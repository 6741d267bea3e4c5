#pragma once
// A headless engine for the globe tests, stepped at 60 frames a second, with the signal hub and the
// main-thread queue emptied around each test.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"

namespace zel::testing {

class GlobeEngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
        engine::EngineConfig config;
        config.persistPreferences = false;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    void TearDown() override {
        engine_->Shutdown();
        engine_.reset();
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
    }

    void Step(int frames = 1) { engine_->StepFrames(frames, kFrame); }
    // Steps whole frames until at least `seconds` of game time have passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.999f)); }
    double Now() const { return engine_->GameTime(); }

    template <class T>
    T* Make(const char* name = "object") {
        return engine::Objects::Create(name)->AddComponent<T>();
    }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace zel::testing
