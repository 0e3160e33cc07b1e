/*
 * Maps dependency statuses to names and back through one table, whose order must match the
 * enumerators.
 */
#include "platform/analytics/dependency_status.h"

#include <cstddef>

#include "engine/core/name_table.h"

namespace platform {

std::string_view to_string(DependencyStatus status) {
    // `at` throws for a value past the table's end.
    return dependency_status_names.at(static_cast<std::size_t>(status));
}

std::optional<DependencyStatus> parse_dependency_status(std::string_view name) {
    return engine::parse_name<DependencyStatus>(dependency_status_names, name);
}

}  // namespace platform
