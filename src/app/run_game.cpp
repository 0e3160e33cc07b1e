#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "app/ads_file.h"
#include "app/capped_input.h"
#include "app/console/script.h"
#include "app/field_overrides.h"
#include "app/input_limits.h"
#include "app/paths.h"
#include "app/run_game.h"
#include "app/run_options.h"
#include "app/scene_source.h"
#include "app/stop_signals.h"
#include "app/stoppable_input.h"
#include "app/unexpected_error.h"
#include "engine/core/world.h"
#include "engine/scene_data/diagnostics.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/localization.h"
#include "game/common/language.h"
#include "game/common/saved_state.h"
#include "game/game_types.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/network.h"
#include "platform/analytics/analytics.h"
#include "platform/autopilot/autopilot.h"
#include "platform/consent/consent_platform.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The screens' languages, then the one the player chose last time.
void apply_languages(engine::World& world, const engine::scene_data::Languages& languages) {
    auto& localization = world.service<engine::ui::Localization>();
    for (const auto& [code, table] : languages) {
        localization.add_language(code, table);
    }
    game::apply_saved_language(world);
}

// The script's text ("-" is standard input); nothing, with its error line written, when it cannot
// be read or is larger than a script may be.
std::optional<std::string> read_script(const fs::path& path) {
    std::ifstream file;
    if (path != "-") {
        file.open(path, std::ios::binary);
    }
    std::istream& in = path == "-" ? std::cin : file;
    if (!in) {
        std::cerr << fmt::format("Cannot read the script {}\n", path.string());
        return std::nullopt;
    }
    auto text = read_capped(in, limits::script_bytes);
    if (!text) {
        std::cerr << fmt::format("--script: {} is larger than a script may be ({})\n",
                                 path == "-" ? std::string("standard input") : path.string(),
                                 cap_text(limits::script_bytes));
    }
    return text;
}

// One line a won level, for a person watching an autoplayed run: "level 3 won at 4:12.5, 3000 coins".
// The win's own event says which level it was and what the balance became; it is written once the
// win is on disk, so a line printed here is a level kept, unless it says it is not.
void print_progress(const engine::Json& event, std::ostream& out) {
    if (event.value("ev", "") != "level_win") {
        return;
    }
    const double t = event.value("t", 0.0);
    const int minutes = static_cast<int>(t / 60.0);
    out << fmt::format("level {} won at {}:{:04.1f}, {} coins{}\n", event.value("level", 0) + 1, minutes,
                       t - minutes * 60.0, event.value("coins", 0),
                       event.value("saved", true) ? "" : " (not saved: the store cannot be written)");
    out.flush();
}

// The store and the files SQLite keeps beside it.
std::vector<fs::path> store_and_side_files(const fs::path& store_path) {
    std::vector<fs::path> files{store_path};
    for (const char* suffix : engine::sqlite_side_files) {
        files.emplace_back(store_path.string() + suffix);
    }
    return files;
}

// A fresh start must really be one: a store that stays behind would be played on as if it were new.
// The journal goes too, or SQLite would replay it into the new file.
// A directory with something in it under one of the names (which removing one file at a time
// would meet only after the store itself had gone) is refused before anything is removed, so that
// a refusal loses nothing.
bool remove_store(const fs::path& store_path) {
    for (const fs::path& file : store_and_side_files(store_path)) {
        std::error_code ec;
        if (fs::symlink_status(file, ec).type() == fs::file_type::directory && !fs::is_empty(file, ec)) {
            std::cerr << fmt::format("--fresh: cannot remove {} (a directory that is not empty); nothing was run\n",
                                     file.string());
            return false;
        }
    }
    for (const fs::path& file : store_and_side_files(store_path)) {
        std::error_code ec;
        fs::remove(file, ec);
        if (ec) {
            std::cerr << fmt::format("--fresh: cannot remove {} ({}); nothing was run\n", file.string(), ec.message());
            return false;
        }
    }
    return true;
}

// The event log opens by truncating its file: pointed at the store or one of its side files it
// would wipe the player's progress. The same file under another name (a link, "..") counts too.
bool names_the_store(const fs::path& events, const fs::path& store_path) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(events, ec);
    for (const fs::path& file : store_and_side_files(store_path)) {
        if (fs::equivalent(events, file, ec) || (!target.empty() && target == fs::weakly_canonical(file, ec))) {
            return true;
        }
    }
    return false;
}

// The current level index is the menu's static; the registry is the one place that knows it.
bool set_level_index(const engine::Registry& registry, int level) {
    const engine::TypeInfo* menu = registry.find("Level_Selection");
    const engine::FieldInfo* field = menu != nullptr ? menu->find_field("Level_No") : nullptr;
    return field != nullptr && field->set && field->set(nullptr, engine::Value(static_cast<std::int32_t>(level)));
}

}  // namespace

