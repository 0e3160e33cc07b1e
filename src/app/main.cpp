// busgame: runs the game headless, validates scene data, prints the scene-data schema and reports
// on a run's ads.

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <iostream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/game_types.h"
#include "app/map/level_map.h"
#include "app/paths.h"
#include "app/report/ad_report.h"
#include "app/run_options.h"
#include "app/scene_source.h"
#include "app/seconds_argument.h"
#include "platform/analytics/dependency_status.h"
#include "platform/consent/consent_types.h"

namespace {
std::string analytics_status_list() { return fmt::format("{}", fmt::join(platform::dependency_status_names, ", ")); }

// An option that takes one of `names`, refused with the list otherwise.
template <std::size_t N>
void add_choice_option(CLI::App& command, const std::string& name, std::string& value, const std::string& about,
                       const std::array<std::string_view, N>& names, const std::string& kind) {
    const std::string list = fmt::format("{}", fmt::join(names, ", "));
    command.add_option(name, value, about + " (" + list + ")")
        ->check(CLI::Validator(
            [names, list, name](const std::string& text) {
                return std::find(names.begin(), names.end(), text) != names.end()
                           ? std::string{}
                           : "unknown " + name.substr(2) + " '" + text + "'; one of " + list;
            },
            kind));
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"busgame: a bus-driving game, run headless"};
    cli.require_subcommand(1);
    cli.set_version_flag("--version", std::string("busgame ") + BUSGAME_VERSION);
    cli.footer(
        "Exit status:\n"
        "  0  the run, the check, the drawing or the report went as asked (every script or console line held)\n"
        "  1  a script or console line failed, scene data with errors (or no such folder), or a map not written\n"
        "  2  bad arguments, a script or --ads file that cannot be read or parsed, an event log that cannot be written\n"
        "     (or that report cannot read: missing, not an event log, a line that is not JSON),\n"
        "     shipped scene data that cannot be found, no such scene, or an old store that --fresh cannot remove");

    app::RunOptions run;
    std::string scenes_dir;
    std::string data_dir;
    std::string script;
    CLI::App* run_cmd = cli.add_subcommand("run", "Run the game from launch (or from --start-scene)");
    run_cmd->add_option("--start-scene", run.start_scene, "Scene build index to start in (0 splash, 1 menu, 2 gameplay)")
        ->check(CLI::Range(0, 2));
    run_cmd->add_option("--level", run.level, "Current level index (0 to 9), set before the first scene")
        ->check(CLI::Range(0, 9));
    run_cmd->add_option("--seconds", run.seconds, "Stop after this much simulated real time (at most 1e7 seconds)")
        ->check(CLI::Validator([](const std::string& text) { return app::seconds_argument_problem(text); }, ""));
    CLI::Option* script_opt =
        run_cmd->add_option("--script", script, "Console script to run; '-' reads it from standard input")
            ->check(CLI::Validator(
                [](const std::string& text) { return text == "-" ? std::string{} : CLI::ExistingFile(text); },
                "FILE or -"));
    run_cmd
        ->add_flag("--console", run.console,
                   "Read console commands from standard input line by line, the frames standing still between "
                   "them; a failing line is reported and the session goes on")
        ->excludes(script_opt);
    run_cmd->add_option("--data-dir", data_dir, "Directory of the saved state (default: the player's data directory)");
    run_cmd->add_flag("--fresh", run.fresh, "Start from an empty store in the data directory");
    run_cmd->add_option("--seed", run.seed, "Seed of the random number generator");
    run_cmd->add_option("--ram", run.ram_mb, "Device memory in megabytes")->check(CLI::Range(1, 1 << 20));
    run_cmd->add_option("--events", run.events, "Write the event log (JSON Lines) to FILE, or '-' for standard output");
    run_cmd->add_option("--scenes", scenes_dir, "Scene data directory (default: the shipped data)");
    run_cmd->add_flag("--autoplay", run.autoplay,
                      "Let the autopilot play: through the menu to the highest open level, each level with its "
                      "start, toll and Next, then out of the game (which ends a run without a script)");
    std::string analytics_status = "available";
    run_cmd
        ->add_option("--analytics", analytics_status,
                     "What the analytics platform's dependency check reports: " + analytics_status_list())
        ->check(CLI::Validator(
            [](const std::string& text) {
                return platform::parse_dependency_status(text)
                           ? std::string{}
                           : "unknown analytics status '" + text + "'; one of " + analytics_status_list();
            },
            "STATUS"));

