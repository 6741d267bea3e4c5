/*
 * Checks two TestEverything records one member at a time, so a failure names the member that
 * differs.
 */
#pragma once
// Field-by-field comparison of the sample record, for the save-file tests.

#include <gtest/gtest.h>

#include "sdk/saveload/tests/TestRecords.h"

namespace sdktest {

inline void ExpectSame(const TestEverything& a, const TestEverything& b) {
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.i, b.i);
    EXPECT_EQ(a.l, b.l);
    EXPECT_EQ(a.f, b.f);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.s, b.s);
    EXPECT_EQ(a.t, b.t);
    EXPECT_EQ(a.t.GetKind(), b.t.GetKind());
    EXPECT_EQ(a.v, b.v);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.grid, b.grid);
    // ASSERT_EQ leaves the function on a mismatch, so the block below never dereferences one child
    // while the other is null.
    ASSERT_EQ(!a.child, !b.child);
    if (a.child) {
        EXPECT_EQ(a.child->Achievements, b.child->Achievements);
    }
    EXPECT_EQ(!a.nothing, !b.nothing);
}

}  // namespace sdktest
