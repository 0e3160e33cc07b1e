#pragma once
// The analytics service's rules for what it accepts. The service refuses a call that breaks one
// rather than trimming it, so each check names the first rule broken, or nothing when all hold.
//
// Rule names, as the event log gives them:
//   name-length        an event or parameter name of 1 to 40 characters, a user property name of 1 to 24
//   name-characters    letters, digits and underscores, starting with a letter
//   name-prefix        not starting with "firebase_", "google_" or "ga_"
//   reserved-name      not one of the event names the service keeps for itself
//   value-length       a parameter value of at most 100 characters, a user property value of at most 36
//   parameter-count    at most 25 parameters

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::size_t max_event_name_length = 40;
inline constexpr std::size_t max_parameter_value_length = 100;
inline constexpr std::size_t max_parameter_count = 25;
inline constexpr std::size_t max_user_property_name_length = 24;
inline constexpr std::size_t max_user_property_value_length = 36;

// The event names the service logs on its own and refuses from the app.
[[nodiscard]] bool reserved_event_name(std::string_view name);

struct AnalyticsRefusal {
    std::string rule;
    std::optional<std::string> parameter;  // the parameter that broke it, when one did
};

[[nodiscard]] std::optional<AnalyticsRefusal> event_refusal(std::string_view name, const AnalyticsParameters& parameters);
[[nodiscard]] std::optional<std::string> user_property_refusal(std::string_view name, std::string_view value);

}  // namespace platform
