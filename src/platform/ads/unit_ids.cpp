/*
 * Maps ad formats to their public test units and back through one table, and checks the form of
 * any unit id by its length, prefix and digits, without asking whether the unit exists.
 */
#include "platform/ads/unit_ids.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace platform::ads {

namespace {

// Indexed by the numeric value of AdFormat in both directions, so the order here must follow the
// enumerators. A value past the end makes `at` throw.
constexpr std::array<std::string_view, 5> test_units{
    "ca-app-pub-3940256099942544/6300978111",  // banner
    "ca-app-pub-3940256099942544/1033173712",  // interstitial
    "ca-app-pub-3940256099942544/5224354917",  // rewarded
    "ca-app-pub-3940256099942544/5354046379",  // rewarded interstitial
    "ca-app-pub-3940256099942544/9257395921",  // app-open
};

constexpr std::string_view unit_prefix = "ca-app-pub-";
constexpr std::size_t publisher_digits = 16;
constexpr std::size_t unit_digits = 10;

bool all_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string_view test_unit_id(AdFormat format) { return test_units.at(static_cast<std::size_t>(format)); }

std::optional<AdFormat> test_unit_format(std::string_view unit_id) {
    const auto* found = std::find(test_units.begin(), test_units.end(), unit_id);
    if (found == test_units.end()) {
        return std::nullopt;
    }
    return static_cast<AdFormat>(found - test_units.begin());
}

bool well_formed_unit_id(std::string_view unit_id) {
    // The exact length is 11 + 16 + 1 + 10 = 38. Testing it first keeps every later substr and
    // index in range, and keeps all_digits from seeing an empty part, which it would accept.
    if (unit_id.size() != unit_prefix.size() + publisher_digits + 1 + unit_digits ||
        unit_id.substr(0, unit_prefix.size()) != unit_prefix) {
        return false;
    }
    const auto ids = unit_id.substr(unit_prefix.size());
    return all_digits(ids.substr(0, publisher_digits)) && ids[publisher_digits] == '/' &&
           all_digits(ids.substr(publisher_digits + 1));
}

}  // namespace platform::ads
