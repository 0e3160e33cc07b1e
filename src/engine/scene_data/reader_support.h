#pragma once
// Small pieces that the parts of the scene reader share.

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/scene_data/diagnostics.h"

namespace engine::scene_data {

inline constexpr std::string_view template_prefix = "template:";

// Adds `message` at every key of `j` that is not in `allowed`.
void check_keys(const Json& j, const Where& where, std::initializer_list<std::string_view> allowed, Errors& errors,
                const std::string& message = "unknown key");

// The value at `key`, or null.
[[nodiscard]] const Json* member(const Json& j, std::string_view key);

// "/Canvas/Win_Panel" or "template:Walker/Body"; whether the object exists is checked later.
[[nodiscard]] bool looks_like_path(std::string_view text);
// Adds the error for a text that does not look like a path.
void not_a_path(const std::string& text, const Where& where, Errors& errors);

}  // namespace engine::scene_data
