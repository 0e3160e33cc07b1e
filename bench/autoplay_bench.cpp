// The game played headless by the autopilot with the shipped scene data, two ways:
//   WholeSessionOnAutoplay  `busgame run --fresh --autoplay` as the runner makes it: the scene data
//                           loaded and checked, launch, menu, all ten levels and out of the game,
//                           with its settings store on disk;
//   TenLevelsOnAutoplay     from level 1's first frame to the menu that follows the tenth level's
//                           Next, in a world of its own with the store in memory.
// Each reports simulated seconds per wall second (sim_per_wall; aim: 2,500 or more for the whole
// session) and the process's peak resident memory so far (peak_rss_MB; aim: 15 MB or less), which
// the benchmark library's own share is part of.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "app/run_game.h"
#include "app/run_options.h"
#include "engine/core/event_log.h"
#include "engine/core/world.h"
#include "engine/scene_data/scene_library.h"
#include "engine/settings/settings_store.h"
#include "game/ads/ads_controller.h"
#include "game/game_types.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "platform/autopilot/autopilot.h"

#include "game_statics.h"

namespace {

constexpr int gameplay_scene = 2;
constexpr int menu_scene = 1;

// ru_maxrss is in kilobytes on Linux.
double peak_resident_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void report_pace(benchmark::State& state, double simulated) {
    state.counters["simulated_s"] = simulated;
    state.counters["frames"] = simulated * 60.0;
    // Simulated seconds per wall second over the iterations: the benchmarks time real time.
    state.counters["sim_per_wall"] =
        benchmark::Counter(simulated * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = peak_resident_mb();
}

void WholeSessionOnAutoplay(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path data_dir = fs::temp_directory_path() / ("busgame_autoplay_bench_" + std::to_string(getpid()));
    app::RunOptions options;
    options.data_dir = data_dir;
    options.fresh = true;
    options.autoplay = true;
    options.scenes = BUSGAME_SOURCE_DATA;
    double simulated = 0.0;
    for (auto _ : state) {
        bench::reset_game_statics();
        auto opened = app::GameRun::open(options);
        if (std::holds_alternative<int>(opened)) {
            state.SkipWithError("the run could not be set up");
            break;
        }
        app::GameRun& run = *std::get<std::unique_ptr<app::GameRun>>(opened);
        run.world().log().set_listener({});  // no progress lines between the benchmark's own
        run.begin();
        while (run.step()) {
        }
        simulated = run.world().clock().real_time();
        const bool played = run.world().settings().get_int("Levels", 0) == 10;
        run.finish();
        if (!played) {
            state.SkipWithError("the autopilot did not play the ten levels through");
            break;
        }
        benchmark::DoNotOptimize(simulated);
    }
    bench::reset_game_statics();
    std::error_code ec;
    fs::remove_all(data_dir, ec);
    report_pace(state, simulated);
}
BENCHMARK(WholeSessionOnAutoplay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void TenLevelsOnAutoplay(benchmark::State& state) {
    auto loaded = engine::scene_data::load(BUSGAME_SOURCE_DATA, game::registry());
    if (!loaded.library) {
        state.SkipWithError("the shipped scene data does not load");
        return;
    }
    const auto library = loaded.library;
    double simulated = 0.0;
    for (auto _ : state) {
        bench::reset_game_statics();
        engine::EventLog log;
        auto store = engine::make_memory_store();
        engine::World world(game::registry(), log, *store);
        world.set_scene_builder([&library](engine::World& w, int index) { return library->build(w, index); });
        world.service<platform::AutopilotSwitch>().set(true);
        world.load_scene(gameplay_scene);
        world.step();
        // Ten wins and ten Nexts; a cap keeps a broken route from running for ever.
        while (world.active_scene() == gameplay_scene && world.clock().real_time() < 4.0 * 3600.0) {
            world.step();
        }
        if (world.active_scene() != menu_scene || world.settings().get_int("Levels", 0) != 10) {
            state.SkipWithError("the autopilot did not play the ten levels through");
            break;
        }
        simulated = world.clock().real_time();
        benchmark::DoNotOptimize(simulated);
    }
    bench::reset_game_statics();
    report_pace(state, simulated);
}
BENCHMARK(TenLevelsOnAutoplay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
