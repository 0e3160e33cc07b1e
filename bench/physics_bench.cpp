// The cost of one physics step in a level: one moving body driving past eleven trigger volumes
// among two hundred static boxes of scenery, the shapes nested in the hierarchy as a level's are.
// Beside it runs the pairwise test the step used to make (every volume against every body, each
// pair placing both shapes and looking up both rigid bodies), as its yardstick.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/components/engine_types.h"
#include "engine/core/event_log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/settings/settings_store.h"

namespace {

// Builds a level of box colliders with one rigid body, the bus, and times a physics step against a
// brute-force pass over the same colliders. Each benchmark makes its own Level, whose constructor
// ends with a world step, and then moves the bus a little before every measured pass. The move is
// inside the timed loop of both, so it adds the same cost to each.
constexpr int volume_count = 11;
constexpr int scenery_count = 200;
constexpr float volume_spacing = 40.0F;
constexpr float bus_step = 0.3F;  // 18 m/s at 60 frames a second
// 40 times 11 is 440 units; at 0.3 a call the bus needs about 1,466 calls to cover it.
constexpr float lap = volume_spacing * volume_count;

// The world is declared after the registry, log and store it is built from, so it is destroyed
// first. The bus pointer is borrowed from the world and is valid only while that lives.
struct Level {
    engine::Registry registry;
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    std::unique_ptr<engine::World> world;
    engine::SceneObject* bus = nullptr;
    float travelled = 0.0F;

    Level() {
        engine::register_engine_types(registry);
        world = std::make_unique<engine::World>(registry, log, *store);
        engine::World& w = *world;
        engine::SceneObject& root = w.create_object("Levels");
        engine::SceneObject& level = w.create_object("Level_1", &root);
        // Set off the origin, so the shapes below have a parent whose transform is not the
        // identity.
        level.set_position({3.0F, 0.0F, -2.0F});
        engine::SceneObject& triggers = w.create_object("Triggers", &level);
        for (int i = 0; i < volume_count; ++i) {
            engine::SceneObject& o = w.create_object("Volume_" + std::to_string(i), &triggers);
            o.set_position({static_cast<float>(i) * volume_spacing, 0.0F, 0.0F});
            o.set_rotation(engine::euler_degrees({0.0F, static_cast<float>(i * 7), 0.0F}));
            auto& box = o.add_component<engine::BoxCollider>();
            box.is_trigger = true;
            box.size = {8.0F, 4.0F, 8.0F};
        }
        engine::SceneObject& scenery = w.create_object("Scenery", &level);
        for (int i = 0; i < scenery_count; ++i) {
            engine::SceneObject& block = w.create_object("Block_" + std::to_string(i), &scenery);
            const float side = i % 2 == 0 ? 1.0F : -1.0F;
            // Pairs of blocks stand 4.4 units apart along x (440 over 100), one on either side of
            // the route. Block 5, for example, gets x = 2 * 4.4 = 8.8 and z = -(14 + 5 * 9) = -59.
            block.set_position({static_cast<float>(i / 2) * (lap / (scenery_count / 2.0F)), 0.0F,
                                side * (14.0F + static_cast<float>(i % 7) * 9.0F)});
            block.set_rotation(engine::euler_degrees({0.0F, static_cast<float>(i * 13 % 90), 0.0F}));
            block.add_component<engine::BoxCollider>().size = {10.0F, 20.0F, 10.0F};
        }
        bus = &w.create_object("Bus");
        bus->add_component<engine::Rigidbody>();
        auto& hull = bus->add_component<engine::BoxCollider>();
        hull.size = {2.6F, 3.3F, 12.0F};
        // Half the height of 3.3, which puts the bottom of the hull at the object's origin.
        hull.center = {0.0F, 1.65F, 0.0F};
        w.step();
    }

    void drive() {
        // Past the end of the lap the bus jumps back to 0 and drops the remainder, so travelled
        // stays between 0 and 440 however many iterations run.
        travelled = travelled + bus_step > lap ? 0.0F : travelled + bus_step;
        bus->set_position({travelled, 0.5F, -2.0F});
        // A quarter turn about y lays the hull's 12-unit length along x, the direction of travel.
        bus->set_rotation(engine::euler_degrees({0.0F, 90.0F, 0.0F}));
    }
};

// The step as it was: every collider as a volume against every collider with a rigid body.
int pairwise_overlaps(const engine::Physics& physics) {
    // Collected first so the inner loop below covers only colliders with a rigid body; here that
    // is the bus's hull alone.
    std::vector<engine::Collider*> bodies;
    for (engine::Collider* c : physics.colliders()) {
        if (c->attached_rigidbody() != nullptr) {
            bodies.push_back(c);
        }
    }
    int overlapping = 0;
    for (engine::Collider* volume : physics.colliders()) {
        for (engine::Collider* body : bodies) {
            // Skips a collider against itself and against others on the same rigid body. A volume
            // without a body gives null, which cannot equal the non-null body of the other, so it
            // goes on to the test.
            if (body == volume || body->attached_rigidbody() == volume->attached_rigidbody()) {
                continue;
            }
            const bool trigger_pair = volume->is_trigger && !body->is_trigger;
            // A solid pair counts only when the volume side has no rigid body. Two solid colliders
            // that both have bodies match neither case, and nor do two triggers.
            const bool contact_pair =
                !volume->is_trigger && !body->is_trigger && volume->attached_rigidbody() == nullptr;
            // The pair kind is checked first, so the costly shape test runs only for pairs that
            // qualify: with this level, 11 triggers and 200 blocks against one hull, or 211 tests
            // a pass.
            if ((trigger_pair || contact_pair) && volume->overlaps(*body)) {
                ++overlapping;
            }
        }
    }
    return overlapping;
}

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.drive();
        // Calls the physics step directly, so the rest of a world frame is not in the figure.
        level.world->physics().step();
    }
    state.counters["colliders"] = static_cast<double>(level.world->physics().colliders().size());
}
BENCHMARK(BM_PhysicsStep);

void BM_PairwiseYardstick(benchmark::State& state) {
    Level level;
    int overlapping = 0;
    for (auto _ : state) {
        level.drive();
        // Summed over all iterations and handed to DoNotOptimize, so that the compiler cannot
        // discard the pass; the sum itself is not reported.
        overlapping += pairwise_overlaps(level.world->physics());
        benchmark::DoNotOptimize(overlapping);
    }
    state.counters["colliders"] = static_cast<double>(level.world->physics().colliders().size());
}
BENCHMARK(BM_PairwiseYardstick);

}  // namespace
