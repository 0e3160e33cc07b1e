/*
 * Keeps a table per language code and turns English texts into the current language. A lookup
 * tries the whole text, then the table's patterns in order, and falls back to the English. A
 * pattern is cut at its blanks, matched against the text, and the pieces found are set into the
 * translation.
 */
#include "engine/ui/localization.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::ui {

namespace {

constexpr std::string_view blank = "{}";

// The parts of a text between its blanks: "{} done, {} left" is "", " done, ", " left".
std::vector<std::string_view> parts_of(std::string_view pattern) {
    // There is one more part than there are blanks, so a pattern without blanks gives a single
    // part. The parts are views and need the pattern to stay alive.
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (auto at = pattern.find(blank); at != std::string_view::npos; at = pattern.find(blank, from)) {
        parts.push_back(pattern.substr(from, at - from));
        from = at + blank.size();
    }
    parts.push_back(pattern.substr(from));
    return parts;
}

// The translation of `english` by a pattern with blanks, when the text fits it: each blank takes
// what stands between the pattern's fixed parts (the first place the next part is found), and the
// translation's blanks are filled in the same order.
std::optional<std::string> by_pattern(const std::string& english, const std::string& pattern,
                                      const std::string& translation) {
    const std::vector<std::string_view> parts = parts_of(pattern);
    const std::vector<std::string_view> into = parts_of(translation);
    // Equal counts keep into[i + 1] in range when the blanks are filled below.
    if (parts.size() < 2 || parts.size() != into.size()) {
        return std::nullopt;
    }
    const std::string_view text(english);
    if (!text.starts_with(parts.front())) {
        return std::nullopt;
    }
    std::vector<std::string_view> filled;
    std::size_t at = parts.front().size();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // The last part must end the text; if it is empty, the blank takes all that remains. For
        // "3 done, 5 left" by "{} done, {} left", the middle part is found at 1, giving "3", and
        // the last starts at 14 - 5 = 9, giving "5".
        const std::size_t next = last ? (text.ends_with(parts[i]) && text.size() >= at + parts[i].size()
                                             ? text.size() - parts[i].size()
                                             : std::string_view::npos)
                                      : text.find(parts[i], at + 1);
        // A blank must take at least one character: "Level " does not fit "Level {}", as next and
        // at are both 6.
        if (next == std::string_view::npos || next <= at) {
            return std::nullopt;
        }
        filled.push_back(text.substr(at, next - at));
        at = next + parts[i].size();
    }
    std::string out(into.front());
    for (std::size_t i = 0; i < filled.size(); ++i) {
        out += filled[i];
        out += into[i + 1];
    }
    return out;
}

}  // namespace

// A second table for the same code replaces the first.
void Localization::add_language(std::string code, Table table) { tables_[std::move(code)] = std::move(table); }

// English is known even without a table.
bool Localization::knows(std::string_view code) const { return code == "en" || tables_.contains(code); }

bool Localization::set_language(std::string_view code) {
    if (!knows(code)) {
        return false;
    }
    language_ = std::string(code);
    return true;
}

bool Localization::right_to_left() const {
    const auto table = tables_.find(language_);
    return table != tables_.end() && table->second.right_to_left;
}

std::string Localization::translate(const std::string& english) const {
    const auto table = tables_.find(language_);
    return table != tables_.end() ? translate(table->second, english) : english;
}

std::string Localization::translate(const Table& table, const std::string& english) {
    if (english.empty()) {
        return english;
    }
    if (const auto whole = table.texts.find(english); whole != table.texts.end()) {
        return whole->second;
    }
    // The first pattern that fits wins, so a narrow pattern must be listed before a broader one.
    for (const auto& [pattern, translation] : table.patterns) {
        if (auto filled = by_pattern(english, pattern, translation)) {
            return *filled;
        }
    }
    return english;
}

}  // namespace engine::ui
