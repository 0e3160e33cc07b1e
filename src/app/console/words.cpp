/*
 * Cuts a script line into words and reads single words as names, numbers, literals or targets.
 * split_line comes first and leaves quotes, escapes and parentheses in its words, so the readers
 * after it can still tell "5" from 5 and decode the string themselves. read_quoted_at holds the
 * one quoting rule for both stages. A reader returns nullopt for a word it cannot take; those with
 * an `error` parameter also say why, while read_int and read_number leave the wording to their
 * caller.
 */
#include "app/console/words.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/value.h"

namespace app::console {

namespace {

// A carriage return is blank, so a CRLF line ending adds nothing to the last word.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Reads the quoted string that starts at `pos`; leaves `pos` after its closing quote.
bool read_quoted_at(std::string_view s, std::size_t& pos, std::string& out) {
    // The caller must already have seen the opening quote at `pos`; it is skipped unchecked. On
    // failure `pos` stays put and `out` may hold part of the string.
    out.clear();
    for (std::size_t i = pos + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
            out += s[++i];
        } else if (c == '"') {
            pos = i + 1;
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && is_blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A name inside a target: quoted, or bare up to the next `.`, `[` or `/`.
bool read_segment(std::string_view s, std::size_t& pos, std::string& out, std::string& error) {
    // Quoting lets a name contain the characters that would otherwise end it, such as a dot or
    // slash. An empty one is refused here, although read_quoted_at allows it.
    if (pos < s.size() && s[pos] == '"') {
        if (!read_quoted_at(s, pos, out)) {
            error = "unterminated string";
            return false;
        }
        if (out.empty()) {
            error = "empty name";
            return false;
        }
        return true;
    }
    const std::size_t start = pos;
    // A stray ] or quote ends the name too, which leaves it for read_target to report as
    // unexpected. A # does not end it, so in /Enemy#2 it belongs to the name.
    while (pos < s.size() && s[pos] != '.' && s[pos] != '[' && s[pos] != ']' && s[pos] != '/' && s[pos] != '"') {
        ++pos;
    }
    out = std::string(s.substr(start, pos - start));
    if (out.empty()) {
        error = "empty name";
        return false;
    }
    return true;
}

}  // namespace

std::string describe(const Literal& literal) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Tuple>) {
                std::string out = "(";
                for (std::size_t i = 0; i < v.numbers.size(); ++i) {
                    out += (i == 0 ? "" : ", ") + engine::describe(engine::Value(v.numbers[i]));
                }
                return out + ")";
            } else {
                return engine::describe(engine::Value(v));
            }
        },
        literal);
}

// For the line click "Start now" # go, the words are click and "Start now" with its quotes, and
// the text is the line up to that closing quote. A blank or comment line gives no words and an
// empty text, which is not an error.
std::optional<SplitLine> split_line(std::string_view line, std::string& error) {
    SplitLine result;
    // Moves to the end of each finished word, so the text keeps the blanks between words but loses
    // a trailing comment.
    std::size_t end_of_text = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        // A # opens a comment only where a word would start; inside one, as in Enemy#2, it is an
        // ordinary character.
        if (line[i] == '#') {
            break;
        }
        std::string word;
        while (i < line.size() && !is_blank(line[i])) {
            if (line[i] == '"') {
                const std::size_t start = i;
                std::string ignored;
                // The decoded string is thrown away: the call only finds the closing quote, so
                // that blanks inside do not split the word. The raw characters are kept, for a
                // later reader to decode once.
                if (!read_quoted_at(line, i, ignored)) {
                    error = "unterminated string";
                    return std::nullopt;
                }
                word += line.substr(start, i - start);
            } else if (line[i] == '(') {
                // Everything up to the first ) joins the word, blanks included, so (1, 2, 3) stays
                // whole. Parentheses do not nest.
                const std::size_t close = line.find(')', i);
                if (close == std::string_view::npos) {
                    error = "unterminated (";
                    return std::nullopt;
                }
                word += line.substr(i, close + 1 - i);
                i = close + 1;
            } else {
                word += line[i++];
            }
        }
        result.words.push_back(std::move(word));
        end_of_text = i;
    }
    result.text = std::string(trim(line.substr(0, end_of_text)));
    return result;
}

