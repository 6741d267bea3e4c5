/*
 * Gives each test a fresh engine with one empty loaded scene, and clears the shared main-thread
 * queue before and after so that queued work does not pass between tests.
 */
#pragma once
// A headless engine for the SDK tests of components, with a plain active scene.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tasks.h"

namespace sdktest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        zel::engine::MainThreadQueue::Get().Clear();
        zel::engine::EngineConfig config;
        config.persistPreferences = false;
        engine = std::make_unique<zel::engine::Engine>(config);
        engine->Scenes().RegisterScene("Test", [](zel::engine::Scene&) {});
        engine->Scenes().LoadSceneImmediate("Test", zel::engine::LoadSceneMode::Single);
    }
    void TearDown() override {
        // The engine goes before the queue is cleared, so anything its destruction queues is
        // dropped as well.
        engine.reset();
        zel::engine::MainThreadQueue::Get().Clear();
    }

    zel::engine::GameObject* Create(const std::string& name, zel::engine::Transform* parent = nullptr) {
        return engine->CreateObject(name, parent);
    }

    std::unique_ptr<zel::engine::Engine> engine;
};

}  // namespace sdktest
