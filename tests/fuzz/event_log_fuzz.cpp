// `busgame report EVENTS`: the bytes of an event log, summed up in both of the report's forms. A
// log it cannot read ends in exit status 2 with one line saying why; anything else is a report.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/report/ad_report.h"
#include "broken.h"
#include "common/temp_dir.h"

namespace {

fixtures::TempDir& log_dir() {
    static fixtures::TempDir dir("event-log");
    return dir;
}

void report_in(app::report::ReportForm form, const std::filesystem::path& events) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = app::report::run_ad_report(events, form, out, err);
    if (status != 0 && (status != 2 || err.str().empty())) {
        fuzz::broken("exit status " + std::to_string(status) + " with \"" + err.str() + "\" on the error stream");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto events = log_dir().write("events.jsonl", {reinterpret_cast<const char*>(data), size});
    report_in(app::report::ReportForm::text, events);
    report_in(app::report::ReportForm::json, events);
    return 0;
}
