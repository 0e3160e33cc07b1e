#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fmt/format.h>

#include "app/console/script.h"
#include "app/paths.h"
#include "app/run_options.h"
#include "app/scene_source.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"
#include "game/shell/level_selection.h"
#include "game/common/saved_state.h"
#include "game/shell/scene_index.h"
#include "platform/autopilot/autopilot.h"

namespace app {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One line a won level, for a person watching an autoplayed run: "level 3 won at 4:12.5, 3000 coins".
void print_progress(const engine::Json& event, std::ostream& out) {
    // A level's balance changes only with its win bonus (the garage's purchases are in the menu).
    if (event["ev"] != "setting" || event["key"] != game::saved::coin.name ||
        event["scene"] != game::scene_index::gameplay) {
        return;
    }
    const double t = event["t"].get<double>();
    const int minutes = static_cast<int>(t / 60.0);
    out << fmt::format("level {} won at {}:{:04.1f}, {} coins\n", game::Level_Selection::Level_No + 1, minutes,
                       t - minutes * 60.0, event["value"].get<int>());
    out.flush();
}

// The current level index is the menu's static; the registry is the one place that knows it.
bool set_level_index(const engine::Registry& registry, int level) {
    const engine::TypeInfo* menu = registry.find("Level_Selection");
    const engine::FieldInfo* field = menu != nullptr ? menu->find_field("Level_No") : nullptr;
    return field != nullptr && field->set && field->set(nullptr, engine::Value(static_cast<std::int32_t>(level)));
}

}  // namespace

int run_game(const RunOptions& options) {
    const engine::Registry& registry = game::registry();

    auto scenes = load_scene_source(options.scenes, registry);
    if (auto* errors = std::get_if<std::vector<std::string>>(&scenes)) {
        for (const auto& e : *errors) {
            std::cerr << e << '\n';
        }
        std::cerr << fmt::format("{} error(s) in the scene data; nothing was run\n", errors->size());
        return 1;
    }
    const SceneSource& source = std::get<SceneSource>(scenes);
    if (!source.has_scene(options.start_scene)) {
        std::cerr << fmt::format("There is no scene {} in {}\n", options.start_scene, options.scenes.string());
        return 2;
    }

    std::optional<console::Script> script;
    if (options.script) {
        const auto text = read_file(*options.script);
        if (!text) {
            std::cerr << fmt::format("Cannot read the script {}\n", options.script->string());
            return 2;
        }
        auto parsed = console::parse(*text);
        if (auto* errors = std::get_if<std::vector<console::ParseError>>(&parsed)) {
            for (const auto& e : *errors) {
                std::cerr << fmt::format("{}:{}: {}\n", options.script->string(), e.line, e.message);
            }
            return 2;
        }
        script = std::move(std::get<console::Script>(parsed));
    }

    engine::EventLog log;
    std::ofstream events_file;
    if (options.events == "-") {
        log.set_output(&std::cout);
    } else if (!options.events.empty()) {
        std::error_code dir_error;
        if (const fs::path parent = fs::path(options.events).parent_path(); !parent.empty()) {
            fs::create_directories(parent, dir_error);
        }
        events_file.open(options.events, std::ios::binary | std::ios::trunc);
        if (!events_file) {
            std::cerr << fmt::format("Cannot write the event log {}\n", options.events);
            return 2;
        }
        log.set_output(&events_file);
    }

    std::error_code ec;
    fs::create_directories(options.data_dir, ec);
    const fs::path store_path = store_file(options.data_dir);
    if (options.fresh) {
        fs::remove(store_path, ec);
    }
    auto store = engine::make_sqlite_store(store_path.string(), [&log](const std::string& line) { log.error(line); });

    engine::World world(registry, log, *store, engine::WorldOptions{options.seed, options.ram_mb});
    world.state().quality_presets = source.quality_presets;
    world.set_scene_builder(source.builder);

    if (options.level && !set_level_index(registry, *options.level)) {
        log.warning(fmt::format("--level {}: the game has no current level index yet", *options.level));
    }

    if (options.autoplay) {
        world.service<platform::AutopilotSwitch>().set(true);
        std::ostream& progress = options.events == "-" ? std::cerr : std::cout;
        log.set_listener([&progress](const engine::Json& event) { print_progress(event, progress); });
    }
    const double default_seconds = script ? 1e12 : (options.autoplay ? autoplay_run_seconds : default_run_seconds);
    const std::int64_t frame_cap = static_cast<std::int64_t>(std::llround(options.seconds.value_or(default_seconds) * 60.0));
    auto step = [&]() {
        if (world.quit_requested() || world.clock().frame() + 1 >= frame_cap) {
            return false;
        }
        world.step();
        return !world.quit_requested();
    };
    auto begin = [&]() {
        world.load_scene(options.start_scene);
        world.step();  // the first frame builds the scene and stands at time 0
    };

    int status = 0;
    if (script) {
        status = console::run(*script, world, std::cout, begin, step);
    } else {
        begin();
        while (step()) {
        }
    }
    world.shut_down();
    log.set_listener({});
    std::cout.flush();
    return status;
}

}  // namespace app
