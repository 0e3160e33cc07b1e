// The window's UI pass over the shipped menu: the draw list batched, uploaded and drawn by the
// window's GL renderer, waited on to the end (glFinish), at 1280x720 and a phone's 2400x1080, the
// window made that size first so that nothing outside the surface is cleared or drawn. Run it under
// a display; with Mesa's software rasteriser (`xvfb-run -a -s "-screen 0 2400x1080x24"`,
// LP_NUM_THREADS=4) it measures what a machine without a GPU pays.
//
// - UiPass: the menu three seconds in, its loading screen over it; UiKind: its quads of one kind
//   alone, to see where the pixels' cost lies.
// - WholeFrame: a frame of a level being driven, as the window's loop makes it: one engine step,
//   the world view and the overlay through ImGui, the clear, the UI pass, ImGui's windows and the
//   swap, waited on to the end.
//
// Reported: the process's CPU time a frame (its rasteriser threads included, so it can exceed the
// time the frame took) and the wall time a frame took, each on average and at the 95th percentile.
// Aim: the whole frame inside the 16.7 ms of a frame at 1280x720 at the 95th percentile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "app/window/display.h"
#include "app/window/gl/ui_renderer.h"
#include "app/window/ui/overlay.h"
#include "app/window/view/view_world.h"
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

#include "frame_timing.h"
#include "game_statics.h"

namespace {

// One window, renderer and session for every benchmark: SDL opens one display a process, and the
// game's statics hold one session. The session stands on the menu until the whole frame is
// measured, which drives it on into a level.
struct Session {
    std::string error;
    std::unique_ptr<app::window::Display> display;
    std::unique_ptr<app::window::gl::UiRenderer> renderer;
    std::shared_ptr<const engine::scene_data::Library> library;
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    std::unique_ptr<engine::World> world;
    std::unique_ptr<app::window::Overlay> overlay;

    Session() {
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
        bench::reset_game_statics();
        world = std::make_unique<engine::World>(game::registry(), log, *store);
        world->set_scene_builder([this](engine::World& w, int index) { return library->build(w, index); });
        world->service<platform::AutopilotSwitch>().set(true);
        world->load_scene(1);
        while (world->clock().real_time() < 3.0) {
            world->step();
        }
        overlay = std::make_unique<app::window::Overlay>(*world, false);
        overlay->set_panels_shown(false);
    }

    // The window at `width` by `height`, or why it is not.
    [[nodiscard]] std::string resize(int width, int height) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        SDL_SetWindowSize(window, width, height);
        for (int tries = 0; tries < 100; ++tries) {
            SDL_PumpEvents();
            const app::window::SurfaceSize size = display->surface();
            if (size.width == width && size.height == height) {
                return {};
            }
            SDL_Delay(10);
        }
        return "the window cannot be made " + std::to_string(width) + "x" + std::to_string(height);
    }

    // Steps on until a level has been driven for a while.
    void drive_into_a_level() {
        double since = -1.0;
        while (world->clock().real_time() < 600.0) {
            world->step();
            if (game::GamePlay::instance && since < 0.0) {
                since = world->clock().real_time();
            }
            if (since >= 0.0 && world->clock().real_time() > since + 60.0) {
                return;
            }
        }
    }

    // One frame drawn as the window's loop draws it, waited on to the end.
    void draw_frame() {
        display->begin_frame();
        const ImU32 ground = app::window::draw_scene(*world, *ImGui::GetBackgroundDrawList(), ImGui::GetIO().DisplaySize, {});
        overlay->draw();
        display->end_frame(ground);
        display->draw_imgui_background();
        const app::window::SurfaceSize size = display->surface();
        const auto frame = engine::render::extract_frame(*world, {size.width, size.height});
        renderer->draw(frame, size.width, size.height);
        display->draw_imgui_windows();
        display->present();
        glFinish();
    }
};

Session& session() {
    static Session shared;
    return shared;
}

