#pragma once
// Injectable clocks: the engine reads frame time and wall time only through IClock.

#include <chrono>

namespace zel::engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds on a steady clock; only differences matter.
    virtual double MonotonicSeconds() const = 0;
    // The wall clock in UTC.
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
};

class SystemClock final : public IClock {
public:
    double MonotonicSeconds() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    std::chrono::system_clock::time_point UtcNow() const override { return std::chrono::system_clock::now(); }
};

// A clock that moves only when told; the wall time moves along with it.
class ManualClock final : public IClock {
public:
    explicit ManualClock(std::chrono::system_clock::time_point utcStart = std::chrono::system_clock::time_point(
                             std::chrono::seconds(1767225600)))  // 2026-01-01 00:00:00 UTC
        : utc_(utcStart) {}
    double MonotonicSeconds() const override { return seconds_; }
    std::chrono::system_clock::time_point UtcNow() const override {
        return utc_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::duration<double>(seconds_));
    }
    void Advance(double seconds) { seconds_ += seconds; }
    void SetUtcNow(std::chrono::system_clock::time_point now) {
        utc_ = now - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(seconds_));
    }

private:
    double seconds_ = 0.0;
    std::chrono::system_clock::time_point utc_;
};

}  // namespace zel::engine
