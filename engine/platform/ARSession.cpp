/*
 * Answers the availability check without any AR by setting a file-wide state to checking, then
 * posting a main-thread callback that marks it unsupported and completes the operation the caller
 * polls.
 */
#include "engine/platform/ARSession.h"

#include "engine/core/Tasks.h"

namespace zel::engine {
namespace {

ARSessionState gState = ARSessionState::None;
int gChecks = 0;

class AvailabilityCheck final : public AsyncOperation {
public:
    bool IsDone() const override { return done; }
    float Progress() const override { return done ? 1.0f : 0.0f; }
    bool done = false;
};

}  // namespace

ARSessionState ARSession::State() { return gState; }

std::shared_ptr<AsyncOperation> ARSession::CheckAvailability() {
    ++gChecks;
    // The posted callback shares ownership, so the operation outlives a caller that drops it.
    auto check = std::make_shared<AvailabilityCheck>();
    gState = ARSessionState::CheckingAvailability;
    // The answer arrives like a platform callback: on the main thread, at the next pump.
    MainThreadQueue::Get().Post([check] {
        gState = ARSessionState::Unsupported;
        check->done = true;
    });
    return check;
}

int ARSession::ChecksStarted() { return gChecks; }

void ARSession::Reset() {
    gState = ARSessionState::None;
    gChecks = 0;
}

}  // namespace zel::engine
