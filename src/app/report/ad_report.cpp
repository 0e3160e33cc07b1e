/*
 * Refuses a path that is absent, is a folder or cannot be opened, then streams the log's events
 * into a tally and writes the notes to `err` and the report to `out`. Nothing reaches `out` until
 * the whole log has been read and summed, so a log refused halfway leaves no partial report there.
 */
#include "app/report/ad_report.h"

#include <fstream>
#include <ostream>
#include <system_error>

#include <fmt/format.h>

#include "app/report/ad_tally.h"
#include "app/report/log_lines.h"
#include "app/report/report_error.h"
#include "app/report/report_json.h"
#include "app/report/report_text.h"

namespace app::report {

namespace {

constexpr int bad_input_status = 2;

std::string where(const std::filesystem::path& events, std::size_t line) {
    return line == 0 ? events.string() : fmt::format("{}:{}", events.string(), line);
}

}  // namespace

int run_ad_report(const std::filesystem::path& events, ReportForm form, std::ostream& out, std::ostream& err) {
    std::error_code status_error;
    const auto status = std::filesystem::status(events, status_error);
    if (!std::filesystem::exists(status)) {
        err << events.string() << ": no such file\n";
        return bad_input_status;
    }
    // A stream can open a folder on Linux and fail at the first read, so a folder is told apart
    // here.
    if (std::filesystem::is_directory(status)) {
        err << events.string() << ": a folder, not an event log\n";
        return bad_input_status;
    }
    std::ifstream in(events, std::ios::binary);
    if (!in) {
        err << events.string() << ": cannot be read\n";
        return bad_input_status;
    }
    AdTallier tallier;
    std::vector<std::string> notes;
    try {
        notes = read_log_lines(in, [&](std::size_t line, const engine::Json& event) { tallier.add(line, event); });
        // Can throw as well: a currency may fit in 64 bits for each unit and still overflow in the
        // total.
        const AdTally tally = tallier.result();
        for (const auto& note : notes) {
            err << events.string() << ": " << note << '\n';
        }
        if (form == ReportForm::json) {
            // ASCII only: DEL and the C1 controls, which JSON leaves as they are, are escaped too.
            out << report_json(tally, notes).dump(2, ' ', true) << '\n';
        } else {
            write_text(tally, out);
        }
    } catch (const ReportInputError& problem) {
        err << where(events, problem.line()) << ": " << problem.what() << '\n';
        return bad_input_status;
    }
    return 0;
}

}  // namespace app::report
