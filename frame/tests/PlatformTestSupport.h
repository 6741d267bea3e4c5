#pragma once
// An engine configuration for a given platform, without stored preferences, for the bridge tests.

#include "engine/core/Engine.h"

namespace zel::testing {

inline engine::EngineConfig ConfigFor(engine::RuntimePlatform platform) {
    engine::EngineConfig config;
    config.platform = platform;
    config.persistPreferences = false;
    return config;
}

}  // namespace zel::testing
