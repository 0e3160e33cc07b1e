// All ten levels played headless by the autopilot, from level 1's first frame to the menu that
// follows the tenth level's Next, with the shipped scene data. Aim: under 2 seconds of wall time
// for the whole run (about 1,300 seconds of simulated play).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/event_log.h"
#include "engine/core/world.h"
#include "engine/scene_data/scene_library.h"
#include "engine/settings/settings_store.h"
#include "game/ads/ads_controller.h"
#include "game/game_types.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "platform/autopilot/autopilot.h"

namespace {

constexpr int gameplay_scene = 2;
constexpr int menu_scene = 1;

void reset_statics() {
    game::Level_Selection::Level_No = 0;
    game::GamePlay::coin = 0;
    game::GamePlay::clickCounter = 0;
    game::GamePlay::instance = {};
    game::AdsController::Instance = {};
}

void TenLevelsOnAutoplay(benchmark::State& state) {
    auto loaded = engine::scene_data::load(BUSGAME_SOURCE_DATA, game::registry());
    if (!loaded.library) {
        state.SkipWithError("the shipped scene data does not load");
        return;
    }
    const auto library = loaded.library;
    double simulated = 0.0;
    for (auto _ : state) {
        reset_statics();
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
    reset_statics();
    state.counters["simulated_s"] = simulated;
    state.counters["frames"] = simulated * 60.0;
    // Simulated seconds per wall second, averaged over the iterations.
    state.counters["sim_per_wall"] =
        benchmark::Counter(simulated * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(TenLevelsOnAutoplay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
