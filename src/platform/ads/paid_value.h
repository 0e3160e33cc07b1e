#pragma once
// What an ad can pay: one rule for every way a paid value is given (the --ads file's viewer.paid,
// the console's `adnet paid` and `ad paid`), so that one of them never takes what another refuses.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ads {

// Ten thousand units of a currency for one showing, far past what an ad earns, and small enough
// that the report adds up a session's revenue exactly: it would take more than 900 million paid
// events in one currency to pass the 2^63 micros it sums in.
inline constexpr std::int64_t most_paid_micros = 10'000'000'000;

// What is wrong with each part of a paid value, as "expected ..."; empty where the part is fine.
struct PaidValueProblems {
    std::string micros;
    std::string currency;

    [[nodiscard]] bool none() const { return micros.empty() && currency.empty(); }
};

// `micros` is nothing when what was given is no whole number at all; `currency` nothing when it is
// no text. Micros go from 0 to `most_paid_micros`; a currency code is three capital letters (it
// reaches the report's terminal as it is written).
[[nodiscard]] PaidValueProblems check_paid_value(std::optional<std::int64_t> micros,
                                                 std::optional<std::string_view> currency);

}  // namespace platform::ads
