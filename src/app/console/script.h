#pragma once
// The runner's console script language: parse a script whole, then run it against a world.
// docs/console.md is the reference for every command; acceptance scripts depend on it.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/console/commands.h"

namespace engine {
class World;
}

namespace app::console {

struct ParseError {
    int line = 0;
    std::string message;
};
// "line 3: unknown command "clik""
[[nodiscard]] std::string describe(const ParseError& error);

struct Script {
    std::vector<Command> commands;  // in line order; blank and comment lines leave no command
};

// Every error of the whole text, or the script; a script with errors is never run in part.
[[nodiscard]] std::variant<Script, std::vector<ParseError>> parse(std::string_view text);
// One line: its command, nothing for a blank or comment line, or why it cannot be read.
[[nodiscard]] std::variant<std::optional<Command>, ParseError> parse_line(std::string_view line, int line_number);
// Why a line longer than a script or console line may be (app/input_limits.h) is refused.
[[nodiscard]] std::string long_line_message();
// Some editors begin a UTF-8 file with a byte-order mark, which nobody sees: a script's (or piped
// console input's) first line is read without it.
[[nodiscard]] std::string_view without_byte_order_mark(std::string_view text);

// Runs the script against the world. `begin()` is called once, just before the first command that
// advances frames (the runner loads the first scene there), or after the last command when none
// does; it is not called when a setup line fails. `step()` runs one frame and returns false when
// the run must end (the game quit, or a time cap). FAIL lines go to `out`. Returns 0 when every
// line held, 1 at the first line that did not.
int run(const Script& script, engine::World& world, std::ostream& out, const std::function<void()>& begin,
        const std::function<bool()>& step);

// A person at the console: reads `in` line by line and runs each line as it comes, with the frame
// clock standing still between lines. A line that cannot be read or does not hold prints its
// error and the session goes on; `quit`, the end of `in` or the end of the run ends it. With
// `prompt` (a terminal) it greets and asks for each line. Returns 0 when every line held, else 1;
// a line longer than a line may be ends the session there with 2, read no further.
int interact(std::istream& in, engine::World& world, std::ostream& out, bool prompt,
             const std::function<void()>& begin, const std::function<bool()>& step);

}  // namespace app::console
