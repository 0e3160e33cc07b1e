// The walkers' avoidance with many walkers on one sidewalk grid, beside its own yardsticks.
//
// BM_AvoidanceQuery times what one pass spends finding every walker's push through the engine's
// grid (sorting the walkers into it, then one query a walker), on the positions of a crowd that
// has spread from its waypoints. BM_AvoidanceTightHash does the same work with a spatial hash
// written as tightly as it goes (cells of the radius hashed into a table twice the walker count,
// positions packed by bucket, pushes added in the order found), and BM_AvoidancePairwise compares
// every walker with every other, as the walkers were first written. The query's counters carry
// both ratios, measured side by side in the same run: x_tight_hash (the query's time over the
// tight hash's; the goal is at most 1.2) and pairwise_x (the pairwise pass's time over the
// query's; the goal is at least 100 at 10,000 walkers).
//
// BM_WalkersPass{Grid,Pairwise} time the whole per-frame pass (moving and turning included) with
// each search. Every setup checks first that the grid gives the pairwise result to the bit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/ambience/avoidance.h"
#include "game/ambience/waypoint_walker.h"
#include "game/ambience/wpc.h"
#include "game/game_types.h"

namespace {

using engine::Vec3;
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

    [[nodiscard]] std::vector<Vec3> positions() const {
        std::vector<Vec3> out;
        for (const auto& o : walker->spawnedPrefabs) {
            out.push_back(o->position());
        }
        return out;
    }
    [[nodiscard]] game::AvoidanceRule rule() const {
        return {walker->avoidanceRadius, walker->avoidanceStrength, walker->preserveYPosition};
    }
    // The most a walker moves in one frame, as the pass widens its grid by.
    [[nodiscard]] float step() const { return std::fabs(walker->moveSpeed * world.clock().delta_time()); }
};

bool same_bits(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0;
}

// ---- the avoidance query and its yardsticks --------------------------------------------------------

// One crowd's positions as a pass sees them: every walker there and shown.
struct Snapshot {
    std::vector<Vec3> positions;
    std::vector<char> present;
    game::AvoidanceRule rule;
    float step = 0.0F;

    explicit Snapshot(int count) {
        const Crowd crowd(count, WaypointWalker::NeighbourSearch::grid);
        positions = crowd.positions();
        present.assign(positions.size(), 1);
        rule = crowd.rule();
        step = crowd.step();
    }
};

struct EngineQuery {
    game::AvoidanceGrid grid;
    std::vector<Vec3> pushes;

    void run(const Snapshot& s) {
        grid.rebuild(s.positions, s.present, s.rule.radius, s.step);
        pushes.resize(s.positions.size());
        for (std::size_t k = 0; k < s.positions.size(); ++k) {
            pushes[k] = grid.push(k, s.positions, s.present, s.rule);
        }
    }
};

struct PairwiseQuery {
    std::vector<Vec3> pushes;

    void run(const Snapshot& s) {
        pushes.resize(s.positions.size());
        for (std::size_t k = 0; k < s.positions.size(); ++k) {
            pushes[k] = game::pairwise_push(k, s.positions, s.present, s.rule);
        }
    }
};

// A spatial hash as tight as it goes: cells of the radius hashed into a power-of-two table of at
// least twice the walker count, filled by a counting sort with each walker's position packed
// beside its index, and a query over the 3 x 3 cells around a walker that tests squared distances
// first and adds the pushes in the order it finds them (so its sums may differ from the pairwise
// ones in the last bits).
struct TightHashQuery {
    struct Packed {
        float x;
        float z;
        std::uint32_t index;
    };
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> bucket_of;
    std::vector<Packed> packed;
    std::vector<Vec3> pushes;
    std::uint32_t mask = 0;
    float inverse_cell = 1.0F;

    [[nodiscard]] std::uint32_t bucket(std::int32_t x, std::int32_t z) const {
        return ((static_cast<std::uint32_t>(x) * 73856093U) ^ (static_cast<std::uint32_t>(z) * 19349663U)) & mask;
    }
    [[nodiscard]] std::int32_t cell(float v) const { return static_cast<std::int32_t>(std::floor(v * inverse_cell)); }

