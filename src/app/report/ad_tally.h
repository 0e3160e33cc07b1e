#pragma once
// What the ads SDK's lines in an event log add up to, per ad kind and unit: the report's figures,
// before any of them is written out.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/event_log.h"

namespace app::report {

// Counts by error code, the codes in order.
using CodeCounts = std::map<std::int64_t, std::int64_t>;
// Micros by currency code, the codes in order.
using Revenue = std::map<std::string, std::int64_t>;

struct AdFigures {
    std::int64_t requests = 0;
    std::int64_t fills = 0;
    std::int64_t empty = 0;  // answers that brought neither an ad nor an error
    CodeCounts load_errors;
    std::int64_t shows = 0;
    CodeCounts show_failures;
    std::int64_t rewards = 0;
    std::int64_t closes = 0;
    Revenue revenue;

    // fills / requests; none without a request.
    [[nodiscard]] std::optional<double> fill_rate() const;
    // Throws ReportInputError (without a line) when a currency's micros pass what 64 bits hold.
    void add(const AdFigures& other);
};

[[nodiscard]] std::int64_t sum_of(const CodeCounts& counts);

struct UnitFigures {
    std::string kind;  // the ad format as the log spells it: "banner", "rewarded", ...
    std::string unit;
    AdFigures figures;
};

struct AdTally {
    std::vector<UnitFigures> units;  // by kind (in the SDK's order of formats), then unit
    AdFigures total;
};

// Reads events one at a time; `result` may be asked at any point.
class AdTallier {
public:
    // Counts the event if it is one of the SDK's lines the report reads, and passes over any other.
    // Throws ReportInputError for such a line without the fields it needs (kind, unit, code, ...).
    void add(std::size_t line, const engine::Json& event);
    [[nodiscard]] AdTally result() const;

private:
    // Sorts units by the format's rank first, so banners come before interstitials.
    using Key = std::tuple<int, std::string, std::string>;
    std::map<Key, AdFigures> units_;
};

}  // namespace app::report
