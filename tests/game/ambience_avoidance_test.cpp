// The avoidance grid stands in for the pairwise search only if it adds the very same pushes in
// the very same order. Held two ways: the push on every walker of hand-made crowds while the
// walkers move one after another as a pass moves them, and whole crowds walked for many frames
// both ways with other speeds, radii and parents than the walker tests' crowd, compared to the bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ambience_world.h"
#include "engine/core/random.h"
#include "game/ambience/avoidance.h"
#include "game/ambience/waypoint_walker.h"

namespace ambience_avoidance_test {

namespace {
using engine::Vec3;
using game::AvoidanceGrid;
using game::AvoidanceRule;
using game::WaypointWalker;

bool same_bits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
}  // namespace

struct GridCase {
    std::string name;
    int count;
    float spread;   // half the side of the square the walkers stand in
    Vec3 centre;
    float radius;
    float step;     // the most a walker moves along either axis in the pass
    bool on_lattice;  // stand on multiples of half the radius, many pairs exactly a radius apart
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

namespace {
// Walkers as a pass finds them: a few gone, a few hidden, a few off every number.
struct AvoidanceCrowd {
    std::vector<Vec3> positions;
    std::vector<char> present;
    std::vector<char> counts;

    explicit AvoidanceCrowd(const GridCase& c) {
        engine::Random random(11);
        for (int i = 0; i < c.count; ++i) {
            Vec3 p{random.range(-c.spread, c.spread), random.range(-1.0F, 1.0F), random.range(-c.spread, c.spread)};
            if (c.on_lattice) {
                const float half = c.radius / 2.0F;
                p.x = std::round(p.x / half) * half;
                p.z = std::round(p.z / half) * half;
            }
            positions.push_back(c.centre + p);
            present.push_back(i % 17 == 5 ? 0 : 1);
            counts.push_back(present.back() != 0 && i % 7 != 3 ? 1 : 0);
        }
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        if (c.count > 20) {
            positions[2].x = nan;
            positions[9].z = inf;
            positions[14] = positions[15];  // two on one spot
        }
    }
};

AvoidanceRule avoidance_rule_for(const GridCase& c) { return {c.radius, 1.5F, true}; }
}  // namespace

class AvoidanceGridPass : public ::testing::TestWithParam<GridCase> {};

TEST_P(AvoidanceGridPass, EveryPushIsThePairwiseOneToTheBitWhileThePassMovesTheWalkers) {
    const GridCase& c = GetParam();
    AvoidanceCrowd crowd(c);
    const AvoidanceRule rule = avoidance_rule_for(c);
    AvoidanceGrid grid;
    ASSERT_TRUE(grid.rebuild(crowd.positions, crowd.present, c.radius, c.step));
    engine::Random random(5);
    int pushed = 0;
    for (std::size_t k = 0; k < crowd.positions.size(); ++k) {
        const Vec3 expected = game::pairwise_push(k, crowd.positions, crowd.counts, rule);
        const Vec3 found = grid.push(k, crowd.positions, crowd.counts, rule);
        ASSERT_TRUE(same_bits(expected, found)) << "walker " << k;
        pushed += expected != Vec3{0.0F} ? 1 : 0;
        // Then walker k moves as far as the pass allows, often the whole step along both axes.
        const Vec3 from = crowd.positions[k];
        const float sx = k % 3 == 0 ? c.step : random.range(-c.step, c.step);
        const float sz = k % 3 == 1 ? -c.step : random.range(-c.step, c.step);
        crowd.positions[k] = from + Vec3{sx, 0.0F, sz};
        EXPECT_TRUE(grid.covers(from, crowd.positions[k]) || !std::isfinite(from.x + from.z)) << "walker " << k;
    }
    EXPECT_GT(pushed, 0) << "the crowd is too thin to show anything";
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, AvoidanceGridPass,
    ::testing::Values(GridCase{"Dense", 600, 20.0F, Vec3{0.0F}, 2.0F, 0.05F, false},
                      GridCase{"StepsLongerThanTheRadius", 400, 15.0F, Vec3{0.0F}, 1.0F, 2.5F, false},
                      GridCase{"ExactlyARadiusApart", 500, 12.0F, Vec3{0.0F}, 2.0F, 0.0F, true},
                      GridCase{"AllWithinOneRadius", 60, 0.7F, Vec3{0.0F}, 2.0F, 0.03F, false},
                      GridCase{"FarFromTheOrigin", 400, 20.0F, Vec3{3.0e5F, 0.0F, -7.0e5F}, 2.0F, 0.05F, false},
                      // A few walkers over a huge ground: the cells grow rather than the grid.
                      GridCase{"ThinOverAWideGround", 300, 4.0e6F, Vec3{0.0F}, 2.0e4F, 10.0F, false}),
    [](const auto& p) { return p.param.name; });

TEST(AvoidanceGrid, LeavesToThePairwiseSearchWhatItCannotStandInFor) {
    const std::vector<Vec3> positions{Vec3{0.0F}, Vec3{1.0F, 0.0F, 0.0F}};
    const std::vector<char> present{1, 1};
    AvoidanceGrid grid;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [radius, step] : {std::pair{0.0F, 0.1F}, {-2.0F, 0.1F}, {nan, 0.1F}, {inf, 0.1F}, {1.0e-20F, 0.1F},
                                       {2.0F, nan}, {2.0F, inf}, {2.0F, -0.1F}}) {
        EXPECT_FALSE(grid.rebuild(positions, present, radius, step)) << radius << " " << step;
    }
    ASSERT_TRUE(grid.rebuild(positions, present, 2.0F, 0.5F));
    EXPECT_TRUE(grid.covers(Vec3{0.0F}, Vec3{0.5F, 9.0F, -0.5F}));
    EXPECT_FALSE(grid.covers(Vec3{0.0F}, Vec3{0.0F, 0.0F, 0.6F})) << "farther than the step";
    EXPECT_TRUE(grid.covers(Vec3{0.0F}, Vec3{nan, 0.0F, 0.0F})) << "off every number, it is near nobody";
    EXPECT_FALSE(grid.covers(Vec3{nan, 0.0F, 0.0F}, Vec3{0.0F})) << "in no cell, it now has neighbours";
}

struct WalkCase {
    std::string name;
    game_test::CrowdWalkSetup setup;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class AvoidanceGridWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(AvoidanceGridWalk, LeavesTheWalkersWhereThePairwisePassDoes) {
    const auto pairwise = game_test::walk_crowd(GetParam().setup, WaypointWalker::NeighbourSearch::pairwise, 400);
    const auto grid = game_test::walk_crowd(GetParam().setup, WaypointWalker::NeighbourSearch::grid, 400);
    ASSERT_EQ(pairwise.positions.size(), 117U);
    ASSERT_EQ(grid.positions.size(), pairwise.positions.size());
    EXPECT_EQ(std::memcmp(pairwise.positions.data(), grid.positions.data(), pairwise.positions.size() * sizeof(Vec3)), 0);
    EXPECT_EQ(pairwise.targets, grid.targets);
}

// Each a speed, a radius, a height rule, a time scale, and where the walkers' parent is put.
INSTANTIATE_TEST_SUITE_P(
    Crowds, AvoidanceGridWalk,
    ::testing::Values(WalkCase{"Defaults", {2.0F, 2.0F, true, 1.0F, std::nullopt, Vec3{1.0F}}},
                      WalkCase{"WideTiltedPushes", {2.0F, 6.0F, false, 1.0F, std::nullopt, Vec3{1.0F}}},
                      WalkCase{"FastWalkersAndFastTime", {40.0F, 1.5F, true, 4.0F, std::nullopt, Vec3{1.0F}}},
                      WalkCase{"UnderATurnedScaledParent", {3.0F, 2.0F, true, 1.0F, Vec3{3.0F, 1.0F, -2.0F},
                                                            Vec3{0.3F, 2.0F, 0.7F}}},
                      // A parent this far away rounds the walkers' positions to sixteenths,
                      // more than some of their steps: the grid hands such passes to the
                      // pairwise search.
                      WalkCase{"UnderAFarParent", {3.5F, 2.0F, true, 1.0F, Vec3{6.0e5F, 0.0F, -8.0e5F}, Vec3{1.0F}}}),
    [](const auto& p) { return p.param.name; });

}  // namespace ambience_avoidance_test
