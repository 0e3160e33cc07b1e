#pragma once
// The options that start a game, shared by `busgame run` and the window (`busgame play`), so
// that both accept the same words and refuse them the same way.

#include <iosfwd>
#include <optional>
#include <string>

#include "app/run_options.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

// What the command line gave, before it is checked against the shipped data.
struct RunArguments {
    RunOptions run;
    std::string scenes_dir;
    std::string data_dir;
    std::string script;
    std::string analytics_status = "available";
    std::string ads_file;
    std::string consent_region = "other";
    std::string consent_answer = "choose";
    std::string consent_status;
    std::string consent_update_error;
    CLI::Option* update_error_option = nullptr;
    CLI::Option* script_option = nullptr;
};

// Adds every option of a game's run to `command`, writing into `args` (which must outlive it).
void add_run_options(CLI::App& command, RunArguments& args);

// The run the arguments ask for; nothing (after saying why on `errors`) when the shipped scene
// data cannot be found and none was named.
[[nodiscard]] std::optional<RunOptions> run_options_from(const RunArguments& args, const char* argv0,
                                                         std::ostream& errors);

}  // namespace app
