#include "app/seconds_argument.h"

#include <fmt/format.h>

#include "app/argument_rules.h"
#include "app/console/commands.h"

namespace app {

std::string seconds_argument_problem(std::string_view text) {
    const auto read = read_real(text);
    if (!read) {
        return fmt::format("{} is not a number of seconds", text);
    }
    const double seconds = *read;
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
