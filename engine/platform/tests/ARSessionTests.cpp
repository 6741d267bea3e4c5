/*
 * Checks that an availability check stays pending until the main-thread queue is pumped and then
 * ends as unsupported.
 */
#include "engine/platform/ARSession.h"

#include <gtest/gtest.h>

#include "engine/core/Tasks.h"

using namespace zel::engine;

TEST(ARSessionTest, AvailabilityCheckAnswersUnsupportedOnTheNextPump) {
    // Queue and session are shared state, so leftovers from another test would upset the
    // expectations below.
    MainThreadQueue::Get().Clear();
    ARSession::Reset();
    EXPECT_EQ(ARSession::State(), ARSessionState::None);
    auto check = ARSession::CheckAvailability();
    EXPECT_EQ(ARSession::State(), ARSessionState::CheckingAvailability);
    EXPECT_FALSE(check->IsDone());
    MainThreadQueue::Get().Pump();
    EXPECT_TRUE(check->IsDone());
    EXPECT_EQ(ARSession::State(), ARSessionState::Unsupported);
    EXPECT_EQ(ARSession::ChecksStarted(), 1);
    ARSession::Reset();
}
