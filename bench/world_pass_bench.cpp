// The window's whole frame in a level drawn in 3D, as a player meets it: one engine step, the world
// pass (the still batches, the bus and people, the sky and the rain), the overlay and the screens
// over it, the swap, waited on to the end (glFinish), at 1280x720. A level by day (the first), by
// night (the second, once its night has fallen) and in rain (the third, once its rain has begun),
// each driven by the autopilot for a while before it is measured. Run it under a display; with Mesa's software rasteriser
// (`xvfb-run -a -s "-screen 0 1280x720x24"`) it measures what a machine without a GPU pays, with as
// many rasteriser threads as LP_NUM_THREADS says (4 unless set): run it with 0, 2 and 4.
//
// Reported: the process's CPU time a frame (its rasteriser threads included) and the wall time a
// frame took, each on average and at the 95th percentile, and what the world pass drew. Aim: the
// whole frame inside the 16.7 ms of a frame at the 95th percentile with 4 threads.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "app/window/display.h"
#include "app/window/gl/ui_renderer.h"
#include "app/window/render3d/world_renderer.h"
#include "app/window/ui/overlay.h"
#include "app/window/view/view_world.h"
#include "engine/core/event_log.h"
#include "engine/core/world.h"
#include "engine/render/extract_frame.h"
#include "engine/scene_data/scene_library.h"
#include "engine/settings/settings_store.h"
#include "game/common/scene_index.h"
#include "game/game_types.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "platform/autopilot/autopilot.h"

#include "frame_timing.h"
#include "game_statics.h"

namespace {

constexpr int width = 1280;
constexpr int height = 720;

// The window and its renderers, one a process (SDL opens one display a process).
struct Window {
    std::string error;
    std::unique_ptr<app::window::Display> display;
    std::unique_ptr<app::window::gl::UiRenderer> screens;
    std::unique_ptr<app::window::render3d::WorldRenderer> world;
    std::shared_ptr<const engine::scene_data::Library> library;

    Window() {
        if (std::getenv("DISPLAY") == nullptr) {
            error = "no display: run under xvfb-run";
            return;
        }
        setenv("LP_NUM_THREADS", "4", 0);
        auto opened = app::window::Display::open("World pass", width, height);
        if (const std::string* why = std::get_if<std::string>(&opened)) {
            error = *why;
            return;
        }
        display = std::move(std::get<std::unique_ptr<app::window::Display>>(opened));
        auto ui = app::window::gl::UiRenderer::create(display->gles());
        if (const std::string* why = std::get_if<std::string>(&ui)) {
            error = *why;
            return;
        }
        screens = std::move(std::get<std::unique_ptr<app::window::gl::UiRenderer>>(ui));
        auto made = app::window::render3d::WorldRenderer::create(display->gles());
        if (const std::string* why = std::get_if<std::string>(&made)) {
            error = *why;
            return;
        }
        world = std::move(std::get<std::unique_ptr<app::window::render3d::WorldRenderer>>(made));
        auto loaded = engine::scene_data::load(BUSGAME_SOURCE_DATA, game::registry());
        if (!loaded.library) {
            error = "the shipped scene data does not load";
            return;
        }
        library = loaded.library;
    }
};

Window& window() {
    static Window shared;
    return shared;
}

enum class Sky { day, night, rain };

// Whether the frame's sky is `sky`: night is a sun (the frame's first light) as dim as the moon,
// rain a rain falling.
bool looks(const engine::render::RenderFrame& frame, Sky sky) {
    const float sun = frame.lights.empty() ? 1.0F : frame.lights.front().intensity;
    switch (sky) {
        case Sky::day: return frame.weather.rain == 0.0F && sun > 0.5F;
        case Sky::night: return frame.weather.rain == 0.0F && sun > 0.0F && sun <= 0.5F;
        case Sky::rain: return frame.weather.rain > 0.0F;
    }
    return false;
}

// A level as the autopilot drives it, from a fresh launch's process-wide values.
struct Level {
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    std::unique_ptr<engine::World> world;
    std::unique_ptr<app::window::Overlay> overlay;

    Level(const Window& w, int level) {
        bench::reset_game_statics();
        game::Level_Selection::Level_No = level;
        world = std::make_unique<engine::World>(game::registry(), log, *store);
        world->set_scene_builder([&w](engine::World& into, int index) { return w.library->build(into, index); });
        world->service<platform::AutopilotSwitch>().set(true);
        world->load_scene(game::scene_index::gameplay);
        overlay = std::make_unique<app::window::Overlay>(*world, false);
        overlay->set_panels_shown(false);
    }

    // Steps on for `seconds` of driving once the level has started, and then until the sky looks
    // as `sky` says; false if that never comes.
    bool drive(double seconds, Sky sky) {
        double since = -1.0;
        while (world->clock().real_time() < 900.0) {
            world->step();
            if (game::GamePlay::instance && since < 0.0) {
                since = world->clock().real_time();
            }
            if (since < 0.0 || world->clock().real_time() < since + seconds) {
                continue;
            }
            if (looks(app::window::world_frame(*world), sky)) {
                return true;
            }
        }
        return false;
    }

    // One frame as the window's loop draws it, waited on to the end.
    void draw(Window& w) {
        w.display->begin_frame();
        const engine::render::RenderFrame seen = app::window::world_frame(*world);
        app::window::draw_cut_scene(*world, *ImGui::GetBackgroundDrawList(), ImGui::GetIO().DisplaySize);
        overlay->draw();
        w.display->end_frame(app::window::ground_colour);
        (void)w.world->draw(seen, width, height);
        w.display->draw_imgui_background();
        const auto frame = engine::render::extract_frame(*world, {width, height});
        w.screens->draw(frame, width, height);
        w.display->draw_imgui_windows();
        w.display->present();
        glFinish();
    }
};

void WholeFrame3d(benchmark::State& state, int level, double seconds, Sky sky) {
    Window& w = window();
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    Level driven(w, level);
    if (!driven.drive(seconds, sky)) {
        state.SkipWithError("the level never came to what this case measures");
        return;
    }
    driven.draw(w);  // the batches made and uploaded, the glyphs drawn the first time
    std::vector<double> cpu;
    std::vector<double> wall;
    for (auto _ : state) {
        const double cpu_start = bench::cpu_seconds();
        const double wall_start = bench::wall_seconds();
        driven.world->step();
        driven.draw(w);
        wall.push_back(bench::wall_seconds() - wall_start);
        cpu.push_back(bench::cpu_seconds() - cpu_start);
        state.SetIterationTime(cpu.back());
    }
    bench::report_frame_times(state, cpu, "cpu");
    bench::report_frame_times(state, wall, "wall");
    state.counters["draws"] = static_cast<double>(w.world->stats().draws);
    state.counters["triangles"] = static_cast<double>(w.world->stats().triangles);
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads != nullptr ? threads : "unset"));
}

}  // namespace

BENCHMARK_CAPTURE(WholeFrame3d, day_level_1, 0, 40.0, Sky::day)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(WholeFrame3d, night_level_2, 1, 40.0, Sky::night)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(WholeFrame3d, rain_level_3, 2, 40.0, Sky::rain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
