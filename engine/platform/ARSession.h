#pragma once
// The AR framework's session state and its availability check. No AR runs here: the check
// finishes on the next frame and leaves the state Unsupported.

#include <memory>

#include "engine/core/Routine.h"

namespace zel::engine {

enum class ARSessionState { None, Unsupported, CheckingAvailability, NeedsInstall, Installing, Ready, SessionInitializing, SessionTracking };

class ARSession {
public:
    static ARSessionState State();
    // Starts the availability check; the operation is done once the answer is in State().
    static std::shared_ptr<AsyncOperation> CheckAvailability();
    // Number of checks started (diagnostics and tests).
    static int ChecksStarted();
    // Back to None (used between tests).
    static void Reset();
};

}  // namespace zel::engine
