// The engine generator: fixed sequences per seed and the ends of each range.
#include "engine/Random.h"

#include <gtest/gtest.h>

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    eng::Random a(42), b(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        const int va = a.Range(3, 7);
        EXPECT_EQ(va, b.Range(3, 7));
        ASSERT_GE(va, 3);
        ASSERT_LT(va, 7);
        sawMin |= va == 3;
        sawMaxMinusOne |= va == 6;
        const float f = a.Range(-1.f, 1.f);
        b.Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(Random, KnownFirstValuesDoNotDriftAcrossBuilds) {
    // Replays and bot runs depend on these exact numbers on every compiler and standard library.
    eng::Random r(1);
    EXPECT_EQ(r.Range(0, 1000), 702);
    EXPECT_EQ(r.Range(0, 1000), 520);
    EXPECT_EQ(r.Range(0, 1000), 574);
    EXPECT_NEAR(r.Value(), 0.3913286f, 1e-6f);
}
