// The one source of randomness: replayable from its seed, and inside its stated ranges.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/random.h"

namespace engine::random_test {

namespace {
// A mix of every kind of draw, so that any draw that used another source would show.
std::vector<float> draws(Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(r.value());
        out.push_back(r.range(-3.0F, 7.0F));
        out.push_back(static_cast<float>(r.range(0, 1000)));
        const Vec3 p = r.inside_unit_sphere();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}
}  // namespace

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    EXPECT_EQ(draws(a), draws(b));
    Random c(43);
    Random d(42);
    EXPECT_NE(draws(c), draws(d));
}

TEST(Random, ReseedingStartsTheSequenceAgain) {
    Random r(7);
    const auto first = draws(r);
    r.reseed(7);
    EXPECT_EQ(draws(r), first);
}

TEST(Random, ASeedGivesTheSameNumbersOnEveryMachine) {
    // The engine's own distributions over the standard 64-bit Mersenne twister; a library or
    // platform change that altered these would break every recorded replay.
    Random r(1);
    EXPECT_EQ(r.range(0, 1000000), 133876);
    EXPECT_FLOAT_EQ(r.range(0.0F, 1.0F), 0.13640703F);
}

TEST(Random, PointsInsideTheUnitSphereStayInsideAndFillIt) {
    Random r(3);
    int outer_shell = 0;
    std::set<int> octants;
    for (int i = 0; i < 10000; ++i) {
        const Vec3 p = r.inside_unit_sphere();
        const float length_sq = glm::dot(p, p);
        ASSERT_LE(length_sq, 1.0F) << "draw " << i;
        outer_shell += length_sq > 0.81F ? 1 : 0;
        octants.insert((p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0) + (p.z < 0 ? 4 : 0));
    }
    // Uniform in volume: the shell beyond radius 0.9 holds 1 - 0.9^3 = 27% of the points.
    EXPECT_GT(outer_shell, 2400);
    EXPECT_LT(outer_shell, 3000);
    EXPECT_EQ(octants.size(), 8U);
}

namespace {
struct IntRange {
    int min;
    int max;
};
}  // namespace

TEST(Random, AnIntegerRangeIncludesItsMinimumAndExcludesItsMaximum) {
    Random r(5);
    for (const IntRange c : {IntRange{0, 3}, IntRange{-2, 2}, IntRange{10, 11}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            seen.insert(r.range(c.min, c.max));
        }
        std::set<int> expected;
        for (int v = c.min; v < c.max; ++v) {
            expected.insert(v);
        }
        EXPECT_EQ(seen, expected) << "[" << c.min << ", " << c.max << ")";
    }
}

TEST(Random, AnEmptyOrReversedRangeGivesItsMinimum) {
    Random r(5);
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(4, 1), 4);
    EXPECT_EQ(r.range(2.0F, 1.0F), 2.0F);
    EXPECT_EQ(r.range(1.5F, 1.5F), 1.5F);
}

TEST(Random, TheWidestIntegerRangeStaysInside) {
    Random r(9);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, AFloatRangeStaysWithinItsEnds) {
    Random r(11);
    float lowest = 10.0F;
    float highest = -10.0F;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.range(-2.0F, 3.0F);
        ASSERT_GE(v, -2.0F);
        ASSERT_LE(v, 3.0F);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, -1.99F);
    EXPECT_GT(highest, 2.99F);
}

}  // namespace engine::random_test
