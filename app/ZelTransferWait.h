#pragma once
// How a frame-stepped run waits for the content transfers under way: simulated frames run faster
// than real transfers can finish, so before each frame it waits for them, but only within one
// allowance for the whole run, so that a host that answers slowly or never cannot hold it up.

#include <chrono>
#include <functional>

namespace zel::app {

class ZelTransferWait {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `now` and `pause` stand for the steady clock and a millisecond's sleep (tests give their own).
    explicit ZelTransferWait(std::chrono::milliseconds allowance, Clock now = {}, std::function<void()> pause = {});

    // Waits while `runningTransfers` is above 0, until it is 0 or the allowance is spent; once it
    // is spent, one log line and no more waiting.
    void BeforeFrame(const std::function<int()>& runningTransfers);
    std::chrono::milliseconds Left() const { return left_; }

private:
    std::chrono::milliseconds left_;
    Clock now_;
    std::function<void()> pause_;
    bool reported_ = false;
};

}  // namespace zel::app
