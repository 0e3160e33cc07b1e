/*
 * Declares the options of a run and turns what the command line gave into RunOptions. Most options
 * are bound to fields of RunArguments, which CLI11 fills while parsing: values usable as they are
 * go straight into its `run` member, and those that need converting wait as text. The order is
 * add_run_options, then the parse, then run_options_from, which depends on the validators having
 * refused unknown words. That last step also settles the scene and data directories, and gives
 * nothing when there is no scene data to use.
 */
#include "app/run_arguments.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string_view>
#include <variant>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/argument_rules.h"
#include "app/frame_dumps.h"
#include "app/paths.h"
#include "app/seconds_argument.h"
#include "platform/analytics/dependency_status.h"
#include "platform/consent/consent_types.h"

namespace app {

namespace {

// Shared by the option's help and its refusal, so both list the same words.
std::string analytics_status_list() { return fmt::format("{}", fmt::join(platform::dependency_status_names, ", ")); }

// An option that takes one of `names`, refused with the list otherwise.
template <std::size_t N>
void add_choice_option(CLI::App& command, const std::string& name, std::string& value, const std::string& about,
                       const std::array<std::string_view, N>& names, const std::string& kind) {
    // The validator runs during the parse, after this function has returned, so it captures its
    // own copies of the names, the list and the option's name.
    const std::string list = fmt::format("{}", fmt::join(names, ", "));
    command.add_option(name, value, about + " (" + list + ")")
        ->check(CLI::Validator(
            [names, list, name](const std::string& text) {
                // CLI11 takes an empty string as acceptance and any other text as the error.
                // `substr(2)` drops the leading dashes, so `name` must start with "--": "mars" for
                // --consent-region gives "unknown consent-region 'mars'; one of ...".
                return std::find(names.begin(), names.end(), text) != names.end()
                           ? std::string{}
                           : "unknown " + name.substr(2) + " '" + text + "'; one of " + list;
            },
            kind));
}

}  // namespace

void add_run_options(CLI::App& command, RunArguments& args) {
    RunOptions& run = args.run;
    add_whole_option(command, "--start-scene", run.start_scene, 0, 2,
                     "Scene build index to start in (0 splash, 1 menu, 2 gameplay)");
    add_whole_option(command, "--level", run.level, 0, 9, "Current level index (0 to 9), set before the first scene");
    add_real_option(command, "--seconds", run.seconds, seconds_argument_problem, "",
                    "Stop after this much simulated real time (at most 1e7 seconds)");
    // The option is kept because --console below excludes it, so it has to be declared first. "-"
    // is let through by hand, as ExistingFile would look for a file of that name.
    args.script_option =
        command.add_option("--script", args.script, "Console script to run; '-' reads it from standard input")
            ->check(CLI::Validator(
                [](const std::string& text) { return text == "-" ? std::string{} : CLI::ExistingFile(text); },
                "FILE or -"));
    // Both can read standard input, so they cannot be combined; CLI11 applies the exclusion
    // whichever of the two comes first.
    command
        .add_flag("--console", run.console,
                  "Read console commands from standard input line by line, the frames standing still between "
                  "them; a failing line is reported and the session goes on")
        ->excludes(args.script_option);
    // An empty `data_dir` later means that the option was not given, so an empty value must not
    // get through as if it were a directory.
    command.add_option("--data-dir", args.data_dir, "Directory of the saved state (default: the player's data directory)")
        ->check(not_empty("DIR"));
    command.add_flag("--fresh", run.fresh, "Start from an empty store in the data directory");
    // Both bounds are 64-bit unsigned, so the range covers all the seeds that type can hold.
    add_whole_option(command, "--seed", run.seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(),
                     "Seed of the random number generator");
    // The upper bound is 1048576 megabytes.
    add_whole_option(command, "--ram", run.ram_mb, 1, 1 << 20, "Device memory in megabytes");
    command.add_option("--events", run.events, "Write the event log (JSON Lines) to FILE, or '-' for standard output")
        ->check(not_empty("FILE"));
    command.add_option("--scenes", args.scenes_dir, "Scene data directory (default: the shipped data)")
        ->check(not_empty("DIR"));
    command.add_flag("--autoplay", run.autoplay,
                     "Let the autopilot play: through the menu to the highest open level, each level with its "
                     "start, toll and Next, then out of the game (which ends a run without a script)");
    command
        .add_option("--analytics", args.analytics_status,
                    "What the analytics platform's dependency check reports: " + analytics_status_list())
        ->check(CLI::Validator(
            [](const std::string& text) {
                return platform::parse_dependency_status(text)
                           ? std::string{}
                           : "unknown analytics status '" + text + "'; one of " + analytics_status_list();
            },
            "STATUS"));
    // This check looks just for the file's existence; its content is read in GameRun::open.
    command
        .add_option("--ads", args.ads_file,
                    "JSON configuration of the simulated ad network and viewer (docs/console.md); checked whole "
                    "before the run")
        ->check(CLI::ExistingFile);
    add_choice_option(command, "--consent-region", args.consent_region,
                      "Where the player lives: in eea consent is required until a choice is stored, elsewhere not",
                      platform::consent::region_names, "REGION");
    add_choice_option(command, "--consent-answer", args.consent_answer,
                      "What the simulated player does with a consent form: choose (consent obtained) or error (the "
                      "form fails to load)",
                      platform::consent::form_answer_names, "ANSWER");
    add_choice_option(command, "--consent-status", args.consent_status,
                      "The consent status stored before the run, as an earlier run would have left it",
                      platform::consent::consent_status_names, "STATUS");
    // The option is kept beside its text so that run_options_from can ask whether it was given at
    // all.
    args.update_error_option = command.add_option("--consent-update-error", args.consent_update_error,
                                                  "Every consent information update fails with this message");
    add_real_option(
        command, "--consent-latency", run.consent.latency,
        [](std::string_view text) {
            // The range is written as what must hold, so a NaN, which fails both comparisons, is
            // refused along with text that is no number. 0 is accepted and means no wait.
            const auto seconds = read_real(text);
            return seconds && *seconds >= 0.0 && *seconds <= platform::consent::max_latency
                       ? std::string{}
                       : fmt::format("expected real seconds from 0 to {:.0f}, found {}", platform::consent::max_latency,
                                     text);
        },
        "S", "Real seconds from each call of the consent platform to its answer (default 0.5)");
    // A vector option would otherwise go on taking the words that follow it. This way each --set
    // takes one value and repeating it appends: two uses give two entries.
    command
        .add_option("--set", run.field_sets,
                    "TYPE.FIELD=VALUE: give every TYPE this designer value as it is created (repeatable; the "
                    "value as the console writes it)")
        ->allow_extra_args(false);
    // The callback captures the RunOptions inside `args`, not the local reference, so it stays
    // valid after this function returns. CLI11 runs the validator before the callback, which is
    // why std::get can count on a parsed request; the text is parsed once for the check and once
    // more for the value.
    command
        .add_option_function<std::vector<std::string>>(
            "--frame-dump-at",
            [&run](const std::vector<std::string>& values) {
                // `values` holds the whole list from the command line, so the old requests are
                // replaced, not added to.
                run.frame_dumps.clear();
                for (const std::string& value : values) {
                    run.frame_dumps.push_back(std::get<FrameDumpRequest>(read_frame_dump(value)));
                }
            },
            "SECONDS:FILE: write the render frame at that simulated time to FILE as JSON, once the frame has "
            "been stepped (repeatable; docs/console.md)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // The text alternative of the result is the reason for a refusal and is passed on
                // as it is; a parsed request yields the empty string that means accepted.
                const auto read = read_frame_dump(text);
                const auto* why = std::get_if<std::string>(&read);
                return why != nullptr ? *why : std::string{};
            },
            ""))
        ->type_name("SECONDS:FILE")
        ->allow_extra_args(false);
}

