/*
 * Decides whether an event or a user property is acceptable and names the first rule it breaks.
 * Both entry points run the shared name checks first, then their own limits, so the order of the
 * tests settles which rule is reported when several are broken. The functions keep no state; their
 * answer depends only on the arguments and the constant tables.
 */
#include "platform/analytics/analytics_rules.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// Matched whole and case-sensitively: "error" is reserved, "Error" and "error_shown" are not. The
// array size has to grow with the list.
constexpr std::array<std::string_view, 32> reserved_event_names{
    "ad_activeview",
    "ad_click",
    "ad_exposure",
    "ad_query",
    "ad_reward",
    "adunit_exposure",
    "app_background",
    "app_clear_data",
    "app_exception",
    "app_remove",
    "app_store_refund",
    "app_store_subscription_cancel",
    "app_store_subscription_convert",
    "app_store_subscription_renew",
    "app_uninstall",
    "app_update",
    "app_upgrade",
    "dynamic_link_app_open",
    "dynamic_link_app_update",
    "dynamic_link_first_open",
    "error",
    "first_open",
    "first_visit",
    "in_app_purchase",
    "notification_dismiss",
    "notification_foreground",
    "notification_open",
    "notification_receive",
    "os_update",
    "session_start",
    "session_start_with_rollout",
    "user_engagement",
};

// The underscore is part of the prefix, so "ga_x" is refused while "game_start" passes.
constexpr std::array<std::string_view, 3> reserved_prefixes{"firebase_", "google_", "ga_"};

// Characters, not bytes: a UTF-8 continuation byte does not start a character.
std::size_t character_count(std::string_view text) {
    // Bytes of the form 10xxxxxx are skipped: "é" is the two bytes C3 A9, and A9 & C0 gives 80, so
    // it counts as one.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

// Plain range tests keep the result independent of the locale, and negative `char` values simply
// fail them.
bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The checks that event, parameter and user property names share.
std::optional<std::string> name_refusal(std::string_view name, std::size_t max_length) {
    // The empty test also protects `name.front()` below, which needs at least one character.
    if (name.empty() || character_count(name) > max_length) {
        return "name-length";
    }
    const bool well_formed = ascii_letter(name.front()) && std::all_of(name.begin(), name.end(), [](char c) {
                                 return ascii_letter(c) || ascii_digit(c) || c == '_';
                             });
    if (!well_formed) {
        return "name-characters";
    }
    if (std::any_of(reserved_prefixes.begin(), reserved_prefixes.end(),
                    [name](std::string_view prefix) { return name.starts_with(prefix); })) {
        return "name-prefix";
    }
    return std::nullopt;
}

}  // namespace

bool reserved_event_name(std::string_view name) {
    return std::find(reserved_event_names.begin(), reserved_event_names.end(), name) != reserved_event_names.end();
}

std::optional<AnalyticsRefusal> event_refusal(std::string_view name, const AnalyticsParameters& parameters) {
    if (auto rule = name_refusal(name, max_event_name_length)) {
        return AnalyticsRefusal{std::move(*rule), std::nullopt};
    }
    if (reserved_event_name(name)) {
        return AnalyticsRefusal{"reserved-name", std::nullopt};
    }
    // Counted on the raw list, duplicates included: 25 pairs pass, 26 are refused before any
    // single parameter is looked at.
    if (parameters.size() > max_parameter_count) {
        return AnalyticsRefusal{"parameter-count", std::nullopt};
    }
    for (const auto& [parameter, value] : parameters) {
        // Parameter names share the event name's limit of 40 but skip the reserved list, so a
        // parameter called "error" passes.
        if (auto rule = name_refusal(parameter, max_event_name_length)) {
            return AnalyticsRefusal{std::move(*rule), parameter};
        }
        if (character_count(value) > max_parameter_value_length) {
            return AnalyticsRefusal{"value-length", parameter};
        }
    }
    return std::nullopt;
}

std::optional<std::string> user_property_refusal(std::string_view name, std::string_view value) {
    if (auto rule = name_refusal(name, max_user_property_name_length)) {
        return rule;
    }
    // There is no lower limit, so an empty value passes.
    if (character_count(value) > max_user_property_value_length) {
        return "value-length";
    }
    return std::nullopt;
}

}  // namespace platform