    void build(const Snapshot& s) {
        const std::size_t n = s.positions.size();
        std::size_t size = 1;
        while (size < 2 * n) {
            size *= 2;
        }
        mask = static_cast<std::uint32_t>(size - 1);
        inverse_cell = 1.0F / s.rule.radius;
        starts.assign(size + 1, 0);
        bucket_of.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            bucket_of[i] = bucket(cell(s.positions[i].x), cell(s.positions[i].z));
            ++starts[bucket_of[i] + 1];
        }
        for (std::size_t b = 0; b < size; ++b) {
            starts[b + 1] += starts[b];
        }
        packed.resize(n);
        std::vector<std::uint32_t> fill(starts.begin(), starts.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            packed[fill[bucket_of[i]]++] = {s.positions[i].x, s.positions[i].z, static_cast<std::uint32_t>(i)};
        }
    }

    void run(const Snapshot& s) {
        build(s);
        pushes.resize(s.positions.size());
        for (std::size_t k = 0; k < s.positions.size(); ++k) {
            const Vec3 self = s.positions[k];
            const std::int32_t cx = cell(self.x);
            const std::int32_t cz = cell(self.z);
            const float radius_squared = s.rule.radius * s.rule.radius;
            std::array<std::uint32_t, 9> seen{};
            std::size_t buckets = 0;
            Vec3 sum{0.0F};
            for (std::int32_t dz = -1; dz <= 1; ++dz) {
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    const std::uint32_t b = bucket(cx + dx, cz + dz);
                    if (std::find(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(buckets), b) !=
                        seen.begin() + static_cast<std::ptrdiff_t>(buckets)) {
                        continue;  // two cells of the nine share a bucket: visit it once
                    }
                    seen[buckets++] = b;
                    for (std::uint32_t j = starts[b]; j < starts[b + 1]; ++j) {
                        const Packed& p = packed[j];
                        const float ox = self.x - p.x;
                        const float oz = self.z - p.z;
                        if (ox * ox + oz * oz < radius_squared && p.index != k) {
                            game::add_push(sum, self, Vec3{p.x, self.y, p.z}, s.rule);
                        }
                    }
                }
            }
            pushes[k] = sum;
        }
    }
};

// The median time of a few runs of one query over the whole crowd, in seconds.
template <typename Query>
double median_seconds(Query& query, const Snapshot& s, int runs) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        query.run(s);
        benchmark::DoNotOptimize(query.pushes.data());
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

void per_walker(benchmark::State& state, std::size_t count) {
    state.counters["walkers"] = static_cast<double>(count);
    state.counters["per_walker"] = benchmark::Counter(static_cast<double>(count),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_AvoidanceQuery(benchmark::State& state) {
    const Snapshot snapshot(static_cast<int>(state.range(0)));
    EngineQuery query;
    PairwiseQuery pairwise;
    query.run(snapshot);
    pairwise.run(snapshot);
    if (!same_bits(query.pushes, pairwise.pushes)) {
        state.SkipWithError("the grid and the pairwise pass disagree");
        return;
    }
    for (auto _ : state) {
        query.run(snapshot);
        benchmark::DoNotOptimize(query.pushes.data());
    }
    per_walker(state, snapshot.positions.size());
    // The yardsticks, timed beside the query in turn so both see the same machine.
    TightHashQuery tight;
    const double engine_time = median_seconds(query, snapshot, 21);
    const double tight_time = median_seconds(tight, snapshot, 21);
    const double pairwise_time = median_seconds(pairwise, snapshot, 5);
    state.counters["x_tight_hash"] = engine_time / tight_time;
    state.counters["pairwise_x"] = pairwise_time / engine_time;
}

template <typename Query>
void time_query(benchmark::State& state) {
    const Snapshot snapshot(static_cast<int>(state.range(0)));
    Query query;
    for (auto _ : state) {
        query.run(snapshot);
        benchmark::DoNotOptimize(query.pushes.data());
    }
    per_walker(state, snapshot.positions.size());
}

void BM_AvoidanceTightHash(benchmark::State& state) { time_query<TightHashQuery>(state); }
void BM_AvoidancePairwise(benchmark::State& state) { time_query<PairwiseQuery>(state); }

BENCHMARK(BM_AvoidanceQuery)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AvoidanceTightHash)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AvoidancePairwise)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---- the whole pass -----------------------------------------------------------------------------

void run_pass(benchmark::State& state, WaypointWalker::NeighbourSearch search) {
    const auto count = static_cast<int>(state.range(0));
    Crowd crowd(count, search);
    {
        const Crowd other(count, search == WaypointWalker::NeighbourSearch::grid ? WaypointWalker::NeighbourSearch::pairwise
                                                                                  : WaypointWalker::NeighbourSearch::grid);
        if (crowd.positions().size() != static_cast<std::size_t>(count) ||
            !same_bits(crowd.positions(), other.positions())) {
            state.SkipWithError("the grid and the pairwise pass disagree");
            return;
        }
    }
    for (auto _ : state) {
        crowd.walker->move_walkers();
    }
    per_walker(state, static_cast<std::size_t>(count));
}

void BM_WalkersPassPairwise(benchmark::State& state) { run_pass(state, WaypointWalker::NeighbourSearch::pairwise); }
void BM_WalkersPassGrid(benchmark::State& state) { run_pass(state, WaypointWalker::NeighbourSearch::grid); }

BENCHMARK(BM_WalkersPassPairwise)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkersPassGrid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