    std::string ads_file;
    run_cmd
        ->add_option("--ads", ads_file,
                     "JSON configuration of the simulated ad network and viewer (docs/console.md); checked whole "
                     "before the run")
        ->check(CLI::ExistingFile);
    std::string consent_region = "other";
    std::string consent_answer = "choose";
    std::string consent_status;
    std::string consent_update_error;
    add_choice_option(*run_cmd, "--consent-region", consent_region,
                      "Where the player lives: in eea consent is required until a choice is stored, elsewhere not",
                      platform::consent::region_names, "REGION");
    add_choice_option(*run_cmd, "--consent-answer", consent_answer,
                      "What the simulated player does with a consent form: choose (consent obtained) or error (the "
                      "form fails to load)",
                      platform::consent::form_answer_names, "ANSWER");
    add_choice_option(*run_cmd, "--consent-status", consent_status,
                      "The consent status stored before the run, as an earlier run would have left it",
                      platform::consent::consent_status_names, "STATUS");
    CLI::Option* update_error_opt =
        run_cmd->add_option("--consent-update-error", consent_update_error,
                            "Every consent information update fails with this message");
    run_cmd
        ->add_option("--consent-latency", run.consent.latency,
                     "Real seconds from each call of the consent platform to its answer (default 0.5)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                double seconds = -1.0;
                const bool number = CLI::detail::lexical_cast(text, seconds);
                return number && seconds >= 0.0 && seconds <= platform::consent::max_latency
                           ? std::string{}
                           : "expected real seconds from 0 to 10000000, found " + text;
            },
            "S"));
    run_cmd
        ->add_option("--set", run.field_sets,
                     "TYPE.FIELD=VALUE: give every TYPE this designer value as it is created (repeatable; the "
                     "value as the console writes it)")
        ->allow_extra_args(false);

    std::string validate_dir;
    CLI::App* validate_cmd = cli.add_subcommand("validate", "Check the scene data and print every error");
    validate_cmd->add_option("DIR", validate_dir, "Scene data directory (default: the shipped data)");

    CLI::App* schema_cmd = cli.add_subcommand("schema", "Print the JSON Schema of scene files");

    int map_level = 0;
    std::string map_out;
    std::string map_scenes;
    CLI::App* map_cmd = cli.add_subcommand("map", "Draw a level from above as SVG: road, trigger volumes, markers, paths");
    map_cmd->add_option("--level", map_level, "Level index (0 to 9)")->required()->check(CLI::Range(0, 9));
    map_cmd->add_option("--out", map_out, "SVG file to write (default: standard output)");
    map_cmd->add_option("--scenes", map_scenes, "Scene data directory (default: the shipped data)");

    std::string report_events;
    bool report_json = false;
    CLI::App* report_cmd =
        cli.add_subcommand("report", "Sum up a run's ads from its event log: per kind and unit, loads, fills, "
                                     "errors, shows, rewards, closes and revenue");
    report_cmd->add_option("EVENTS", report_events, "Event log (JSON Lines) that a run wrote with --events")
        ->required();
    report_cmd->add_flag("--json", report_json, "Write the report as JSON");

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
        if (map_out.empty()) {
            return app::render_level_map(*dir, game::registry(), map_level, std::cout, std::cerr);
        }
        std::ofstream file(map_out);
        if (!file) {
            std::cerr << "Cannot write " << map_out << '\n';
            return 1;
        }
        return app::render_level_map(*dir, game::registry(), map_level, file, std::cerr);
    }
    if (*report_cmd) {
        return app::report::run_ad_report(report_events,
                                          report_json ? app::report::ReportForm::json : app::report::ReportForm::text,
                                          std::cout, std::cerr);
    }
    if (*schema_cmd) {
        std::cout << app::scene_schema(game::registry()) << '\n';
        return 0;
    }
    if (*validate_cmd) {
        const auto dir = shipped_or_given(validate_dir);
        if (!dir) {
            std::cerr << "Cannot find the shipped scene data; name the directory\n";
            return 2;
        }
        return app::validate_scenes(*dir, game::registry(), std::cout);
    }
    const auto dir = shipped_or_given(scenes_dir);
    if (!dir) {
        std::cerr << "Cannot find the shipped scene data; pass --scenes DIR\n";
        return 2;
    }
    run.scenes = *dir;
    run.data_dir = data_dir.empty() ? app::player_data_dir() : std::filesystem::path(data_dir);
    if (!script.empty()) {
        run.script = script;
    }
    run.analytics = *platform::parse_dependency_status(analytics_status);
    if (!ads_file.empty()) {
        run.ads = ads_file;
    }
    run.consent.region = *platform::consent::parse_region(consent_region);
    run.consent.answer = *platform::consent::parse_form_answer(consent_answer);
    if (!consent_status.empty()) {
        run.consent_status = platform::consent::parse_consent_status(consent_status);
    }
    if (update_error_opt->count() > 0) {
        run.consent.update_error = consent_update_error;
    }
    return app::run_game(run);
}
