#pragma once
// The report as a person reads it: a table of one line per ad kind and unit, then the totals on
// one last line (the line `scripts/play.sh` shows after a session).

#include <iosfwd>
#include <string>

#include "app/report/ad_tally.h"

namespace app::report {

void write_text(const AdTally& tally, std::ostream& out);
[[nodiscard]] std::string summary_line(const AdTally& tally);

}  // namespace app::report
