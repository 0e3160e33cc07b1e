/*
 * Lays a tally out as a table with a row for each unit, in the tally's order, followed by one line
 * for the total. In the table a missing rate, code list or revenue becomes "-", while the summary
 * leaves the rate out and writes "0" or "none". The helpers for rates and code lists serve both,
 * so the two parts spell them the same way.
 */
#include "app/report/report_text.h"

#include <ostream>

#include <fmt/format.h>

#include "app/report/money.h"
#include "app/report/table.h"
#include "engine/scene_data/diagnostics.h"

namespace app::report {

namespace {

// "2:1 3:4": code, then how often, the codes in order.
std::string codes_text(const CodeCounts& counts) {
    std::string text;
    for (const auto& [code, count] : counts) {
        text += fmt::format("{}{}:{}", text.empty() ? "" : " ", code, count);
    }
    return text;
}

std::string or_dash(const std::string& text) { return text.empty() ? "-" : text; }

std::string fill_rate_text(const AdFigures& figures) {
    const auto rate = figures.fill_rate();
    // 2 fills in 3 requests give "66.7%".
    return rate ? fmt::format("{:.1f}%", *rate * 100.0) : "-";
}

// "3" or, when there are any, "3 (2:1 3:2)".
std::string count_with_codes(const CodeCounts& counts) {
    // The number counts failures, not distinct codes: {2:1, 3:2} has two codes and gives 3.
    const std::int64_t count = sum_of(counts);
    return count == 0 ? "0" : fmt::format("{} ({})", count, codes_text(counts));
}

}  // namespace

void write_text(const AdTally& tally, std::ostream& out) {
    // The cells built below carry no names, so their order must match these headings; a new column
    // needs a change in both places.
    const std::vector<Column> columns{
        {"kind", false},          {"unit", false},    {"requests", true}, {"fills", true},
        {"fill rate", true},      {"empty", true},    {"load errors", false}, {"shows", true},
        {"show failures", false}, {"rewards", true},  {"closes", true},   {"revenue", false},
    };
    std::vector<std::vector<std::string>> rows;
    // The names bind to UnitFigures' members by position, so swapping its two text members would
    // swap kind and unit here without a compile error.
    for (const auto& [kind, unit, figures] : tally.units) {
        // The kind and unit are the log's own text, escaped so that none can drive the terminal or
        // break a row in two.
        rows.push_back({engine::scene_data::cut(kind), engine::scene_data::cut(unit),
                        fmt::format("{}", figures.requests), fmt::format("{}", figures.fills),
                        fill_rate_text(figures), fmt::format("{}", figures.empty),
                        or_dash(codes_text(figures.load_errors)), fmt::format("{}", figures.shows),
                        or_dash(codes_text(figures.show_failures)), fmt::format("{}", figures.rewards),
                        fmt::format("{}", figures.closes), figures.revenue.empty() ? "-" : revenue_text(figures.revenue)});
    }
    write_table(columns, rows, out);
    out << summary_line(tally) << '\n';
}

std::string summary_line(const AdTally& tally) {
    const AdFigures& total = tally.total;
    // Without requests fill_rate_text would give "-", so the brackets are dropped: 3 fills in 4
    // requests read "fills 3 (75.0%)", no requests "fills 0".
    const std::string rate = total.requests == 0 ? "" : " (" + fill_rate_text(total) + ")";
    return fmt::format(
        "ads: requests {}, fills {}{}, empty {}, load errors {}, shows {}, show failures {}, rewards {}, "
        "closes {}, revenue {}",
        total.requests, total.fills, rate, total.empty, count_with_codes(total.load_errors), total.shows,
        count_with_codes(total.show_failures), total.rewards, total.closes, revenue_text(total.revenue));
}

}  // namespace app::report
