// Launch to the first frame with the shipped scene data, as `busgame run` starts: every scene
// file read, parsed and checked, the start scene built and its first frame run. Aim: 10 ms or less
// for the whole launch. Its phases are measured apart as well, each on its own:
//   ReadAndParse  every data file the launch reads, read from disk and parsed with positions;
//   Validate      every scene checked against the registry into the model it builds from, the
//                 files already parsed;
//   Launch        the whole launch, with counters in ms per launch for its parts: the scene data
//                 read, parsed and checked (load_ms), the start scene's build (build_ms: its
//                 objects, components and values; their waking belongs to the frame) and the rest
//                 of the first frame (first_frame_ms).
// The settings store is the in-memory one, so that the disk does not blur the figure; what the
// launch leaves running is torn down outside the measure, as it goes only when the game quits.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/scene_source.h"
#include "engine/core/event_log.h"
#include "engine/core/world.h"
#include "engine/scene_data/data_files.h"
#include "engine/scene_data/scene_reader.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"

namespace {

namespace fs = std::filesystem;
namespace sd = engine::scene_data;

constexpr int start_scene = 0;

// Every JSON file of the data folder but the schema, which the loader never reads, relative to
// the folder with "/" between folders.
std::vector<std::string> launch_bench_data_files() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(BUSGAME_SOURCE_DATA)) {
        const fs::path relative = fs::relative(entry.path(), BUSGAME_SOURCE_DATA);
        if (entry.is_regular_file() && relative.extension() == ".json" && relative != "scene.schema.json") {
            files.push_back(relative.generic_string());
        }
    }
    return files;
}

// The scene files by build index, as the loader finds them.
std::vector<std::pair<int, std::string>> launch_bench_scene_files() {
    std::vector<std::pair<int, std::string>> scenes;
    for (int index = 0;; ++index) {
        std::string name = "scene" + std::to_string(index) + ".json";
        if (!fs::exists(fs::path(BUSGAME_SOURCE_DATA) / name)) {
            return scenes;
        }
        scenes.emplace_back(index, std::move(name));
    }
}

void ReadAndParse(benchmark::State& state) {
    const std::vector<std::string> files = launch_bench_data_files();
    std::size_t bytes = 0;
    for (const auto& file : files) {
        bytes += fs::file_size(fs::path(BUSGAME_SOURCE_DATA) / file);
    }
    for (auto _ : state) {
        sd::Errors errors;
        sd::DataFiles data(BUSGAME_SOURCE_DATA, errors);
        for (const auto& file : files) {
            benchmark::DoNotOptimize(data.read(file).json);
        }
        if (!errors.empty()) {
            state.SkipWithError("the shipped data files do not parse");
            break;
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(ReadAndParse)->Unit(benchmark::kMillisecond);

void Validate(benchmark::State& state) {
    const auto scenes = launch_bench_scene_files();
    const engine::Registry& registry = game::registry();
    sd::Errors errors;
    sd::DataFiles data(BUSGAME_SOURCE_DATA, errors);
    for (const auto& file : launch_bench_data_files()) {
        (void)data.read(file);  // parsed once, outside the measure
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        objects = 0;
        for (const auto& [index, file] : scenes) {
            sd::SceneReader reader(registry, data, errors);
            const sd::SceneModel model = reader.read(index, file);
            objects += model.nodes.size();
        }
        if (!errors.empty()) {
            state.SkipWithError("the shipped scene data does not validate");
            break;
        }
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(Validate)->Unit(benchmark::kMillisecond);

// What a launch leaves running; it goes when the game quits, which is not part of the launch.
struct LaunchedGame {
    app::SceneSource source;
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    std::unique_ptr<engine::World> world;  // last: it holds the log and the store
};

void Launch(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const engine::Registry& registry = game::registry();
    Clock::duration loading{};
    Clock::duration building{};
    Clock::duration first_frames{};
    for (auto _ : state) {
        const auto load_begun = Clock::now();
        auto loaded = app::load_scene_source(BUSGAME_SOURCE_DATA, registry);
        loading += Clock::now() - load_begun;
        auto* source = std::get_if<app::SceneSource>(&loaded);
        if (source == nullptr) {
            state.SkipWithError("the shipped scene data does not load");
            break;
        }
        auto game = std::make_unique<LaunchedGame>();
        game->source = std::move(*source);
        game->world = std::make_unique<engine::World>(registry, game->log, *game->store);
        engine::World& world = *game->world;
        world.state().quality_presets = game->source.quality_presets;
        // The build runs inside the first frame; timed apart, the rest of the frame is its own.
        Clock::duration build{};
        world.set_scene_builder([&builder = game->source.builder, &build](engine::World& w, int index) {
            const auto begun = Clock::now();
            const bool built = builder(w, index);
            build += Clock::now() - begun;
            return built;
        });
        const auto frame_begun = Clock::now();
        world.load_scene(start_scene);
        world.step();
        first_frames += Clock::now() - frame_begun - build;
        building += build;
        benchmark::DoNotOptimize(world.clock().frame());
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    const auto per_launch_ms = [&state](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    };
    state.counters["load_ms"] = per_launch_ms(loading);
    state.counters["build_ms"] = per_launch_ms(building);
    state.counters["first_frame_ms"] = per_launch_ms(first_frames);
}
BENCHMARK(Launch)->Unit(benchmark::kMillisecond);

}  // namespace
