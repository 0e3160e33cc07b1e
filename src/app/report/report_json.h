#pragma once
// The report for a program: the same figures as the table, with the revenue in micros beside
// its amount in currency units, and the notes of what the reading skipped.

#include <string>
#include <vector>

#include "app/report/ad_tally.h"
#include "engine/core/event_log.h"

namespace app::report {

[[nodiscard]] engine::Json report_json(const AdTally& tally, const std::vector<std::string>& notes);

}  // namespace app::report
