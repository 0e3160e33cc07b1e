#include "app/argument_rules.h"

#include <cstdlib>

namespace app {

// An empty path is most often a script's unset variable ("--data-dir \"$DIR\""); taken as "not
// given", it would point the command at its default (for a run, the player's own store, which
// --fresh then empties).
CLI::Validator not_empty(const std::string& kind) {
    return CLI::Validator(
        [](const std::string& text) { return text.empty() ? std::string("an empty path names nothing") : std::string{}; },
        kind);
}

std::optional<double> read_real(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // The general format takes neither hex nor a '+' nor a space, as a person writes a number.
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || stop != end) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        // A number from_chars has read whole but cannot hold: strtod says which way it went.
        return std::strtod(std::string(text).c_str(), nullptr);
    }
    if (ec != std::errc{}) {
        return std::nullopt;
    }
    return value;
}

}  // namespace app
