#pragma once
// Reading a script line: splitting it into words, and reading literals, names and targets out of
// those words. Every reader returns nothing and says why in `error` when the word does not fit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/commands.h"

namespace app::console {

struct SplitLine {
    std::vector<std::string> words;
    std::string text;  // the line up to its comment, trimmed
};

// Splits at blanks outside "quoted strings" and (tuples); a `#` that begins a word starts a
// comment, so `GamePlay#2` is one word.
[[nodiscard]] std::optional<SplitLine> split_line(std::string_view line, std::string& error);

[[nodiscard]] bool is_quoted(std::string_view word);
// A word that is one quoted string, with \" and \\ undone.
[[nodiscard]] std::optional<std::string> read_quoted(std::string_view word, std::string& error);
// A quoted string, or the bare word itself.
[[nodiscard]] std::optional<std::string> read_name(std::string_view word, std::string& error);
[[nodiscard]] std::optional<std::int32_t> read_int(std::string_view word);
[[nodiscard]] std::optional<double> read_number(std::string_view word);
// A number that a float holds: 1e39 is refused, not turned into infinity.
[[nodiscard]] std::optional<float> read_float(std::string_view word, std::string& error);
[[nodiscard]] std::optional<Literal> read_literal(std::string_view word, std::string& error);
[[nodiscard]] std::optional<Target> read_target(std::string_view word, std::string& error);

}  // namespace app::console
