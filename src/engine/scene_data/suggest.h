#pragma once
// "Did you mean": the known name a misspelt one was most likely meant to be. A designer who types
// "Pick_Pont" gets "Pick_Point" back; a name that is merely different gets nothing, since a wrong
// guess would mislead more than none.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::scene_data {

// Edits (insert, delete, replace, swap of two neighbours) that turn `a` into `b`.
[[nodiscard]] std::size_t edit_distance(std::string_view a, std::string_view b);

// The entry of `known` nearest to `word` within a few edits (one for short words, up to three for
// long ones, and always fewer than half the word), the first listed on a tie; none when `word` is
// itself known or nothing is near.
[[nodiscard]] std::optional<std::string> nearest_name(std::string_view word, std::span<const std::string_view> known);

}  // namespace engine::scene_data
