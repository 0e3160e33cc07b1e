#pragma once
// Everything observable goes here, one JSON object a line: the frame, the simulated real time,
// the active scene, the kind of event and its details. Tests, runner scripts and people all read
// the same log, so nothing in it may depend on the wall clock or on memory addresses.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

enum class LogLevel { info, warning, error };
[[nodiscard]] std::string_view to_string(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string message;
};

class EventLog {
public:
    EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Lines are written to `out` as they happen, each one flushed, so a killed run loses at most
    // the line it was writing; nullptr keeps the log in memory only.
    void set_output(std::ostream* out) { out_ = out; }
    void set_stamp(std::int64_t frame, double real_time, int scene);
    // Hears every event as it is written (the runner's progress lines); empty: nobody listens.
    void set_listener(std::function<void(const Json&)> listener) { listener_ = std::move(listener); }

    void emit(std::string_view kind, Json details = Json::object());

    void log(LogLevel level, std::string message);
    void info(std::string message) { log(LogLevel::info, std::move(message)); }
    void warning(std::string message) { log(LogLevel::warning, std::move(message)); }
    void error(std::string message) { log(LogLevel::error, std::move(message)); }

    // Analytics events are logged by the analytics stand-in; kept apart so scripts can count them.
    void analytics(std::string name, Json parameters = Json::object());

    [[nodiscard]] const std::vector<LogLine>& lines() const { return lines_; }
    [[nodiscard]] const std::vector<std::string>& analytics_events() const { return analytics_; }
    [[nodiscard]] std::int64_t events_written() const { return written_; }
    // Every event seen, if recording is on (tests turn it on; long runs keep it off).
    void record_events(bool on) { record_ = on; }
    [[nodiscard]] const std::vector<Json>& recorded() const { return recorded_; }

private:
    std::ostream* out_ = nullptr;
    std::function<void(const Json&)> listener_;
    std::int64_t frame_ = 0;
    double real_time_ = 0.0;
    int scene_ = -1;
    std::int64_t written_ = 0;
    bool record_ = false;
    std::vector<LogLine> lines_;
    std::vector<std::string> analytics_;
    std::vector<Json> recorded_;
};

// A float widened to double prints with the double's digits (1.2999999523162842); the log writes
// such a number as the float's own shortest form (1.3). A double that no float holds exactly is
// left as it is. Applies to every number inside `value`.
void shorten_float_numbers(Json& value);

// A log as read back from a file: its events in order, and a note for every line skipped.
struct EventLogContents {
    std::vector<Json> events;
    std::vector<std::string> notes;
};

// Reads JSON Lines as `EventLog` writes them. A run killed while writing can leave its last line
// torn (not a whole object): that line is skipped with a note, and so is any other line that is
// not an event, so a reader always gets what was whole.
[[nodiscard]] EventLogContents read_event_log(std::istream& in);

}  // namespace engine
