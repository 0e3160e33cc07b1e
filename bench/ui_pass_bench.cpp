// The window's UI pass over the shipped menu: the draw list batched, uploaded and drawn by the
// window's GL renderer, waited on to the end (glFinish), at 1280x720 and a phone's 2400x1080. Run
// it under a display; with Mesa's software rasteriser (`xvfb-run -a -s "-screen 0 2400x1080x24"`,
// LP_NUM_THREADS=4) it measures what a machine without a GPU pays. Reported: the process's CPU
// time a frame (its rasteriser threads included), on average and at the 95th percentile. Aim: well
// inside the 16.7 ms of a frame at 1280x720.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "app/window/display.h"
#include "app/window/gl/ui_renderer.h"
#include "engine/core/event_log.h"
#include "engine/core/world.h"
#include "engine/render/extract_frame.h"
#include "engine/scene_data/scene_library.h"
#include "engine/settings/settings_store.h"
#include "game/ads/ads_controller.h"
#include "game/game_types.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "platform/autopilot/autopilot.h"

namespace {

void reset_statics() {
    game::Level_Selection::Level_No = 0;
    game::GamePlay::coin = 0;
    game::GamePlay::clickCounter = 0;
    game::GamePlay::instance = {};
    game::AdsController::Instance = {};
}

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One window, renderer and menu for every size: SDL opens one display a process, and the game's
// statics hold one session.
struct Menu {
    std::string error;
    std::unique_ptr<app::window::Display> display;
    std::unique_ptr<app::window::gl::UiRenderer> renderer;
    std::shared_ptr<const engine::scene_data::Library> library;
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    std::unique_ptr<engine::World> world;

    Menu() {
        if (std::getenv("DISPLAY") == nullptr) {
            error = "no display: run under xvfb-run";
            return;
        }
        setenv("LP_NUM_THREADS", "4", 0);
        auto opened = app::window::Display::open("UI pass", 2400, 1080);
        if (const std::string* why = std::get_if<std::string>(&opened)) {
            error = *why;
            return;
        }
        display = std::move(std::get<std::unique_ptr<app::window::Display>>(opened));
        auto made = app::window::gl::UiRenderer::create(display->gles());
        if (const std::string* why = std::get_if<std::string>(&made)) {
            error = *why;
            return;
        }
        renderer = std::move(std::get<std::unique_ptr<app::window::gl::UiRenderer>>(made));
        auto loaded = engine::scene_data::load(BUSGAME_SOURCE_DATA, game::registry());
        if (!loaded.library) {
            error = "the shipped scene data does not load";
            return;
        }
        library = loaded.library;
        reset_statics();
        world = std::make_unique<engine::World>(game::registry(), log, *store);
        world->set_scene_builder([this](engine::World& w, int index) { return library->build(w, index); });
        world->service<platform::AutopilotSwitch>().set(true);
        world->load_scene(1);
        while (world->clock().real_time() < 3.0) {
            world->step();
        }
    }
};

Menu& menu() {
    static Menu shared;
    return shared;
}

void UiPass(benchmark::State& state, int width, int height) {
    Menu& m = menu();
    if (!m.error.empty()) {
        state.SkipWithError(m.error.c_str());
        return;
    }
    app::window::gl::UiRenderer& renderer = *m.renderer;
    const engine::World& world = *m.world;
    const auto frame = engine::render::extract_frame(world, {width, height});
    renderer.draw(frame, width, height);  // the first frame makes the glyphs and uploads the pages
    glFinish();
    std::vector<double> times;
    for (auto _ : state) {
        const double start = cpu_seconds();
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.draw(frame, width, height);
        glFinish();
        const double spent = cpu_seconds() - start;
        times.push_back(spent);
        state.SetIterationTime(spent);
    }
    std::sort(times.begin(), times.end());
    double sum = 0.0;
    for (const double t : times) {
        sum += t;
    }
    state.counters["cpu_ms_mean"] = times.empty() ? 0.0 : sum * 1000.0 / static_cast<double>(times.size());
    state.counters["cpu_ms_p95"] = times.empty() ? 0.0 : times[times.size() * 95 / 100] * 1000.0;
    state.counters["quads"] = static_cast<double>(renderer.batch().quad_count());
    state.counters["draws"] = static_cast<double>(renderer.batch().draws.size());
}

}  // namespace

BENCHMARK_CAPTURE(UiPass, menu_1280x720, 1280, 720)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(UiPass, menu_2400x1080, 2400, 1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
