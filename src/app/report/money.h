#pragma once
// Revenue is summed in micros, exactly, and shown in currency units.

#include <cstdint>
#include <string>

#include "app/report/ad_tally.h"

namespace app::report {

// 1500 -> "0.001500", -2500000 -> "-2.500000": every digit the micros hold, never a rounded float.
[[nodiscard]] std::string currency_units(std::int64_t micros);
// "0.002000 USD + 0.001500 EUR", currencies in order; "none" when nothing was paid.
[[nodiscard]] std::string revenue_text(const Revenue& revenue);

}  // namespace app::report
