#pragma once
// What the analytics platform's dependency check can report. The runner picks one for the run, so
// that a game start without a usable platform can be tried; the option spells them as named here.

#include <array>
#include <optional>
#include <string_view>

namespace platform {

enum class DependencyStatus {
    available,
    disabled,
    invalid,
    missing,
    permission,
    update_required,
    updating,
    other,
};

inline constexpr std::array<std::string_view, 8> dependency_status_names{
    "available", "disabled", "invalid", "missing", "permission", "update-required", "updating", "other"};

[[nodiscard]] std::string_view to_string(DependencyStatus status);
[[nodiscard]] std::optional<DependencyStatus> parse_dependency_status(std::string_view name);

}  // namespace platform
