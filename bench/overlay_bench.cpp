// The window's overlay drawn headless over the shipped menu (every panel, both banners) and over
// a level while the bus drives: the CPU time of one ImGui frame with the overlay in it, without a
// renderer. Aim: well under a millisecond, a small part of the window's 4 ms frame.

#include <benchmark/benchmark.h>

#include <memory>

#include <imgui.h>

#include "app/window/ui/overlay.h"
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

void OverlayFrame(benchmark::State& state, int scene, double settle_seconds) {
    auto loaded = engine::scene_data::load(BUSGAME_SOURCE_DATA, game::registry());
    if (!loaded.library) {
        state.SkipWithError("the shipped scene data does not load");
        return;
    }
    const auto library = loaded.library;
    bench::reset_game_statics();
    engine::EventLog log;
    auto store = engine::make_memory_store();
    engine::World world(game::registry(), log, *store);
    world.set_scene_builder([&library](engine::World& w, int index) { return library->build(w, index); });
    world.service<platform::AutopilotSwitch>().set(true);
    world.load_scene(scene);
    while (world.clock().real_time() < settle_seconds) {
        world.step();
    }
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0F, 720.0F);
    io.DeltaTime = 1.0F / 60.0F;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    {
        app::window::Overlay overlay(world, false);
        for (auto _ : state) {
            ImGui::NewFrame();
            overlay.draw();
            ImGui::Render();
            benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
        }
        state.counters["drawn"] = static_cast<double>(overlay.drawn().items().size());
    }
    ImGui::DestroyContext(context);
    bench::reset_game_statics();
}

void MenuOverlay(benchmark::State& state) { OverlayFrame(state, 1, 10.0); }
void LevelOverlay(benchmark::State& state) { OverlayFrame(state, 2, 40.0); }

}  // namespace

BENCHMARK(MenuOverlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelOverlay)->Unit(benchmark::kMicrosecond);
