/*
 * Sorts ad events into figures per unit and adds those up into a total. The event's "ev" is looked
 * up in a table that names the one measure it changes, and an event outside the table is passed
 * over. The figures sit in a map keyed by format rank, kind and unit, whose order becomes the
 * order of the report's units. A needed field that is missing or of the wrong type, or a sum that
 * would overflow, stops the tally with a ReportInputError.
 */
#include "app/report/ad_tally.h"

#include <array>
#include <limits>
#include <numeric>
#include <string_view>

#include <fmt/format.h>

#include "app/report/report_error.h"
#include "engine/scene_data/diagnostics.h"
#include "platform/ads/ad_types.h"

namespace app::report {

namespace {

using platform::ads::AdFormat;

// What a line adds to its unit's figures. A banner view's lines count beside the full-screen ones.
enum class Measure { request, fill, empty, load_error, show, show_failure, reward, close, paid };

struct CountedEvent {
    std::string_view ev;
    Measure measure;
};

// A banner event shares its measure with the full-screen one: ads_load and ads_banner_load both
// count as a request. A new event name under an existing measure needs just a row here.
constexpr std::array counted_events{
    CountedEvent{"ads_load", Measure::request},
    CountedEvent{"ads_banner_load", Measure::request},
    CountedEvent{"ads_loaded", Measure::fill},
    CountedEvent{"ads_banner_loaded", Measure::fill},
    CountedEvent{"ads_load_empty", Measure::empty},
    CountedEvent{"ads_banner_load_empty", Measure::empty},
    CountedEvent{"ads_load_failed", Measure::load_error},
    CountedEvent{"ads_banner_load_failed", Measure::load_error},
    CountedEvent{"ads_show", Measure::show},
    CountedEvent{"ads_failed_to_open", Measure::show_failure},
    CountedEvent{"ads_reward", Measure::reward},
    CountedEvent{"ads_closed", Measure::close},
    CountedEvent{"ads_paid", Measure::paid},
};

// In the SDK's order of formats; a kind the SDK does not know (a newer log's) goes after them.
int kind_rank(std::string_view kind) {
    // Unknown kinds share the rank one past app_open, and the kind's text, next in the key, then
    // orders them among themselves.
    const auto format = platform::ads::parse_ad_format(kind);
    return format ? static_cast<int>(*format) : static_cast<int>(AdFormat::app_open) + 1;
}

// The pointer stays valid after the call because the table has static storage.
const CountedEvent* counted(std::string_view ev) {
    for (const auto& entry : counted_events) {
        if (entry.ev == ev) {
            return &entry;
        }
    }
    return nullptr;
}

// The result refers to the string inside `event`, so it must not outlive the event. The error
// message reads "ev" as text without a check, which holds because AdTallier::add has already
// looked the event up by it.
const std::string& text_field(std::size_t line, const engine::Json& event, const char* name) {
    const auto found = event.find(name);
    if (found == event.end() || !found->is_string()) {
        throw ReportInputError(line, fmt::format("{} without a \"{}\" text", event["ev"].get<std::string>(), name));
    }
    return found->get_ref<const std::string&>();
}

std::int64_t whole_field(std::size_t line, const engine::Json& event, const char* name) {
    const auto found = event.find(name);
    // The JSON library keeps large positive numbers as unsigned. Without this bound
    // 9223372036854775808 would count as an integer and turn negative in the final conversion. A
    // value such as 1.5 is refused earlier, as it is no integer.
    constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const bool fits = found != event.end() && found->is_number_integer() &&
                      (!found->is_number_unsigned() || found->get<std::uint64_t>() <= most);
    if (!fits) {
        throw ReportInputError(line,
                               fmt::format("{} without a whole number \"{}\"", event["ev"].get<std::string>(), name));
    }
    return found->get<std::int64_t>();
}

void add_micros(Revenue& revenue, const std::string& currency, std::int64_t micros, std::size_t line) {
    using Limits = std::numeric_limits<std::int64_t>;
    // A currency seen for the first time starts at 0 here.
    std::int64_t& sum = revenue[currency];
    // The limit is moved instead of adding first, since signed overflow is undefined. With micros
    // 5 the sum may be at most max - 5; with micros -5 it must be at least min + 5. Zero takes the
    // second test and passes.
    if (micros > 0 ? sum > Limits::max() - micros : sum < Limits::min() - micros) {
        throw ReportInputError(line, fmt::format("the {} revenue passes what the report can add up",
                                                 engine::scene_data::cut(currency)));
    }
    sum += micros;
}

}  // namespace

std::optional<double> AdFigures::fill_rate() const {
    if (requests == 0) {
        return std::nullopt;
    }
    // Converted before dividing, as whole numbers would turn 3 fills in 4 requests into 0 instead
    // of 0.75. The rate is not capped: more fills than requests gives a value above 1.
    return static_cast<double>(fills) / static_cast<double>(requests);
}

// Counts by code are merged key by key: {2:1} plus {2:2, 3:1} gives {2:3, 3:1}. If a currency
// overflows, the exception leaves the figures merged before it in place, so the object should then
// be dropped, as `result` does with its local tally.
void AdFigures::add(const AdFigures& other) {
    requests += other.requests;
    fills += other.fills;
    empty += other.empty;
    for (const auto& [code, count] : other.load_errors) {
        load_errors[code] += count;
    }
    shows += other.shows;
    for (const auto& [code, count] : other.show_failures) {
        show_failures[code] += count;
    }
    rewards += other.rewards;
    closes += other.closes;
    for (const auto& [currency, micros] : other.revenue) {
        add_micros(revenue, currency, micros, 0);
    }
}

std::int64_t sum_of(const CodeCounts& counts) {
    // The 64-bit zero sets the type of the running sum; a plain 0 would add up in int.
    return std::accumulate(counts.begin(), counts.end(), std::int64_t{0},
                           [](std::int64_t sum, const auto& entry) { return sum + entry.second; });
}

void AdTallier::add(std::size_t line, const engine::Json& event) {
    // Needs "ev" to be present and text, which read_log_lines has checked before it hands an event
    // over.
    const CountedEvent* entry = counted(event["ev"].get_ref<const std::string&>());
    if (entry == nullptr) {
        return;
    }
    const std::string& kind = text_field(line, event, "kind");
    const std::string& unit = text_field(line, event, "unit");
    // The first counted event of a unit creates its entry with all figures at zero, so a unit
    // whose sole line is a close still gets a row.
    AdFigures& figures = units_[Key{kind_rank(kind), kind, unit}];
    switch (entry->measure) {
        case Measure::request:
            ++figures.requests;
            break;
        case Measure::fill:
            ++figures.fills;
            break;
        case Measure::empty:
            ++figures.empty;
            break;
        case Measure::load_error:
            ++figures.load_errors[whole_field(line, event, "code")];
            break;
        case Measure::show:
            ++figures.shows;
            break;
        case Measure::show_failure:
            ++figures.show_failures[whole_field(line, event, "code")];
            break;
        case Measure::reward:
            ++figures.rewards;
            break;
        case Measure::close:
            ++figures.closes;
            break;
        case Measure::paid: {
            const std::int64_t micros = whole_field(line, event, "micros");
            const std::string& currency = text_field(line, event, "currency");
            // An empty string passes text_field, so it needs its own refusal before it can become
            // a key in the revenue map.
            if (currency.empty()) {
                throw ReportInputError(line, "ads_paid with an empty \"currency\"");
            }
            add_micros(figures.revenue, currency, micros, line);
            break;
        }
    }
}

// The total is built anew from the units on each call and the stored figures are left alone, so
// more events can be added afterwards.
AdTally AdTallier::result() const {
    AdTally tally;
    for (const auto& [key, figures] : units_) {
        tally.units.push_back(UnitFigures{std::get<1>(key), std::get<2>(key), figures});
        tally.total.add(figures);
    }
    return tally;
}

}  // namespace app::report
