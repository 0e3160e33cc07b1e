/*
 * Gives the SDK's plain values their text forms and builds its errors. Format names are looked up
 * by enum value in one table, which also serves for parsing, so both directions agree. Errors are
 * made through two factories that pair each code with its family's domain.
 */
#include "platform/ads/ad_types.h"

#include <array>
#include <cstddef>
#include <utility>

#include <fmt/format.h>

#include "engine/core/name_table.h"

namespace platform::ads {

namespace {

// Indexed by AdFormat's value, so the order must match the enum's.
constexpr std::array<std::string_view, 5> format_names{"banner", "interstitial", "rewarded", "rewarded_interstitial",
                                                       "app_open"};
// Indexed by AdPosition's value, 0 for Top to 6 for Center.
constexpr std::array<std::string_view, 7> position_names{"Top",        "Bottom",      "TopLeft", "TopRight",
                                                         "BottomLeft", "BottomRight", "Center"};

// The two error families are told apart by their domain, as their codes overlap.
constexpr std::string_view load_domain = "ads.sdk.load";
constexpr std::string_view show_domain = "ads.sdk.show";

}  // namespace

std::string_view to_string(AdFormat format) { return format_names.at(static_cast<std::size_t>(format)); }

std::optional<AdFormat> parse_ad_format(std::string_view name) {
    return engine::parse_name<AdFormat>(format_names, name);
}

std::string_view to_string(AdPosition position) {
    const auto index = static_cast<std::size_t>(position);
    // Positions are stored as numbers in scene data, so one outside the table, such as 7, reads
    // "Unknown" instead of throwing.
    return index < position_names.size() ? position_names.at(index) : std::string_view{"Unknown"};
}

std::string_view to_string(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

AdError AdError::load(LoadErrorCode code, std::string message) {
    return AdError{static_cast<int>(code), std::string(load_domain), std::move(message)};
}

// Code 2 here is not_ready, while from load() it is network_error; only the domain separates them.
AdError AdError::show(ShowErrorCode code, std::string message) {
    return AdError{static_cast<int>(code), std::string(show_domain), std::move(message)};
}

std::string AdError::full_text() const { return fmt::format("Code: {}, Domain: {}, Message: {}", code, domain, message); }

}  // namespace platform::ads
