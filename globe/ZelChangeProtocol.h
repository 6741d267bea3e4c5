#pragma once
// The change protocol shared by globe themes and geography map modes: the began signal goes out with
// the new value, participants that must rework the globe declare themselves busy while they do, and
// the ended signal follows once nobody is busy, carrying the value current at that moment.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

namespace zel {

template <class Began, class Ended, class Value, Value kNone>
class ZelChangeProtocol {
public:
    // Seconds between the began signal and the first check of the busy count.
    static constexpr float kFirstCheckDelay = 0.1f;

    void Begin() { ++busy_; }
    void Finish() { --busy_; }
    int BusyCount() const { return busy_; }

    // Starts a change to `value` on `owner` (None changes nothing). Changes are neither queued nor
    // cancelled: a change started during another runs its own check, and both end on the same count.
    void Start(engine::Component& owner, Value value, std::function<Value()> current) {
        if (value == kNone) return;
        engine::Signals::Get<Began>().Dispatch(value);
        (void)owner.StartRoutine(CheckRoutine(std::move(current)));
    }

private:
    engine::Routine CheckRoutine(std::function<Value()> current) {
        co_await engine::WaitSeconds(kFirstCheckDelay);
        while (busy_ > 0) co_await engine::NextFrame();
        // A participant that finished more often than it began leaves the count below 0.
        busy_ = 0;
        engine::Signals::Get<Ended>().Dispatch(current());
    }

    int busy_ = 0;
};

}  // namespace zel
