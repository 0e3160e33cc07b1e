// The walkers' per-frame pass with many walkers on one sidewalk grid: every other walker compared
// (pairwise, as first written) against neighbours found through the avoidance grid. Both must
// leave the walkers on the same positions, to the bit; the setup checks that before timing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/ambience/waypoint_walker.h"
#include "game/ambience/wpc.h"
#include "game/game_types.h"

namespace {

using game::WaypointWalker;

constexpr int figures = 20;

// N walkers on N / 20 waypoints spread over a square of about 4 square units per walker, so each
// has a few others within the avoidance radius; the player stands in the middle with every
// walker in range.
struct Crowd {
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    engine::World world{game::registry(), log, *store};
    WaypointWalker* walker = nullptr;

    Crowd(int count, WaypointWalker::NeighbourSearch search) {
        WaypointWalker::parentObject = {};
        const int waypoints = count / figures;
        const auto side = static_cast<float>(std::sqrt(4.0 * count));
        const int per_row = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(waypoints))));
        engine::SceneObject& path_object = world.create_object("Sidewalk");
        auto& path = path_object.add_component<game::WPC>();
        for (int i = 0; i < waypoints; ++i) {
            engine::SceneObject& w = world.create_object("WP_" + std::to_string(i), &path_object);
            const float x = (static_cast<float>(i % per_row) + 0.5F) / static_cast<float>(per_row) * side - side / 2.0F;
            const float z = (static_cast<float>(i / per_row) + 0.5F) / static_cast<float>(per_row) * side - side / 2.0F;
            w.set_position({x + 0.37F * static_cast<float>(i % 3), 0.0F, z});
            path.waypoints.push_back(w.add_component<game::WPC_Waypoint>().handle<game::WPC_Waypoint>());
        }
        engine::SceneObject& bus = world.create_object("Bus");
        engine::SceneObject& spawner = world.create_object("Walkers");
        walker = &spawner.add_component<WaypointWalker>();
        walker->waypointsContainer = path.handle<game::WPC>();
        for (int f = 0; f < figures; ++f) {
            walker->prefabToSpawn.push_back(world.create_template("Figure_" + std::to_string(f)).handle());
        }
        walker->numberOfClones = count;
        walker->player = bus.handle();
        walker->activationRange = 1.0e6F;
        walker->neighbour_search = search;
        // Spawn, then let the crowd spread from its waypoints before anything is timed.
        for (int frame = 0; frame < 60; ++frame) {
            world.step();
        }
    }
    ~Crowd() { WaypointWalker::parentObject = {}; }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    [[nodiscard]] std::vector<engine::Vec3> positions() const {
        std::vector<engine::Vec3> out;
        for (const auto& o : walker->spawnedPrefabs) {
            out.push_back(o->position());
        }
        return out;
    }
};

void run(benchmark::State& state, WaypointWalker::NeighbourSearch search) {
    const auto count = static_cast<int>(state.range(0));
    Crowd crowd(count, search);
    {
        Crowd other(count, search == WaypointWalker::NeighbourSearch::grid ? WaypointWalker::NeighbourSearch::pairwise
                                                                            : WaypointWalker::NeighbourSearch::grid);
        const auto a = crowd.positions();
        const auto b = other.positions();
        if (a.size() != static_cast<std::size_t>(count) ||
            std::memcmp(a.data(), b.data(), a.size() * sizeof(engine::Vec3)) != 0) {
            state.SkipWithError("the grid and the pairwise pass disagree");
            return;
        }
    }
    for (auto _ : state) {
        crowd.walker->move_walkers();
    }
    state.counters["walkers"] = count;
}

void BM_WalkersPairwise(benchmark::State& state) { run(state, WaypointWalker::NeighbourSearch::pairwise); }
void BM_WalkersGrid(benchmark::State& state) { run(state, WaypointWalker::NeighbourSearch::grid); }

BENCHMARK(BM_WalkersPairwise)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkersGrid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
