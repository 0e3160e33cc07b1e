#pragma once
// How every subcommand reads the values its options take, so that a word is taken or refused the
// same wherever it is given: a path is never empty, and a number is written in decimal digits as a
// person writes them (no space, no 0x, no sign the option cannot take), checked against its range.
// The options library alone would read 0x10 as 16, 010 as 8 and " 5" as 5.

#include <charconv>
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace app {

// Refuses an empty path ("an empty path names nothing"); `kind` names what the option takes.
[[nodiscard]] CLI::Validator not_empty(const std::string& kind);

// `text` as a whole number from `least` to `most`, in decimal digits alone (after a '-' only
// where `least` is below 0); nothing otherwise.
template <std::integral T>
[[nodiscard]] std::optional<T> read_whole(std::string_view text, T least, T most) {
    if (text.empty() || (text.front() == '-' && !std::cmp_less(least, 0))) {
        return std::nullopt;
    }
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || stop != end || value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

// Empty when `read_whole` takes `text`; otherwise the message that refuses it, without the option.
template <std::integral T>
[[nodiscard]] std::string whole_problem(std::string_view text, T least, T most) {
    return read_whole(text, least, most) ? std::string{}
                                         : fmt::format("expected a whole number from {} to {}, found {}", least, most, text);
}

// An integer option read by `read_whole` into `into` (a T or an optional T).
template <std::integral T, class Into>
CLI::Option* add_whole_option(CLI::App& command, const std::string& name, Into& into, T least, T most,
                              const std::string& about) {
    return command
        .add_option_function<std::string>(
            name, [&into, least, most](const std::string& text) { into = *read_whole(text, least, most); }, about)
        ->check(CLI::Validator([least, most](const std::string& text) { return whole_problem(text, least, most); },
                               fmt::format("{} to {}", least, most)))
        ->type_name("INT");
}

// `text` as a number in decimal notation, a fraction and an exponent allowed (0.5, 1e7) and inf and
// nan read as themselves; nothing for a space, a 0x or a '+'. Past a double's range it reads as an
// infinity, or as 0 below its smallest.
[[nodiscard]] std::optional<double> read_real(std::string_view text);

// A real option read by `read_real` into `into` (a double or an optional double); `problem` says
// why a text is refused, or nothing when it is taken.
template <class Into>
CLI::Option* add_real_option(CLI::App& command, const std::string& name, Into& into,
                             std::function<std::string(std::string_view)> problem, const std::string& kind,
                             const std::string& about) {
    return command
        .add_option_function<std::string>(
            name, [&into](const std::string& text) { into = *read_real(text); }, about)
        ->check(CLI::Validator([problem = std::move(problem)](const std::string& text) { return problem(text); }, kind))
        ->type_name("FLOAT");
}

}  // namespace app