std::optional<RunOptions> run_options_from(const RunArguments& args, const char* argv0, std::ostream& errors) {
    // Works on a copy, so the arguments stay as the command line left them.
    RunOptions run = args.run;
    // A named directory wins without a search for the shipped data. Its content is not looked at
    // here; GameRun::open loads it and reports what is wrong.
    if (!args.scenes_dir.empty()) {
        run.scenes = args.scenes_dir;
    } else if (const auto shipped = find_shipped_data(argv0)) {
        run.scenes = *shipped;
    } else {
        errors << "Cannot find the shipped scene data; pass --scenes DIR\n";
        return std::nullopt;
    }
    run.data_dir = args.data_dir.empty() ? player_data_dir() : std::filesystem::path(args.data_dir);
    // An unset `script` is what GameRun::open and run_game take as a run without a script, so an
    // empty path must not be stored.
    if (!args.script.empty()) {
        run.script = args.script;
    }
    // Dereferenced without a test because the validator has accepted the word. CLI11 does not
    // validate a default that was never typed, so "available" in RunArguments must itself remain a
    // known status.
    run.analytics = *platform::parse_dependency_status(args.analytics_status);
    if (!args.ads_file.empty()) {
        run.ads = args.ads_file;
    }
    // The same holds for the region and the answer: their defaults "other" and "choose" must
    // remain words that these parsers know.
    run.consent.region = *platform::consent::parse_region(args.consent_region);
    run.consent.answer = *platform::consent::parse_form_answer(args.consent_answer);
    // There is no default status: left unset, GameRun::open does not touch the stored one.
    if (!args.consent_status.empty()) {
        run.consent_status = platform::consent::parse_consent_status(args.consent_status);
    }
    // The count is asked instead of the text, so that an empty message still makes the updates
    // fail. The pointer is null when add_run_options never ran on these arguments.
    if (args.update_error_option != nullptr && args.update_error_option->count() > 0) {
        run.consent.update_error = args.consent_update_error;
    }
    return run;
}

}  // namespace app
