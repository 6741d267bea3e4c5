#pragma once
// The device a desktop run plays: the native side's settings from the app's settings file. The
// window's shape (or the headless size) picks a phone or a pad unless the settings' "isPad"
// forces one; WeChat and the notifications answer as the settings say.

#include <filesystem>

#include "engine/platform/DesktopNativeSide.h"

namespace zel::engine {
class Engine;
class Settings;
}  // namespace zel::engine

namespace zel::app {

// The local time the side answers with is the engine's clock (a frame-stepped run's too).
engine::DesktopNativeSettings DesktopDeviceSettings(const engine::Settings& settings, engine::Engine& engine,
                                                    const std::filesystem::path& dataPath);

}  // namespace zel::app