std::variant<std::unique_ptr<GameRun>, int> GameRun::open(const RunOptions& options) {
    const engine::Registry& registry = game::registry();
    auto overrides = read_field_overrides(options.field_sets, registry);
    if (auto* why = std::get_if<std::string>(&overrides)) {
        std::cerr << *why << "; nothing was run\n";
        return 2;
    }

    std::optional<platform::ads::NetworkConfig> ad_network;
    if (options.ads) {
        auto read = read_ads_file(*options.ads);
        if (auto* errors = std::get_if<std::vector<std::string>>(&read)) {
            for (const auto& e : *errors) {
                std::cerr << e << '\n';
            }
            std::cerr << "--ads: the file has problems; nothing was run\n";
            return 2;
        }
        ad_network = std::get<platform::ads::NetworkConfig>(std::move(read));
    }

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

    std::unique_ptr<GameRun> run(new GameRun(options));
    if (options.script) {
        const auto text = read_script(*options.script);
        if (!text) {
            return 2;
        }
        auto parsed = console::parse(*text);
        if (auto* errors = std::get_if<std::vector<console::ParseError>>(&parsed)) {
            const std::string name = *options.script == "-" ? "standard input" : options.script->string();
            for (const auto& e : *errors) {
                std::cerr << fmt::format("{}:{}: {}\n", engine::scene_data::escaped(name), e.line,
                                         engine::scene_data::escaped(e.message));
            }
            return 2;
        }
        run->script_ = std::move(std::get<console::Script>(parsed));
    }

    const double default_seconds = run->script_ || options.console
                                       ? 1e12
                                       : (options.autoplay ? options.autoplay_cap_seconds : default_run_seconds);
    run->frame_cap_ = static_cast<std::int64_t>(std::llround(options.seconds.value_or(default_seconds) * 60.0));
    // A dump the run cannot make is refused before anything is touched.
    if (const auto why = run->frame_dumps_.problem(run->frame_cap_ - 1)) {
        std::cerr << *why << "; nothing was run\n";
        return 2;
    }

    // The old store goes before anything else is touched: a fresh start that cannot be one stops
    // with the old event log still whole.
    std::error_code ec;
    fs::create_directories(options.data_dir, ec);
    auto lock = DataDirLock::take(options.data_dir);
    if (const std::string* held = std::get_if<std::string>(&lock)) {
        std::cerr << fmt::format("busgame: {}; nothing was run\n", *held);
        return 2;
    }
    run->data_dir_lock_.emplace(std::move(std::get<DataDirLock>(lock)));
    const fs::path store_path = store_file(options.data_dir);
    if (options.events != "-" && !options.events.empty() && names_the_store(options.events, store_path)) {
        std::cerr << fmt::format("--events: {} is the saved game's store; nothing was run\n", options.events);
        return 2;
    }
    for (const FrameDumpRequest& dump : options.frame_dumps) {
        if (names_the_store(dump.file, store_path)) {
            std::cerr << fmt::format("--frame-dump-at: {} is the saved game's store; nothing was run\n", dump.file);
            return 2;
        }
    }
    if (options.fresh && !remove_store(store_path)) {
        return 2;
    }

    engine::EventLog& log = run->log_;
    if (options.events == "-") {
        log.set_output(&std::cout);
    } else if (!options.events.empty()) {
        std::error_code dir_error;
        if (const fs::path parent = fs::path(options.events).parent_path(); !parent.empty()) {
            fs::create_directories(parent, dir_error);
        }
        run->events_file_.open(options.events, std::ios::binary | std::ios::trunc);
        if (!run->events_file_) {
            std::cerr << fmt::format("Cannot write the event log {}\n", options.events);
            return 2;
        }
        log.set_output(&run->events_file_);
    }

    // What the store says of itself (a damaged file moved aside, a store it cannot write) is for the
    // player too, not only for the log.
    // Each key the game or the consent platform reads is held to its type: a row of another type
    // is reported and set aside like any other wrong-typed row, not read silently as a default.
    engine::KeyTypes key_types = game::saved::key_types();
    key_types.emplace(platform::consent::ConsentPlatform::status_key, engine::setting_type<std::int32_t>);
    run->store_ = engine::make_sqlite_store(
        store_path.string(),
        [&log](const std::string& line) {
            log.error(line);
            std::cerr << "busgame: " << line << '\n';
        },
        std::move(key_types));

    run->world_ = std::make_unique<engine::World>(registry, log, *run->store_,
                                                  engine::WorldOptions{options.seed, options.ram_mb});
    engine::World& world = *run->world_;
    world.state().quality_presets = source.quality_presets;
    apply_languages(world, source.languages);
    // A scene that the check let through and that still cannot be built whole would play on
    // broken; the run says why and stops.
    world.set_scene_builder([&unbuilt = run->scene_unbuilt_, build = source.build_reporting](engine::World& w,
                                                                                            int index) {
        const std::vector<std::string> why = build(w, index);
        if (!why.empty() && !unbuilt) {
            unbuilt = true;
            const std::string more =
                why.size() > 1 ? fmt::format(" (and {} more, in the event log)", why.size() - 1) : std::string();
            std::cerr << fmt::format("busgame: scene {} cannot be built: {}{}; the run stopped\n", index, why.front(),
                                     more);
        }
        return why.empty();
    });
    world.set_field_overrides(std::move(std::get<std::vector<engine::World::FieldOverride>>(overrides)));
    world.service<platform::Analytics>().set_dependency_status(options.analytics);
    if (ad_network) {
        world.service<platform::ads::MobileAds>().network().configure(std::move(*ad_network));
    }
    auto& consent = world.service<platform::consent::ConsentPlatform>();
    if (options.consent != platform::consent::ConsentConfig{}) {
        consent.configure(options.consent);
    }
    if (options.consent_status) {
        consent.set_stored_status(*options.consent_status);
    }

    if (options.level && !set_level_index(registry, *options.level)) {
        log.warning(fmt::format("--level {}: the game has no current level index yet", *options.level));
    }

    if (options.autoplay) {
        world.service<platform::AutopilotSwitch>().set(true);
        std::ostream* progress = options.events == "-" ? &std::cerr : &std::cout;
        log.set_listener([progress](const engine::Json& event) { print_progress(event, *progress); });
    }
    return run;
}