// The session with its window at `width` by `height`; none, the benchmark skipped saying why, when
// there is no window or it cannot be made that size.
Session* session_at(benchmark::State& state, int width, int height) {
    Session& s = session();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return nullptr;
    }
    if (const std::string error = s.resize(width, height); !error.empty()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return &s;
}

// Times `body` each iteration and reports its CPU and wall time a frame.
void measure(benchmark::State& state, const std::function<void()>& body) {
    std::vector<double> cpu;
    std::vector<double> wall;
    for (auto _ : state) {
        const double cpu_start = bench::cpu_seconds();
        const double wall_start = bench::wall_seconds();
        body();
        wall.push_back(bench::wall_seconds() - wall_start);
        cpu.push_back(bench::cpu_seconds() - cpu_start);
        state.SetIterationTime(cpu.back());
    }
    bench::report_frame_times(state, cpu, "cpu");
    bench::report_frame_times(state, wall, "wall");
}

enum class Only { all, none, rect, picture, nine_slice, icon, text };

// Whether an item of the draw list is of the kind kept (a clip is kept: it draws nothing).
bool kept(const engine::render::UiItem& item, Only only) {
    if (only == Only::all || std::holds_alternative<engine::render::UiClipRect>(item)) {
        return true;
    }
    if (only == Only::none) {
        return false;
    }
    if (const auto* quad = std::get_if<engine::render::UiQuad>(&item)) {
        if (!quad->icon.empty()) {
            return only == Only::icon;
        }
        return only == (quad->material ? Only::picture : Only::rect);
    }
    if (std::holds_alternative<engine::render::UiNineSlice>(item)) {
        return only == Only::nine_slice;
    }
    return only == Only::text;
}

void ui_pass(benchmark::State& state, int width, int height, Only only) {
    Session* ready = session_at(state, width, height);
    if (ready == nullptr) {
        return;
    }
    Session& s = *ready;
    app::window::gl::UiRenderer& renderer = *s.renderer;
    auto frame = engine::render::extract_frame(*s.world, {width, height});
    std::erase_if(frame.ui, [only](const engine::render::UiItem& item) { return !kept(item, only); });
    renderer.draw(frame, width, height);  // the first frame makes the glyphs and uploads the pages
    glFinish();
    measure(state, [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.draw(frame, width, height);
        glFinish();
    });
    state.counters["quads"] = static_cast<double>(renderer.batch().quad_count());
    state.counters["draws"] = static_cast<double>(renderer.batch().draws.size());
}

void UiPass(benchmark::State& state, int width, int height) { ui_pass(state, width, height, Only::all); }
void UiKind(benchmark::State& state, int width, int height, Only only) { ui_pass(state, width, height, only); }

void WholeFrame(benchmark::State& state, int width, int height) {
    Session* ready = session_at(state, width, height);
    if (ready == nullptr) {
        return;
    }
    Session& s = *ready;
    if (!game::GamePlay::instance) {
        s.drive_into_a_level();
    }
    s.draw_frame();  // anything drawn the first time at this size
    measure(state, [&] {
        s.world->step();
        s.draw_frame();
    });
    state.counters["quads"] = static_cast<double>(s.renderer->batch().quad_count());
    state.counters["draws"] = static_cast<double>(s.renderer->batch().draws.size());
}

}  // namespace

BENCHMARK_CAPTURE(UiPass, menu_1280x720, 1280, 720)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(UiPass, menu_2400x1080, 2400, 1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(UiKind, clear_alone_2400x1080, 2400, 1080, Only::none)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(UiKind, rect_2400x1080, 2400, 1080, Only::rect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(UiKind, picture_2400x1080, 2400, 1080, Only::picture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(UiKind, nine_slice_2400x1080, 2400, 1080, Only::nine_slice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(UiKind, icon_2400x1080, 2400, 1080, Only::icon)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(UiKind, text_2400x1080, 2400, 1080, Only::text)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(WholeFrame, level_1280x720, 1280, 720)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(WholeFrame, level_2400x1080, 2400, 1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
