#pragma once
// A headless engine for the scene tests, with the display at a known size.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

namespace zel::engine::testing {

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() { Screen::SetSize(800, 600); }
    ~SceneFixture() override { Screen::Reset(); }

    static EngineConfig Config() {
        EngineConfig config;
        config.persistPreferences = false;
        return config;
    }

    GameObject* Make(const std::string& name, Vec3 position = Vec3(0), Transform* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        o->GetTransform().SetLocalPosition(position);
        return o;
    }

    Engine engine{Config()};
};

}  // namespace zel::engine::testing