GameRun::~GameRun() { finish(); }

void GameRun::begin() {
    if (stopped()) {
        return;
    }
    world_->load_scene(options_.start_scene);
    world_->step();  // the first frame builds the scene and stands at time 0
    frame_dumps_.write_due(*world_);
}

bool GameRun::step() {
    if (scene_unbuilt_) {
        return false;
    }
    if (stopped() || world_->quit_requested() || world_->clock().frame() + 1 >= frame_cap_) {
        return false;
    }
    world_->step();
    frame_dumps_.write_due(*world_);
    return !world_->quit_requested() && !stopped();
}

bool GameRun::stopped() {
    const int signal = stop_signal();
    if (signal != 0 && !stop_logged_) {
        stop_logged_ = true;
        log_.emit("stopped", engine::Json{{"signal", signal_name(signal)}});
    }
    return signal != 0;
}

void GameRun::finish() {
    if (finished_ || !world_) {
        return;
    }
    finished_ = true;
    world_->shut_down();
    log_.set_listener({});
}

bool GameRun::event_log_lost() {
    std::ostream* out = options_.events == "-" ? &std::cout : (events_file_.is_open() ? &events_file_ : nullptr);
    if (out == nullptr || out->flush()) {
        return false;
    }
    std::cerr << fmt::format("Cannot write the event log {} (is the disk full?); it is not whole\n",
                             options_.events == "-" ? std::string("to standard output") : options_.events);
    return true;
}

bool GameRun::finish_and_flush() {
    try {
        finish();
    } catch (...) {
        // The game's own end threw before the store's flush: the flush is what must not be lost.
        store_->flush();
    }
    return store_->all_saved();
}

int GameRun::play_to_end(std::string_view program, const std::function<int()>& loop) {
    int status = 0;
    std::optional<std::string> error;
    try {
        status = stopped() ? 0 : loop();
        if (scene_unbuilt_ && status == 0) {
            status = 1;
        }
    } catch (...) {
        error = handled_exception_text();
    }
    std::string cut_short;
    if (error) {
        log_.emit("unexpected_error", engine::Json{{"what", *error}});
        cut_short = "unexpected error: " + *error;
        status = unexpected_error_status;
    } else if (stopped()) {
        cut_short = "stopped by " + signal_name(stop_signal());
        status = 128 + stop_signal();
    }
    if (!frame_dumps_.all_written(*world_, std::cerr) && status == 0) {
        status = 1;
    }
    const bool saved = finish_and_flush();
    if (!cut_short.empty()) {
        std::cerr << fmt::format("{}: {}; {}\n", program, cut_short,
                                 saved ? "progress saved" : "progress not saved: the store cannot be written");
    }
    if (event_log_lost()) {
        return cut_short.empty() ? 2 : status;
    }
    std::cout.flush();
    return status;
}

int run_game(const RunOptions& options) {
    const StopSignals stop_signals;
    auto opened = GameRun::open(options);
    if (const int* status = std::get_if<int>(&opened)) {
        return *status;
    }
    GameRun& run = *std::get<std::unique_ptr<GameRun>>(opened);
    const std::function<void()> begin = [&run]() { run.begin(); };
    const std::function<bool()> step = [&run]() { return run.step(); };

    return run.play_to_end("busgame", [&]() {
        if (options.console) {
            StoppableInput input(STDIN_FILENO);
            std::istream in(&input);
            return console::interact(in, run.world(), std::cout, isatty(STDIN_FILENO) != 0, begin, step);
        }
        if (run.script()) {
            return console::run(*run.script(), run.world(), std::cout, begin, step);
        }
        begin();
        while (step()) {
        }
        // The autopilot ends its run by leaving the game; one that reaches the cap nobody asked for
        // never got there (a level it could not drive), which is no success. A stopped run got
        // no chance to.
        if (options.autoplay && !options.seconds && !run.world().quit_requested() && stop_signal() == 0 &&
            !run.scene_unbuilt()) {
            std::cerr << fmt::format("--autoplay: the autopilot had not finished the game after {:g} hours of "
                                     "simulated time; the event log says where it stood\n",
                                     options.autoplay_cap_seconds / 3600.0);
            return 1;
        }
        return 0;
    });
}

}  // namespace app
