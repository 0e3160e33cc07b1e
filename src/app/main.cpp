// busgame: runs the game headless (or starts the window), validates scene data, prints the
// scene-data schema and reports on a run's ads.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "game/game_types.h"
#include "app/argument_rules.h"
#include "app/map/level_map.h"
#include "app/paths.h"
#include "app/report/ad_report.h"
#include "app/run_arguments.h"
#include "app/run_options.h"
#include "app/scene_source.h"
#include "app/unexpected_error.h"

namespace {

// `busgame play` is the window, a program of its own beside this one (so the runner links no
// display library): it runs with the arguments that follow `play`.
int exec_window(const std::vector<std::string>& arguments) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path program = self.parent_path() / "busgame-play";
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::cerr << fmt::format("busgame play: cannot start the window {} ({}); is it built?\n", program.string(),
                             std::strerror(errno));
    return 2;
}

// A mistyped subcommand would otherwise read as none at all ("A subcommand is required"): names
// the word and the subcommands there are, or nothing when the word is one of them.
std::optional<std::string> mistyped_subcommand(CLI::App& cli, const std::string& word) {
    std::string known;
    for (CLI::App* sub : cli.get_subcommands([](CLI::App*) { return true; })) {
        if (sub->check_name(word)) {
            return std::nullopt;
        }
        known += (known.empty() ? "" : ", ") + sub->get_name();
    }
    return fmt::format("busgame: no subcommand \"{}\"; one of {}\nRun with --help for more information.\n", word,
                       known);
}

// A full disk shows only as a stream that failed, often not before the flush.
bool written(std::ostream& out, const std::string& where) {
    if (out.flush()) {
        return true;
    }
    std::cerr << fmt::format("Cannot write {} (is the disk full?); what was written is not whole\n", where);
    return false;
}

}  // namespace

// Every error a person can cause is caught and answered below; what no handler expects (memory
// running out) is said in one line with its own exit status, the run's progress saved first when
// there is a run (`GameRun::play_to_end`).
int main(int argc, char** argv) try {
    CLI::App cli{"busgame: a bus-driving game, run headless"};
    cli.require_subcommand(1);
    cli.set_version_flag("--version", std::string("busgame ") + BUSGAME_VERSION);
    cli.footer(
        "Exit status:\n"
        "  0  the run, the check, the drawing or the report went as asked (every script or console line held)\n"
        "  1  a script, console line or autoplay failed, scene data with errors (or no such folder, or a scene that cannot be built), or a map, schema, report or frame dump not written\n"
        "  2  bad arguments, a script or --ads file that cannot be read or parsed, an event log or frame dump that cannot be written\n"
        "     (or that report cannot read: missing, not an event log, a line that is not JSON),\n"
        "     shipped scene data that cannot be found, no such scene, an old store that --fresh cannot remove,\n"
        "     or a data directory that another run is using or whose lock cannot be taken\n"
        "  70  an unexpected error inside the program (one line says what; a run's progress is saved first)\n"
        "  128+N  stopped by signal N: 129 SIGHUP, 130 SIGINT, 143 SIGTERM (one line says so; the progress\n"
        "     is saved first)");

    app::RunArguments run_args;
    CLI::App* run_cmd = cli.add_subcommand("run", "Run the game from launch (or from --start-scene)");
    app::add_run_options(*run_cmd, run_args);

    CLI::App* play_cmd = cli.add_subcommand(
        "play", "Play the game in a window, in real time (busgame play --help lists its options); needs a display");
    play_cmd->prefix_command();
    play_cmd->set_help_flag();

    std::string validate_dir;
    CLI::App* validate_cmd = cli.add_subcommand("validate", "Check the scene data and print every error");
    validate_cmd->add_option("DIR", validate_dir, "Scene data directory (default: the shipped data)")
        ->check(app::not_empty("DIR"));

    CLI::App* schema_cmd = cli.add_subcommand("schema", "Print the JSON Schema of scene files");

    int map_level = 0;
    std::string map_out;
    std::string map_scenes;
    CLI::App* map_cmd = cli.add_subcommand("map", "Draw a level from above as SVG: its road, buildings and palms as the renderer makes them, trigger volumes, markers, paths");
    app::add_whole_option(*map_cmd, "--level", map_level, 0, 9, "Level index (0 to 9)")->required();
    map_cmd->add_option("--out", map_out, "SVG file to write (default: standard output)")->check(app::not_empty("FILE"));
    map_cmd->add_option("--scenes", map_scenes, "Scene data directory (default: the shipped data)")
        ->check(app::not_empty("DIR"));

    std::string report_events;
    bool report_json = false;
    CLI::App* report_cmd =
        cli.add_subcommand("report", "Sum up a run's ads from its event log: per kind and unit, loads, fills, "
                                     "errors, shows, rewards, closes and revenue");
    report_cmd->add_option("EVENTS", report_events, "Event log (JSON Lines) that a run wrote with --events")
        ->required()
        ->check(app::not_empty("FILE"));
    report_cmd->add_flag("--json", report_json, "Write the report as JSON");

    if (argc > 1 && argv[1][0] != '-') {
        if (const auto complaint = mistyped_subcommand(cli, argv[1])) {
            std::cerr << *complaint;
            return 2;
        }
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    auto shipped_or_given = [&](const std::string& given) -> std::optional<std::filesystem::path> {
        if (!given.empty()) {
            return std::filesystem::path(given);
        }
        return app::find_shipped_data(argv[0]);
    };

    if (*map_cmd) {
        const auto dir = shipped_or_given(map_scenes);
        if (!dir) {
            std::cerr << "Cannot find the shipped scene data; pass --scenes DIR\n";
            return 2;
        }
        // Drawn whole before the file is touched: a map that cannot be drawn leaves the old one.
        std::ostringstream drawing;
        if (const int status = app::render_level_map(*dir, game::registry(), map_level, drawing, std::cerr);
            status != 0) {
            return status;
        }
        if (map_out.empty()) {
            return written(std::cout << drawing.view(), "standard output") ? 0 : 1;
        }
        std::ofstream file(map_out);
        if (!file) {
            std::cerr << fmt::format("Cannot write {} ({})\n", map_out, std::strerror(errno));
            return 1;
        }
        return written(file << drawing.view(), map_out) ? 0 : 1;
    }
    if (*report_cmd) {
        const int status = app::report::run_ad_report(
            report_events, report_json ? app::report::ReportForm::json : app::report::ReportForm::text, std::cout,
            std::cerr);
        return written(std::cout, "standard output") ? status : 1;
    }
    if (*schema_cmd) {
        return written(std::cout << app::scene_schema(game::registry()) << '\n', "standard output") ? 0 : 1;
    }
    if (*validate_cmd) {
        const auto dir = shipped_or_given(validate_dir);
        if (!dir) {
            std::cerr << "Cannot find the shipped scene data; name the directory\n";
            return 2;
        }
        const int status = app::validate_scenes(*dir, game::registry(), std::cout);
        return written(std::cout, "standard output") ? status : 1;
    }
    if (*play_cmd) {
        return exec_window(play_cmd->remaining());
    }
    const auto run = app::run_options_from(run_args, argv[0], std::cerr);
    if (!run) {
        return 2;
    }
    // A run that cannot write its event log to standard output has said so, once, with status 2;
    // a failure's own status (a stop by a signal, say) outranks a full standard output.
    const int status = app::run_game(*run);
    const bool output_whole = status == 2 || written(std::cout, "standard output");
    return output_whole || status != 0 ? status : 1;
} catch (...) {
    return app::say_unexpected_error("busgame");
}
