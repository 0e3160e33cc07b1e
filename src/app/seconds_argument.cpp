#include "app/seconds_argument.h"

#include <cmath>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/console/commands.h"

namespace app {

std::string seconds_argument_problem(std::string_view text) {
    double seconds = 0.0;
    if (!CLI::detail::lexical_cast(std::string(text), seconds)) {
        return fmt::format("{} is not a number of seconds", text);
    }
    // Infinity is past the longest run too; a NaN is no length at all.
    if (seconds > console::max_seconds) {
        return fmt::format("{} is past the longest run, {:.0f} seconds", text, console::max_seconds);
    }
    if (!(seconds > 0.0)) {
        return fmt::format("{} is not a length of run: give more than 0 seconds", text);
    }
    return {};
}

}  // namespace app
