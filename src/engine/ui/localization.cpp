#include "engine/ui/localization.h"

#include <optional>
#include <utility>

namespace engine::ui {

namespace {

constexpr std::string_view blank = "{}";

// The translation of `english` by a pattern with one blank, when the text fits it.
std::optional<std::string> by_pattern(const std::string& english, const std::string& pattern,
                                      const std::string& translation) {
    const auto at = pattern.find(blank);
    const auto to = translation.find(blank);
    if (at == std::string::npos || to == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view before(pattern.data(), at);
    const std::string_view after(pattern.data() + at + blank.size(), pattern.size() - at - blank.size());
    if (english.size() <= before.size() + after.size() || !english.starts_with(before) || !english.ends_with(after)) {
        return std::nullopt;
    }
    const std::string filled = english.substr(before.size(), english.size() - before.size() - after.size());
    return translation.substr(0, to) + filled + translation.substr(to + blank.size());
}

}  // namespace

void Localization::add_language(std::string code, Table table) { tables_[std::move(code)] = std::move(table); }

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
    for (const auto& [pattern, translation] : table.patterns) {
        if (auto filled = by_pattern(english, pattern, translation)) {
            return *filled;
        }
    }
    return english;
}

}  // namespace engine::ui
