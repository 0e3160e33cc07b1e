/*
 * Runs a hand-built world frame by frame and checks how a path spawner places walkers, moves them,
 * hides distant ones and pushes close ones apart. The usual order is to build a path and a
 * spawner, set the spawner's fields, then step, because spawning happens in the first frame the
 * spawner is active. After that the tests read, and sometimes overwrite, three lists in which
 * index i belongs to walker i: the copies, their target indices and their directions. A time scale
 * of zero freezes movement while the frame pass still runs. The walkers' parent is static, so it
 * is shared by all spawners in a world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ambience_world.h"
#include "game/ambience/waypoint_walker.h"

namespace ambience_walker_test {

namespace {
using engine::Vec3;
using game::WaypointWalker;
using game_test::AmbienceWorld;

// The three points lie one unit apart along +z, so a walker that ends up on the wrong one differs
// by a whole unit.
const Vec3 P0{0.0F, 0.0F, 0.0F};
const Vec3 P1{0.0F, 0.0F, 1.0F};
const Vec3 P2{0.0F, 0.0F, 2.0F};

// The world's log collects lines from everything that runs in it, so the lines are picked by the
// component's prefix. The level in front is kept and the order is that of logging, which lets
// tests compare severity, text and sequence at once.
std::vector<std::string> walker_lines(const AmbienceWorld& w) {
    std::vector<std::string> out;
    for (const auto& l : w.lines()) {
        if (l.find("WaypointWalker: ") != std::string::npos) {
            out.push_back(l);
        }
    }
    return out;
}
}  // namespace

// ---- spawning ----------------------------------------------------------------------------------

struct SpawnCase {
    std::string name;
    int templates;
    // This is an upper limit, not a promise: with one template and three waypoints, 5 clones give
    // only 3 walkers, one per pairing of template and waypoint.
    int clones;
    // The length of this list is also the expected number of walkers, and it must match the length
    // of figures, since both are read with the same index.
    std::vector<int> waypoints;   // the spawn waypoint of each walker
    std::vector<int> figures;     // the template of each walker
};

class Spawning : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(Spawning, CopiesTemplatesOntoValidWaypointsInTurn) {
    const SpawnCase& c = GetParam();
    AmbienceWorld w;
    // With time frozen the copies cannot move during the frame that spawns them, so their
    // positions can be compared exactly with the waypoints.
    w.world.set_time_scale(0.0F);
    auto& walker = w.walker(w.path({P0, P1, P2}), c.clones);
    walker.player = {};  // keeps the walkers on their spawn targets
    // The helper that builds the spawner has already given it one figure. Without clearing, that
    // figure would take part and shift the template numbers the cases expect.
    walker.prefabToSpawn.clear();
    for (int t = 0; t < c.templates; ++t) {
        engine::SceneObject& figure = w.figure("T" + std::to_string(t));
        // The templates are turned by 30 degrees so that the identity check on the copies means
        // something; an unturned template would pass it even if its rotation were copied.
        figure.set_rotation(engine::euler_degrees({0.0F, 30.0F, 0.0F}));
        walker.prefabToSpawn.push_back(figure.handle());
    }
    w.step();

    // This has to stop the test on a mismatch, because the loop below indexes the walker lists by
    // the expected count.
    ASSERT_EQ(walker.spawnedPrefabs.size(), c.waypoints.size());
    const std::vector<Vec3> spots{P0, P1, P2};
    for (std::size_t i = 0; i < c.waypoints.size(); ++i) {
        const engine::SceneObject* copy = walker.spawnedPrefabs[i].get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), "T" + std::to_string(c.figures[i]) + "(Clone)") << i;
        EXPECT_EQ(copy->position(), spots[static_cast<std::size_t>(c.waypoints[i])]) << i;
        EXPECT_EQ(copy->rotation(), engine::identity_rotation) << "not the template's rotation";
        EXPECT_EQ(copy->parent(), WaypointWalker::parentObject.get());
        EXPECT_EQ(walker.currentWaypointIndices[i], c.waypoints[i]);
        // Direction 1 means going up the list; a walker turns to -1 when it runs out of waypoints
        // ahead.
        EXPECT_EQ(walker.waypointDirections[i], 1);
    }
    const auto lines = walker_lines(w);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "info: WaypointWalker: Successfully spawned " + std::to_string(c.waypoints.size()) + " prefabs."),
              lines.end());
}

// In the second case walker i takes waypoint i modulo 3 and template i modulo 2, so walker 3 is
// template 1 on waypoint 0 and walker 4 is template 0 on waypoint 1. With no clones the success
// line is still expected, with a count of 0. The case names become part of the test names, so they
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Spawning,
                         ::testing::Values(SpawnCase{"one_template_at_most_one_per_waypoint", 1, 5, {0, 1, 2}, {0, 0, 0}},
                                           SpawnCase{"two_templates_fill_up_to_the_clone_count", 2, 5,
                                                     {0, 1, 2, 0, 1}, {0, 1, 0, 1, 0}},
                                           SpawnCase{"no_clones", 1, 0, {}, {}}),
                         [](const auto& p) { return p.param.name; });

TEST(Spawning, PutsEveryWalkerUnderOneSharedParentMadeOnDemand) {
    AmbienceWorld w;
    auto& first = w.walker(w.path({P0}), 1);
    auto& second = w.walker(w.path({P1}), 1);
    // Both spawners start in this one frame, so the second has to find the parent the first has
    // just made. The world resets the statics when it is built, so none is left from an earlier
    // test.
    w.step();
    const engine::SceneObject* parent = WaypointWalker::parentObject.get();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->name(), "SpawnedPrefabsParent");
    EXPECT_EQ(first.spawnedPrefabs[0]->parent(), parent);
    EXPECT_EQ(second.spawnedPrefabs[0]->parent(), parent);
    EXPECT_EQ(parent->children().size(), 2U);
}

// A copy of a spawner (a template copy, a copied level) carries every designer value the registry
// lists and none of the walkers of the original.
TEST(Spawning, ACopyCarriesTheDesignerValuesAndMakesItsOwnWalkers) {
    AmbienceWorld w;
    auto& original = w.walker(w.path({P0, P1}), 2);
    original.moveSpeed = 7.0F;
    original.activationRange = 12.0F;
    original.preserveYPosition = false;
    original.neighbour_search = WaypointWalker::NeighbourSearch::pairwise;
    // The original must have walkers before it is copied, otherwise the empty lists checked on the
    // copy would prove nothing.
    w.step();
    ASSERT_EQ(original.spawnedPrefabs.size(), 2U);

    // No frame runs after this, so the copy has not started and its lists show only what copying
    // itself brought along.
    const engine::SceneObject& copy_object = w.world.instantiate(original.object());
    const auto* copy = copy_object.get_component<WaypointWalker>();
    ASSERT_NE(copy, nullptr);
    int designer_fields = 0;
    // The fields come from the registry and are compared as text, so a designer field registered
    // later is covered without touching this test. The count afterwards guards against a loop that
    // compared nothing.
    for (const auto& f : original.type().fields) {
        if (f.role == engine::FieldRole::designer) {
            ++designer_fields;
            EXPECT_EQ(engine::describe(f.get(copy)), engine::describe(f.get(&original))) << f.name;
        }
    }
    EXPECT_GT(designer_fields, 0);
    EXPECT_EQ(copy->neighbour_search, WaypointWalker::NeighbourSearch::pairwise);
    EXPECT_TRUE(copy->spawnedPrefabs.empty());
    EXPECT_TRUE(copy->currentWaypointIndices.empty());
}

TEST(Spawning, MakesANewSharedParentWhenTheOldOneIsGone) {
    AmbienceWorld w;
    w.walker(w.path({P0}), 1);
    w.step();
    engine::SceneObject* old_parent = WaypointWalker::parentObject.get();
    ASSERT_NE(old_parent, nullptr);
    w.world.destroy(*old_parent);  // as an unloaded scene takes it
    // The destroy needs a frame to take effect; only then does the next spawner meet a parent that
    // is really gone.
    w.step();
    auto& later = w.walker(w.path({P1}), 1);
    w.step();
    ASSERT_TRUE(WaypointWalker::parentObject.alive());
    EXPECT_EQ(later.spawnedPrefabs[0]->parent(), WaypointWalker::parentObject.get());
    EXPECT_EQ(WaypointWalker::parentObject->name(), "SpawnedPrefabsParent");
}

TEST(Spawning, AWaypointListedTwiceIsTargetedByItsFirstIndex) {
    AmbienceWorld w;
    w.world.set_time_scale(0.0F);
    auto& container = w.path({P0, P1});
    container.waypoints.push_back(container.waypoints[0]);  // P0 again, at index 2
    // Three clones are needed so that the third walker is placed through the repeated entry at
    // index 2. It stands on P0 and records index 0, hence the expected targets 0, 1, 0.
    auto& walker = w.walker(container, 3);
    walker.player = {};  // keeps the walkers from taking their next targets
    w.step();
    EXPECT_EQ(walker.spawnedPrefabs[2]->position(), P0);
    EXPECT_EQ(walker.currentWaypointIndices, (std::vector<std::int32_t>{0, 1, 0}));
}

struct SetupCase {
    std::string name;
    // Runs after the spawner is fully set up and before its first frame, so it can damage anything
    // the start will look at.
    std::function<void(AmbienceWorld&, WaypointWalker&)> spoil;
    // The whole expected output of the start, in order and with levels; an extra or missing line
    // fails the case.
    std::vector<std::string> lines;
    std::size_t spawned;
};

class StartChecks : public ::testing::TestWithParam<SetupCase> {};

TEST_P(StartChecks, LogEachProblemAndSpawnOnlyWhenEverythingIsThere) {
    const SetupCase& c = GetParam();
    AmbienceWorld w;
    w.world.set_time_scale(0.0F);
    auto& walker = w.walker(w.path({P0, std::nullopt, P2}), 2);
    walker.player = {};  // the per-frame pass stops early, so only the start speaks
    c.spoil(w, walker);
    w.step();
    std::vector<std::string> start_lines = walker_lines(w);
    // Without a player the frame pass may add its own line after those of the start. Only a last
    // line that mentions the player is dropped, so cases that end without one keep all their
    // lines.
    if (!start_lines.empty() && start_lines.back().find("Player transform") != std::string::npos) {
        start_lines.pop_back();
    }
    EXPECT_EQ(start_lines, c.lines);
    EXPECT_EQ(walker.spawnedPrefabs.size(), c.spawned);
}

// The path has three entries with index 1 empty, and the spawner has one template and asks for two
// clones. Untouched, that gives 2 valid waypoints and 2 walkers; with one more waypoint gone, one
// template on one waypoint gives only 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartChecks,
    ::testing::Values(
        SetupCase{"everything_there",
                  [](AmbienceWorld&, WaypointWalker&) {},
                  {"warning: WaypointWalker: Waypoint at index 1 is null. It will be skipped.",
                   "info: WaypointWalker: Found 2 valid waypoints out of 3 total waypoints.",
                   "info: WaypointWalker: Found 1 valid prefabs.",
                   "info: WaypointWalker: Successfully spawned 2 prefabs."},
                  2},
        SetupCase{"no_container",
                  [](AmbienceWorld&, WaypointWalker& k) { k.waypointsContainer = {}; },
                  {"error: WaypointWalker: waypointsContainer is not assigned. Please assign it in the Inspector.",
                   "error: WaypointWalker: waypointsContainer is not assigned. Please assign it in the Inspector."},
                  0},
        SetupCase{"empty_list",
                  [](AmbienceWorld&, WaypointWalker& k) { k.waypointsContainer->waypoints.clear(); },
                  {"warning: WaypointWalker: No waypoints found. Please add waypoints to the waypointsContainer in the inspector.",
                   "warning: WaypointWalker: No waypoints found in the waypointsContainer."},
                  0},
        SetupCase{"only_nulls",
                  [](AmbienceWorld&, WaypointWalker& k) { k.waypointsContainer->waypoints = {{}, {}}; },
                  {"warning: WaypointWalker: Waypoint at index 0 is null. It will be skipped.",
                   "warning: WaypointWalker: Waypoint at index 1 is null. It will be skipped.",
                   "error: WaypointWalker: No valid waypoints found. Please add valid waypoints to the waypointsContainer."},
                  0},
        SetupCase{"a_destroyed_waypoint_counts_as_null",
                  [](AmbienceWorld& w, WaypointWalker& k) {
                      // Held back until the destroy has taken effect.
                      k.object().set_active(false);
                      // Destroying the object leaves its entry in the list, so the total stays 3
                      // while the valid count drops to 1.
                      w.world.destroy(k.waypointsContainer->waypoints[0]->object());
                      w.step();
                      k.object().set_active(true);
                  },
                  {"warning: WaypointWalker: Waypoint at index 0 is null. It will be skipped.",
                   "warning: WaypointWalker: Waypoint at index 1 is null. It will be skipped.",
                   "info: WaypointWalker: Found 1 valid waypoints out of 3 total waypoints.",
                   "info: WaypointWalker: Found 1 valid prefabs.",
                   "info: WaypointWalker: Successfully spawned 1 prefabs."},
                  1},
        SetupCase{"no_templates",
                  [](AmbienceWorld&, WaypointWalker& k) { k.prefabToSpawn.clear(); },
                  {"warning: WaypointWalker: Waypoint at index 1 is null. It will be skipped.",
                   "info: WaypointWalker: Found 2 valid waypoints out of 3 total waypoints.",
                   "error: WaypointWalker: No valid prefabs found. Please assign valid prefabs in the inspector."},
                  0},
        SetupCase{"empty_template_entries_are_skipped",
                  [](AmbienceWorld&, WaypointWalker& k) {
                      // One empty entry goes in front and one behind, which moves the real
                      // template to index 1; that is why the warnings name 0 and 2.
                      k.prefabToSpawn.insert(k.prefabToSpawn.begin(), engine::ObjectRef{});
                      k.prefabToSpawn.emplace_back();
                  },
                  {"warning: WaypointWalker: Waypoint at index 1 is null. It will be skipped.",
                   "info: WaypointWalker: Found 2 valid waypoints out of 3 total waypoints.",
                   "warning: WaypointWalker: Prefab at index 0 is null. It will be skipped.",
                   "warning: WaypointWalker: Prefab at index 2 is null. It will be skipped.",
                   "info: WaypointWalker: Found 1 valid prefabs.",
                   "info: WaypointWalker: Successfully spawned 2 prefabs."},
                  2}),
    [](const auto& p) { return p.param.name; });

TEST(StartChecks, ASpawnerUnderAnInactiveLevelRootDoesNotStartUntilItsLevelIsShown) {
    AmbienceWorld w;
    engine::SceneObject& level = w.world.create_object("Level_2");
    level.set_active(false);
    // Only the spawner hangs below the hidden level. The path and the player stay active, so the
    // level alone holds back the start.
    auto& walker = w.walker(w.path({P0}), 1, P0, &level);
    w.step(5);
    EXPECT_TRUE(walker_lines(w).empty());
    EXPECT_TRUE(walker.spawnedPrefabs.empty());
    level.set_active(true);
    w.step();
    EXPECT_EQ(walker.spawnedPrefabs.size(), 1U);
}

namespace {
// ---- walking -----------------------------------------------------------------------------------

// The targets a lone walker takes, in order, over `seconds`.
std::vector<int> targets_taken(AmbienceWorld& w, WaypointWalker& walker, double seconds) {
    // Only changes are recorded, so a target held for many frames appears once. Spawning and the
    // first choice of a target share a frame, so the list begins with the first waypoint walked
    // to, not with the spawn waypoint.
    std::vector<int> taken;
    for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
        w.step();
        // The checked access throws if nothing was spawned, instead of reading past an empty list.
        const int target = walker.currentWaypointIndices.at(0);
        if (taken.empty() || taken.back() != target) {
            taken.push_back(target);
        }
    }
    return taken;
}
}  // namespace

TEST(Walking, GoesBackAndForthAlongThePathWithoutWrapping) {
    AmbienceWorld w;
    // Turns come about 0.1 short of each waypoint, so at roughly 1.95, 3.95, 5.85 and 7.85
    // seconds. The next would come near 9.75, so a run of 9.5 seconds ends after the fourth turn,
    // with the walker going up the list again.
    auto& walker = w.walker(w.path({P0, {Vec3{0.0F, 0.0F, 4.0F}}, {Vec3{0.0F, 0.0F, 8.0F}}}), 1);
    // 2 units a second: 2 s per leg; the first frame takes waypoint 1 as the target at once.
    EXPECT_EQ(targets_taken(w, walker, 9.5), (std::vector<int>{1, 2, 1, 0, 1}));
    EXPECT_EQ(walker.waypointDirections[0], 1);
}

TEST(Walking, ComesWithinReachOfEachWaypointButIsNeverSnappedOntoIt) {
    AmbienceWorld w;
    // At 2 units a second a frame covers 1/30, and 0.95 is 28.5 such steps, so no step can end
    // exactly on the waypoint by chance.
    auto& walker = w.walker(w.path({P0, {Vec3{0.0F, 0.0F, 0.95F}}}), 1);
    w.step();  // target 1
    engine::SceneObject& figure = *walker.spawnedPrefabs[0].get();
    // The turn is due after about 26 steps; the cap of 60 frames ends the loop if it never comes,
    // and the check below then fails.
    for (int f = 0; f < 60 && walker.currentWaypointIndices[0] == 1; ++f) {
        w.step();
    }
    // Each step is 2/60 long: the walker takes the turn within 0.1 of the waypoint, where it stands.
    EXPECT_EQ(walker.currentWaypointIndices[0], 0);
    EXPECT_NE(figure.position().z, 0.95F);
    // The margin is the reach of 0.1 plus one step, which leaves room for a step taken in the
    // frame of the turn.
    EXPECT_LT(std::fabs(figure.position().z - 0.95F), 0.1F + 2.0F / 60.0F);
}

TEST(Walking, WithOneValidWaypointStaysAndFlipsItsDirectionAtEveryArrival) {
    AmbienceWorld w;
    auto& walker = w.walker(w.path({std::nullopt, P1, std::nullopt}), 1);
    std::vector<int> directions;
    for (int f = 0; f < 4; ++f) {
        w.step();
        directions.push_back(walker.waypointDirections[0]);
    }
    // The walker stands on its only waypoint, so every frame counts as an arrival. No other entry
    // is valid either way, so the direction flips while the target stays at 1.
    EXPECT_EQ(directions, (std::vector<int>{-1, 1, -1, 1}));
    EXPECT_EQ(walker.spawnedPrefabs[0]->position(), P1);
    EXPECT_EQ(walker.currentWaypointIndices[0], 1);
}

TEST(Walking, SkipsANullEntryBothWays) {
    AmbienceWorld w;
    auto& walker = w.walker(w.path({P0, std::nullopt, {Vec3{0.0F, 0.0F, 4.0F}}}), 1);
    EXPECT_EQ(targets_taken(w, walker, 5.0), (std::vector<int>{2, 0, 2}));
    const auto lines = walker_lines(w);
    // Some 300 frames have passed over the empty entry by now, so a count of one shows that only
    // the start reports it and the walk skips it silently.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "warning: WaypointWalker: Waypoint at index 1 is null. It will be skipped."),
              1);
}

TEST(Walking, ATargetThatBecomesInvalidIsReplacedByTheNextValidOneAhead) {
    AmbienceWorld w;
    auto& container = w.path({P0, P1, P2, {Vec3{0.0F, 0.0F, 3.0F}}});
    auto& walker = w.walker(container, 1);
    w.step();  // target 1
    // The entry is emptied, not erased, so the later waypoints keep their indices and the stored
    // target still points at the same place in the list.
    container.waypoints[1] = {};
    w.step();
    EXPECT_EQ(walker.currentWaypointIndices[0], 2);
    // Now only index 0 is valid, and it lies behind a walker going up the list. The search looks
    // ahead only, so it finds nothing and does not turn the walker round.
    container.waypoints[2] = {};
    container.waypoints[3] = {};
    w.step();
    w.step();
    const auto lines = walker_lines(w);
    EXPECT_EQ(lines.back(), "warning: WaypointWalker: No valid waypoints found from index 2. Skipping this prefab.");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.back()), 2) << "every frame while it lasts";
    EXPECT_EQ(walker.currentWaypointIndices[0], 2) << "the target stays while skipped";
}

TEST(Walking, BadStateIsLoggedAndOnlyThatWalkerSkipped) {
    AmbienceWorld w;
    w.world.set_time_scale(0.0F);
    auto& walker = w.walker(w.path({P0, P1, P2}), 3);
    w.step();
    w.world.destroy(*walker.spawnedPrefabs[1].get());
    w.step();
    // Counting the lines here separates the output of the one frame under test from that of the
    // spawn and the destroy.
    const std::size_t before = walker_lines(w).size();
    // The path has indices 0 to 2, so 7 is out of range for walker 0. Removing the last direction
    // then leaves walker 2 with a target but no direction.
    walker.currentWaypointIndices[0] = 7;
    walker.waypointDirections.pop_back();
    w.step();
    const auto lines = walker_lines(w);
    const std::vector<std::string> frame_lines(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
    // Walker 1 is gone and skipped without a word; 0 and 2 are each named.
    EXPECT_EQ(frame_lines, (std::vector<std::string>{
                               "error: WaypointWalker: Waypoint index 7 is out of range.",
                               "error: WaypointWalker: Index 2 is out of bounds for currentWaypointIndices or "
                               "waypointDirections lists."}));
}

TEST(Walking, StandsStillAtTimeScaleZero) {
    AmbienceWorld w;
    auto& walker = w.walker(w.path({P0, {Vec3{0.0F, 0.0F, 10.0F}}}), 2);
    w.step(10);
    const Vec3 a = walker.spawnedPrefabs[0]->position();
    const Vec3 b = walker.spawnedPrefabs[1]->position();
    w.world.set_time_scale(0.0F);
    w.step(120);
    EXPECT_EQ(walker.spawnedPrefabs[0]->position(), a);
    EXPECT_EQ(walker.spawnedPrefabs[1]->position(), b);
    w.world.set_time_scale(1.0F);
    w.step();
    EXPECT_NE(walker.spawnedPrefabs[0]->position(), a);
}

TEST(Walking, TurnsTowardsItsTargetAboutTheVerticalAxis) {
    AmbienceWorld w;
    auto& walker = w.walker(w.path({P0, {Vec3{10.0F, 5.0F, 0.0F}}}), 1);
    // The target is at least 10 units away, which takes 5 seconds at 2 units a second. After 2
    // seconds the walker is still on its way there and has had time to finish turning.
    w.step(120);
    const Vec3 forward = walker.spawnedPrefabs[0]->forward();
    EXPECT_NEAR(forward.x, 1.0F, 1e-3F);
    EXPECT_NEAR(forward.y, 0.0F, 1e-6F) << "the pitch of the slope is not taken";
}

// ---- activation --------------------------------------------------------------------------------

struct RangeCase {
    std::string name;
    float player_x;
    // Expected both for being active and for having moved, since a walker out of range is neither
    // shown nor advanced.
    bool shown;
};

class Activation : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Activation, ShowsAndMovesOnlyTheWalkersWithinRangeOfThePlayer) {
    const RangeCase& c = GetParam();
    AmbienceWorld w;
    // The range is inclusive: a player exactly 50 away still shows the walker, one 50.01 away does
    // not.
    auto& walker = w.walker(w.path({P0, {Vec3{0.0F, 0.0F, -10.0F}}}), 1, {c.player_x, 0.0F, 0.0F});
    w.step(2);
    engine::SceneObject& figure = *walker.spawnedPrefabs[0].get();
    EXPECT_EQ(figure.active_self(), c.shown);
    EXPECT_EQ(figure.position() != P0, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, Activation,
                         ::testing::Values(RangeCase{"at_fifty", 50.0F, true}, RangeCase{"at_fifty_point_o_one", 50.01F, false}),
                         [](const auto& p) { return p.param.name; });

TEST(Activation, AHiddenWalkerKeepsItsPlaceAndTargetAndGoesOnWhenThePlayerReturns) {
    AmbienceWorld w;
    auto& walker = w.walker(w.path({P0, {Vec3{0.0F, 0.0F, 10.0F}}}), 1);
    w.step(30);
    const Vec3 at = walker.spawnedPrefabs[0]->position();
    // At 500 units the player is far outside the range, so the walker is hidden from the next
    // frame on.
    w.player().set_position({500.0F, 0.0F, 0.0F});
    w.step(30);
    EXPECT_FALSE(walker.spawnedPrefabs[0]->active_self());
    EXPECT_EQ(walker.spawnedPrefabs[0]->position(), at);
    w.player().set_position(P0);
    w.step();
    EXPECT_TRUE(walker.spawnedPrefabs[0]->active_self());
    // A single frame both shows the walker again and moves it on, still towards the far end of the
    // path.
    EXPECT_GT(walker.spawnedPrefabs[0]->position().z, at.z);
}

namespace {
// ---- avoidance ---------------------------------------------------------------------------------

// Two walkers heading along +z, placed by hand, the first at the origin.
struct Pair {
    AmbienceWorld w;
    // Points into the world above, so it is valid only as long as this object lives.
    WaypointWalker* walker = nullptr;
    Pair(const Vec3& second_at, bool preserve_y = true) {
        w.world.set_time_scale(0.0F);
        walker = &w.walker(w.path({P0, {Vec3{0.0F, 0.0F, 40.0F}}}), 2);
        walker->preserveYPosition = preserve_y;
        // This frame spawns the two walkers on the ends of the path. Positions and targets are set
        // only afterwards, because the spawn would overwrite them, and time stays frozen until
        // both are in place.
        w.step();
        walker->spawnedPrefabs[0]->set_position(P0);
        walker->spawnedPrefabs[1]->set_position(second_at);
        // The second walker was spawned on waypoint 1 and would turn back towards 0; giving both
        // the same target makes them walk side by side.
        walker->currentWaypointIndices = {1, 1};
        w.world.set_time_scale(1.0F);
    }
    Vec3 step_of_first() {
        w.step();
        return walker->spawnedPrefabs[0]->position() - P0;
    }
};
}  // namespace

TEST(Avoidance, WalkersOneUnitApartPushEachOtherWithWeightThreeQuarters) {
    Pair pair({1.0F, 0.0F, 0.0F});
    const Vec3 step = pair.step_of_first();
    // (0, 0, 1) + 0.75 (-1, 0, 0), normalised, times 2 units a second for one frame.
    const Vec3 expected = glm::normalize(Vec3{-0.75F, 0.0F, 1.0F}) * 2.0F / 60.0F;
    // The sum (-0.75, 0, 1) has length 1.25, so the direction is (-0.6, 0, 0.8) and one frame of
    // 1/30 unit gives about (-0.02, 0, 0.0267).
    EXPECT_NEAR(step.x, expected.x, 1e-6F);
    EXPECT_NEAR(step.z, expected.z, 1e-6F);
}

TEST(Avoidance, OnlyTheHorizontalDistanceCountsAndThePushStaysHorizontal) {
    Pair pair({1.0F, 30.0F, 0.0F});
    const Vec3 step = pair.step_of_first();
    EXPECT_LT(step.x, 0.0F) << "30 units above still counts as 1 apart";
    EXPECT_EQ(step.y, 0.0F);
}

TEST(Avoidance, WithoutPreservingHeightThePushTiltsAndTheMoveKeepsItsHeight) {
    // The path is level, so any downward part of the step can come only from the push away from
    // the higher neighbour.
    Pair pair({1.0F, 1.0F, 0.0F}, false);
    const Vec3 step = pair.step_of_first();
    EXPECT_LT(step.y, 0.0F);
    EXPECT_LT(step.x, 0.0F);
}

TEST(Avoidance, WalkersTwoUnitsApartDoNotPush) {
    // Two units is the exact edge at which the push ends, so the sideways step must be zero and
    // not merely small.
    Pair pair({2.0F, 0.0F, 0.0F});
    const Vec3 step = pair.step_of_first();
    EXPECT_EQ(step.x, 0.0F);
}

TEST(Avoidance, SeesTheWalkersBeforeItAsThisPassLeftThem) {
    // Walker 0 is out of range this frame: it is hidden before walker 1 looks, so it does not push.
    AmbienceWorld w;
    w.world.set_time_scale(0.0F);
    const Vec3 far_end{0.0F, 0.0F, 40.0F};
    auto& walker = w.walker(w.path({P0, far_end}), 2);
    w.step();
    // The range is narrowed only after the spawn, since walker 1 starts 40 units from the player
    // and would have been hidden. Then walker 0 at 10.5 is outside and walker 1 at 9.5 inside, one
    // unit apart and close enough to push.
    walker.activationRange = 10.0F;
    walker.spawnedPrefabs[0]->set_position({-10.5F, 0.0F, 0.0F});
    walker.spawnedPrefabs[1]->set_position({-9.5F, 0.0F, 0.0F});
    walker.currentWaypointIndices = {1, 1};
    // Walker 0 must still be active here, so that it is the coming pass that hides it, before
    // walker 1 is handled.
    ASSERT_TRUE(walker.spawnedPrefabs[0]->active_in_hierarchy());
    w.world.set_time_scale(1.0F);
    w.step();
    EXPECT_FALSE(walker.spawnedPrefabs[0]->active_self());
    const Vec3 start{-9.5F, 0.0F, 0.0F};
    const Vec3 unpushed = start + glm::normalize(far_end - start) * 2.0F / 60.0F;
    EXPECT_NEAR(glm::distance(walker.spawnedPrefabs[1]->position(), unpushed), 0.0F, 1e-6F)
        << "no push from a hidden walker";
}

namespace {
// ---- the grid search -----------------------------------------------------------------------------

std::vector<Vec3> crowd_positions(WaypointWalker::NeighbourSearch search, int frames) {
    // The crowd is built from a fixed random seed, so two calls with the same frame count differ
    // only in the search.
    return game_test::walk_crowd({}, search, frames).positions;
}
}  // namespace

TEST(AvoidanceGrid, GivesTheSamePositionsToTheLastBitAsThePairwisePass) {
    const auto pairwise = crowd_positions(WaypointWalker::NeighbourSearch::pairwise, 300);
    const auto grid = crowd_positions(WaypointWalker::NeighbourSearch::grid, 300);
    // The destroyed walker keeps its slot with a marker position, so it is part of the 117. Equal
    // sizes are also what keeps the byte comparison below inside both arrays.
    ASSERT_EQ(pairwise.size(), 117U);  // 39 valid waypoints, 3 figures
    ASSERT_EQ(grid.size(), pairwise.size());
    // Comparing bytes allows no tolerance: even a different order of adding the pushes could
    // change the last bit and, over 300 frames, grow into different paths.
    EXPECT_EQ(std::memcmp(pairwise.data(), grid.data(), pairwise.size() * sizeof(Vec3)), 0);
}

}  // namespace ambience_walker_test
