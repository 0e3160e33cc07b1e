#include "app/report/money.h"

#include <fmt/format.h>

#include "engine/scene_data/diagnostics.h"

namespace app::report {

std::string currency_units(std::int64_t micros) {
    constexpr std::uint64_t per_unit = 1'000'000;
    // Unsigned, so the most negative micros keeps its magnitude.
    const std::uint64_t magnitude = micros < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(micros)
                                               : static_cast<std::uint64_t>(micros);
    // The sign is printed apart from the digits because a whole part of 0 cannot carry it: -500000
    // gives "-0.500000".
    return fmt::format("{}{}.{:06}", micros < 0 ? "-" : "", magnitude / per_unit, magnitude % per_unit);
}

std::string revenue_text(const Revenue& revenue) {
    std::string text;
    for (const auto& [currency, micros] : revenue) {
        // The code comes from the log as it was written: shown, it must not drive the terminal.
        text += fmt::format("{}{} {}", text.empty() ? "" : " + ", currency_units(micros),
                            engine::scene_data::cut(currency));
    }
    return text.empty() ? "none" : text;
}

}  // namespace app::report
