/*
 * Reads a log line by line, parses the text as JSON and hands the events to a callback with their
 * line numbers. A line that is no event ends the reading with an exception, unless the file stops
 * in it without a newline. Events are passed on as they are read, so the callback may have seen
 * many of them before a later line is refused.
 */
#include "app/report/log_lines.h"

#include <istream>

#include <fmt/format.h>

#include "app/capped_input.h"
#include "app/input_limits.h"
#include "app/report/report_error.h"

namespace app::report {

namespace {

bool is_event(const engine::Json& value) {
    return value.is_object() && value.contains("ev") && value["ev"].is_string();
}

}  // namespace

std::vector<std::string> read_log_lines(std::istream& in, const EachEvent& each) {
    std::vector<std::string> notes;
    std::string text;
    std::size_t number = 0;
    std::size_t events = 0;
    for (LineRead read = read_capped_line(in, text, limits::event_line_bytes); read != LineRead::end;
         read = read_capped_line(in, text, limits::event_line_bytes)) {
        ++number;
        if (read == LineRead::too_long) {
            throw ReportInputError(number, fmt::format("a line is longer than an event log's lines may be ({})",
                                                       cap_text(limits::event_line_bytes)));
        }
        // Only a line the file ends in without its newline can be one a kill cut short.
        const bool torn = in.eof();
        // Parsing without exceptions gives a discarded value for text that is not JSON; is_event
        // refuses it, and it picks the error message below.
        const engine::Json value = engine::Json::parse(text, nullptr, false);
        // Tested before `torn`, so a complete event without a final newline still counts.
        if (is_event(value)) {
            ++events;
            each(number, value);
            continue;
        }
        if (torn) {
            notes.push_back(
                fmt::format("line {}: the last line is torn (the run was stopped while writing it); skipped", number));
            break;
        }
        if (number == 1) {
            throw ReportInputError(0, "not an event log: its first line is not an event (a JSON object with \"ev\")");
        }
        throw ReportInputError(number, value.is_discarded() ? "not JSON; every line of an event log is one event"
                                                            : "not an event (a JSON object with \"ev\")");
    }
    // Checked before the event count, so that a read failure is not reported as a log without
    // events.
    if (in.bad()) {
        throw ReportInputError(0, "cannot be read");
    }
    // An empty file gets here, and so does one whose sole line is torn.
    if (events == 0) {
        throw ReportInputError(0, "not an event log: it holds no event");
    }
    return notes;
}

}  // namespace app::report
