/*
 * Turns a finished tally into one JSON object, built from the inside out. The per-unit entries and
 * the total go through the same figures helper, so both carry the same keys. That helper calls on
 * the ones for error codes and revenue.
 */
#include "app/report/report_json.h"

#include <string>

#include "app/report/money.h"

namespace app::report {

namespace {

// Keys are the codes as text, as JSON keys must be.
engine::Json codes_json(const CodeCounts& counts) {
    // Made an object from the start, so that no codes give {} and not null.
    engine::Json json = engine::Json::object();
    for (const auto& [code, count] : counts) {
        json[std::to_string(code)] = count;
    }
    return json;
}

engine::Json revenue_json(const Revenue& revenue) {
    engine::Json json = engine::Json::object();
    for (const auto& [currency, micros] : revenue) {
        // The amount as text keeps every digit a double might round away.
        json[currency] = engine::Json{{"micros", micros}, {"amount", currency_units(micros)}};
    }
    return json;
}

engine::Json figures_json(const AdFigures& figures) {
    // A rate that does not exist becomes null, which a reader can tell from a true rate of 0.
    const auto rate = figures.fill_rate();
    return engine::Json{
        {"requests", figures.requests},
        {"fills", figures.fills},
        {"fill_rate", rate ? engine::Json(*rate) : engine::Json(nullptr)},
        {"empty", figures.empty},
        {"load_errors", codes_json(figures.load_errors)},
        {"shows", figures.shows},
        {"show_failures", codes_json(figures.show_failures)},
        {"rewards", figures.rewards},
        {"closes", figures.closes},
        {"revenue", revenue_json(figures.revenue)},
    };
}

}  // namespace

engine::Json report_json(const AdTally& tally, const std::vector<std::string>& notes) {
    engine::Json units = engine::Json::array();
    for (const auto& [kind, unit, figures] : tally.units) {
        engine::Json entry{{"kind", kind}, {"unit", unit}};
        // Merges the figures in beside kind and unit, so each entry is one flat object.
        entry.update(figures_json(figures));
        units.push_back(std::move(entry));
    }
    return engine::Json{{"units", std::move(units)}, {"total", figures_json(tally.total)}, {"notes", notes}};
}

}  // namespace app::report
