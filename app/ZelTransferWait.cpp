/*
 * Polls the transfer count before a frame, pausing between polls, and charges the measured time to
 * left_, which carries over from frame to frame.
 */
#include "app/ZelTransferWait.h"

#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace zel::app {

ZelTransferWait::ZelTransferWait(std::chrono::milliseconds allowance, Clock now, std::function<void()> pause)
    : left_(allowance), now_(std::move(now)), pause_(std::move(pause)) {
    if (!now_) now_ = [] { return std::chrono::steady_clock::now(); };
    if (!pause_) pause_ = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
}

void ZelTransferWait::BeforeFrame(const std::function<int()>& runningTransfers) {
    if (left_.count() <= 0 || runningTransfers() <= 0) return;
    const auto start = now_();
    const auto end = start + left_;
    while (runningTransfers() > 0 && now_() < end) pause_();
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(now_() - start);
    // A pause can run past the end, so the rest is held at zero: with 60000 ms left, spending 1500
    // leaves 58500 and spending 60001 leaves 0.
    left_ = spent >= left_ ? std::chrono::milliseconds(0) : left_ - spent;
    if (left_.count() <= 0 && !reported_) {
        reported_ = true;
        engine::Log::Warning("[zelglobe] content transfers are still running after the run's wait for them was spent; the frames go on without waiting");
    }
}

}  // namespace zel::app
