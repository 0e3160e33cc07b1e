/*
 * Shared checks on JSON values and path texts: problems go into the caller's error list instead of
 * being thrown, so reading can go on past them.
 */
#include "engine/scene_data/reader_support.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine::scene_data {

void check_keys(const Json& j, const Where& where, std::initializer_list<std::string_view> allowed, Errors& errors,
                const std::string& message) {
    for (const auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            errors.add(where / key, message);
        }
    }
}

const Json* member(const Json& j, std::string_view key) {
    // `find` gives `end()` on a value that is not an object, so a list or a number yields null
    // here too.
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

bool looks_like_path(std::string_view text) { return text.starts_with('/') || text.starts_with(template_prefix); }

void not_a_path(const std::string& text, const Where& where, Errors& errors) {
    errors.add(where, fmt::format("object paths start with \"/\" or \"template:\", found {}", quote(text)));
}

}  // namespace engine::scene_data
