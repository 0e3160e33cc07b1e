#include "platform/analytics/dependency_status.h"

#include <algorithm>
#include <cstddef>

namespace platform {

std::string_view to_string(DependencyStatus status) {
    return dependency_status_names.at(static_cast<std::size_t>(status));
}

std::optional<DependencyStatus> parse_dependency_status(std::string_view name) {
    const auto* found = std::find(dependency_status_names.begin(), dependency_status_names.end(), name);
    if (found == dependency_status_names.end()) {
        return std::nullopt;
    }
    return static_cast<DependencyStatus>(found - dependency_status_names.begin());
}

}  // namespace platform
