/*
 * Checks the amount and the currency independently, so one call can report both as wrong.
 */
#include "platform/ads/paid_value.h"

#include <algorithm>

#include <fmt/format.h>

namespace platform::ads {

PaidValueProblems check_paid_value(std::optional<std::int64_t> micros, std::optional<std::string_view> currency) {
    PaidValueProblems problems;
    // The empty test comes first because the comparisons dereference the optional; both bounds are
    // accepted, so 10000000000 passes and 10000000001 does not.
    if (!micros || *micros < 0 || *micros > most_paid_micros) {
        problems.micros = fmt::format("expected a whole number of micros from 0 to {}", most_paid_micros);
    }
    const auto is_code = [](std::string_view text) {
        // The size test also rejects empty text, for which all_of alone would return true.
        return text.size() == 3 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    };
    if (!currency || !is_code(*currency)) {
        problems.currency = "expected a currency code";
    }
    return problems;
}

}  // namespace platform::ads
