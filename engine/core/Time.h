#pragma once
// Frame time of the current engine.

#include <chrono>

namespace zel::engine {

class Time {
public:
    // Scaled seconds since start (the fixed time inside physics steps).
    static float GameTime();
    static double GameTimeAsDouble();
    static float DeltaTime();
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    static float RealtimeSinceStartup();
    static long long FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    // The wall clock (UTC) of the engine's clock.
    static std::chrono::system_clock::time_point UtcNow();
};

}  // namespace zel::engine
