#pragma once
// The engagement services in their start-up form: the singletons the loader makes, and the
// screenshot controller every scene needs.

#include "engine/scene/Camera.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelTelemetryManager : public ZelSingletonManager<ZelTelemetryManager> {};
class ZelAccountManager : public ZelSingletonManager<ZelAccountManager> {};
class ZelUserActivityManager : public ZelSingletonManager<ZelUserActivityManager> {};

class ZelNotificationManager : public ZelSingletonManager<ZelNotificationManager> {
public:
    // The device's notification settings page; there is none to open on Android.
    static void GoToDeviceSettings() {}
};

// Made anew in every scene; at scene start it hands its capture camera to the UI controller.
class ZelScreenShotController : public zel::engine::Component {
public:
    zel::engine::Camera* captureCamera = nullptr;
    // What the capture camera draws between captures: the interface layer only.
    static int IdleCullingMask();
    void OnCreated() override;
    void OnGameSceneHasStarted();
};

}  // namespace zel
