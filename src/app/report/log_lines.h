#pragma once
// The event log read strictly, for a report that must not pass over what it cannot read: every
// line is one event, except a torn last line (a run killed while writing it), which is skipped
// with a note as `engine::read_event_log` skips it. The file is read a line at a time, each line
// at most `app::limits::event_line_bytes`, so however large it is the memory it takes stays small.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/event_log.h"

namespace app::report {

using EachEvent = std::function<void(std::size_t line, const engine::Json& event)>;

// Hands every event to `each` with its line number and gives the notes of what was skipped.
// Throws ReportInputError for a file that is not an event log (nothing in it, or a first line
// that is no event), for any other line that is not an event and for a line past the cap.
std::vector<std::string> read_log_lines(std::istream& in, const EachEvent& each);

}  // namespace app::report
