#pragma once
// `busgame report EVENTS`: what the ads did in a run, read from its event log, for whoever checks
// a build's monetisation without reading the raw log.

#include <filesystem>
#include <iosfwd>

namespace app::report {

enum class ReportForm { text, json };

// Writes the report to `out` and the notes of skipped lines to `err`; gives the exit status: 0, or
// 2 (with one line on `err`) for a file that is missing, cannot be read or is no event log.
int run_ad_report(const std::filesystem::path& events, ReportForm form, std::ostream& out, std::ostream& err);

}  // namespace app::report