bool is_quoted(std::string_view word) { return !word.empty() && word.front() == '"'; }

std::optional<std::string> read_quoted(std::string_view word, std::string& error) {
    std::string out;
    std::size_t pos = 0;
    // The closing quote must be the last character, so "a"b is refused.
    if (!is_quoted(word) || !read_quoted_at(word, pos, out) || pos != word.size()) {
        error = fmt::format("expected a \"quoted string\", found {}", word);
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> read_name(std::string_view word, std::string& error) {
    // A bare word is the name exactly as written. Unlike a target's segment, a name may be empty
    // here when written as "".
    if (is_quoted(word)) {
        return read_quoted(word, error);
    }
    return std::string(word);
}

std::optional<std::int32_t> read_int(std::string_view word) {
    // from_chars does not accept a leading plus, so it is dropped first.
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up and fit 32 bits: 12a and 2147483648 are both refused.
    if (word.empty() || ec != std::errc{} || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> read_number(std::string_view word) {
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
    }
    // from_chars also reads "inf" and "nan", which no script means.
    if (word.empty() || word.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The character filter lets through words such as 1e or 1-2, of which from_chars reads only
    // the 1; the end check refuses them. A number beyond double's range, such as 1e999, fails on
    // ec.
    if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> read_float(std::string_view word, std::string& error) {
    const auto value = read_number(word);
    if (!value) {
        error = fmt::format("bad number \"{}\"", word);
        return std::nullopt;
    }
    // The size is checked while the value is still a double, because converting one outside
    // float's range is undefined. 1e39 passes read_number and stops here.
    if (std::abs(*value) > static_cast<double>(std::numeric_limits<float>::max())) {
        error = fmt::format("bad number \"{}\": too large for a float", word);
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

// The first form that fits decides the type: "5" is a string, 5 an integer and 5.0 a float.
std::optional<Literal> read_literal(std::string_view word, std::string& error) {
    if (word == "true" || word == "false") {
        return Literal{word == "true"};
    }
    if (is_quoted(word)) {
        auto text = read_quoted(word, error);
        if (!text) {
            return std::nullopt;
        }
        return Literal{std::move(*text)};
    }
    if (!word.empty() && word.front() == '(') {
        Tuple tuple;
        // For a lone ( the length wraps round to a huge count, which substr cuts to what is there.
        // The view is then empty and the next check refuses the word.
        std::string_view inside = word.substr(1, word.size() - 2);
        if (word.back() != ')' || trim(inside).empty()) {
            error = fmt::format("bad value {}", word);
            return std::nullopt;
        }
        while (true) {
            // Without a comma, substr takes all that remains, which is the last number. (1, 2)
            // gives 1, then 2 after trimming; (1,) leaves an empty piece, which read_float
            // refuses.
            const auto comma = inside.find(',');
            const auto number = read_float(trim(inside.substr(0, comma)), error);
            if (!number) {
                error = fmt::format("{} in {}", error, word);
                return std::nullopt;
            }
            tuple.numbers.push_back(*number);
            if (comma == std::string_view::npos) {
                break;
            }
            inside.remove_prefix(comma + 1);
        }
        // Counted only after every number has been read, so a bad number is reported ahead of a
        // wrong count.
        if (tuple.numbers.size() < 2 || tuple.numbers.size() > 4) {
            error = fmt::format("bad value {}: a tuple has 2 to 4 numbers", word);
            return std::nullopt;
        }
        return Literal{std::move(tuple)};
    }
    // Integers go first, because read_number would accept them as well. One too large for 32 bits,
    // such as 2147483648, falls through and becomes a float.
    if (auto i = read_int(word)) {
        return Literal{*i};
    }
    // read_number only decides whether the word is a number at all: abc drops to the general error
    // below, while 1e39 gets read_float's message about size.
    if (read_number(word)) {
        auto f = read_float(word, error);
        if (!f) {
            return std::nullopt;
        }
        return Literal{*f};
    }
    error = fmt::format("bad value \"{}\"", word);
    return std::nullopt;
}

// Reads a head, then a chain of steps. Enemy#2.items[0] gives the type key Enemy with ordinal 2, a
// step named items and a step with index 0. The word must be used up to its end.
std::optional<Target> read_target(std::string_view word, std::string& error) {
    Target target;
    target.written = std::string(word);
    std::size_t pos = 0;
    std::string reason;
    auto fail = [&](const std::string& why) {
        error = fmt::format("bad target {}: {}", word, why);
        return std::nullopt;
    };
    // This has to be tested before the single slash, whose branch would read an empty first
    // segment from // and fail.
    if (word.starts_with("//")) {
        target.head = Target::Head::name;
        pos = 2;
        if (!read_segment(word, pos, target.key, reason)) {
            return fail(reason);
        }
    } else if (word.starts_with("/")) {
        target.head = Target::Head::path;
        // The key is rebuilt from decoded segments, each with its slash in front, so /"A.B"/C
        // becomes /A.B/C.
        while (pos < word.size() && word[pos] == '/') {
            ++pos;
            std::string segment;
            if (!read_segment(word, pos, segment, reason)) {
                return fail(reason);
            }
            target.key += "/" + segment;
        }
    } else if (word.starts_with("tag:")) {
        target.head = Target::Head::tag;
        pos = 4;
        if (!read_segment(word, pos, target.key, reason)) {
            return fail(reason);
        }
    } else {
        target.head = Target::Head::type;
        while (pos < word.size() && word[pos] != '.' && word[pos] != '[' && word[pos] != '#' && word[pos] != '"' &&
               word[pos] != ']' && word[pos] != '/') {
            ++pos;
        }
        target.key = std::string(word.substr(0, pos));
        if (target.key.empty()) {
            return fail("it starts with neither a type name, /, // nor tag:");
        }
        if (pos < word.size() && word[pos] == '#') {
            const std::size_t start = ++pos;
            while (pos < word.size() && word[pos] >= '0' && word[pos] <= '9') {
                ++pos;
            }
            // A # without digits, a zero and a number too large for read_int all end in the same
            // error.
            const auto ordinal = read_int(word.substr(start, pos - start));
            if (!ordinal || *ordinal < 1) {
                return fail("#N counts from 1");
            }
            target.ordinal = *ordinal;
        }
    }
    while (pos < word.size()) {
        if (word[pos] == '.') {
            ++pos;
            Step step;
            if (!read_segment(word, pos, step.name, reason)) {
                return fail(reason);
            }
            target.steps.push_back(std::move(step));
        } else if (word[pos] == '[') {
            const std::size_t close = word.find(']', pos);
            if (close == std::string_view::npos) {
                return fail("unterminated [");
            }
            const auto index = read_int(word.substr(pos + 1, close - pos - 1));
            // read_int accepts a minus sign, so negative indexes are turned away here. Whether the
            // entry exists is not known at this point.
            if (!index || *index < 0) {
                return fail(fmt::format("bad index [{}]", word.substr(pos + 1, close - pos - 1)));
            }
            target.steps.push_back(Step{{}, *index});
            pos = close + 1;
        } else {
            // Steps follow only a dot or a bracket, so Enemy.a/b fails with "unexpected / after
            // Enemy.a".
            return fail(fmt::format("unexpected {} after {}", word.substr(pos, 1), word.substr(0, pos)));
        }
    }
    return target;
}

}  // namespace app::console
