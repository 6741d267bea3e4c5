#include "app/ZelTransferWait.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace std::chrono;
using zel::app::ZelTransferWait;

// A stepped run waits for transfers before a frame, but within one allowance for the whole run:
// transfers that never end cost it that allowance once, then the frames go on without waiting
// (one log line says so).
TEST(ZelTransferWait, TheRunWaitsForTransfersWithinOneAllowance) {
    steady_clock::time_point now{};
    int pauses = 0;
    ZelTransferWait wait(milliseconds(100), [&] { return now; }, [&] {
        ++pauses;
        now += milliseconds(1);
    });

    // Transfers that end after 30 ms: waited for.
    int endsAt = 30;
    wait.BeforeFrame([&] { return pauses < endsAt ? 1 : 0; });
    EXPECT_EQ(pauses, 30);
    EXPECT_EQ(wait.Left(), milliseconds(70));
    // None running: no wait at all.
    wait.BeforeFrame([] { return 0; });
    EXPECT_EQ(pauses, 30);

    // One that never ends: the rest of the allowance, once.
    zel::engine::LogCapture log;
    for (int frame = 0; frame < 1000; ++frame) wait.BeforeFrame([] { return 1; });
    EXPECT_EQ(pauses, 100);
    EXPECT_EQ(wait.Left(), milliseconds(0));
    EXPECT_EQ(log.Count(zel::engine::LogLevel::Warning, "still running"), 1);
}
