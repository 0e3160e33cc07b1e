#pragma once
// An enumeration spelled by a table of names in its own order: the enumerator whose name is
// given, if any.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

template <class E, std::size_t N>
[[nodiscard]] std::optional<E> parse_name(const std::array<std::string_view, N>& names, std::string_view name) {
    const auto* found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        return std::nullopt;
    }
    return static_cast<E>(found - names.begin());
}

}  // namespace engine
