/*
 * Builds, keeps and reads back the event log. log() and analytics() both go through emit(), which
 * puts the current stamp ahead of the details, shortens the floats and passes the line to the
 * stream, the listener and the recording. read_event_log() turns such lines back into events.
 */
#include "engine/core/event_log.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include <fmt/format.h>

namespace engine {

std::string_view to_string(LogLevel level) {
    switch (level) {
        case LogLevel::info: return "info";
        case LogLevel::warning: return "warning";
        case LogLevel::error: return "error";
    }
    return "info";
}

// The stamp stays on all later events until the next call, so set it before a frame's events are
// emitted. A time of 1/60 s is kept as 0.017.
void EventLog::set_stamp(std::int64_t frame, double real_time, int scene) {
    frame_ = frame;
    // Milliseconds are enough to read and keep the lines short.
    real_time_ = std::round(real_time * 1000.0) / 1000.0;
    scene_ = scene;
}

void EventLog::emit(std::string_view kind, Json details) {
    Json line = Json::object();
    line["f"] = frame_;
    line["t"] = real_time_;
    line["scene"] = scene_;
    line["ev"] = kind;
    for (auto& [key, value] : details.items()) {
        // A detail named like a stamp key ("f", "t", "scene", "ev") replaces the stamp's value.
        line[key] = std::move(value);
    }
    // Done before the line is handed out, so stream, listener and recording hold the same numbers.
    shorten_float_numbers(line);
    ++written_;
    if (out_ != nullptr) {
        *out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        out_->flush();
    }
    if (listener_) {
        listener_(line);
    }
    if (record_) {
        // Comes last because the move empties `line`.
        recorded_.push_back(std::move(line));
    }
}

void EventLog::log(LogLevel level, std::string message) {
    emit("log", Json{{"level", to_string(level)}, {"msg", message}});
    lines_.push_back(LogLine{level, std::move(message)});
}

void EventLog::analytics(std::string name, Json parameters) {
    Json details{{"name", name}};
    // Null and empty parameters leave "params" out of the event.
    if (!parameters.empty()) {
        details["params"] = std::move(parameters);
    }
    emit("analytics", std::move(details));
    analytics_.push_back(std::move(name));
}

void shorten_float_numbers(Json& value) {
    if (value.is_structured()) {
        for (auto& item : value) {
            shorten_float_numbers(item);
        }
        return;
    }
    if (!value.is_number_float()) {
        return;
    }
    const double wide = value.get<double>();
    const auto narrow = static_cast<float>(wide);
    // Equal after the round trip means a float holds the number exactly. The double 0.1 fails this
    // and keeps its digits; 0.5 passes and comes out unchanged.
    if (!std::isfinite(wide) || static_cast<double>(narrow) != wide) {
        return;
    }
    // The float's shortest digits, read back as the double nearest to them.
    char digits[32];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), narrow);
    double shortest = wide;
    if (written.ec == std::errc() && std::from_chars(std::begin(digits), written.ptr, shortest).ec == std::errc()) {
        value = shortest;
    }
}

EventLogContents read_event_log(std::istream& in) {
    EventLogContents contents;
    std::string text;
    std::size_t number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Only a line the file ends in without its newline can be one a kill cut short.
        const bool torn = in.eof();
        // With exceptions off, bad text gives a discarded value instead of a throw. A whole object
        // in a last line without its newline is still kept as an event.
        Json event = Json::parse(text, nullptr, false);
        if (!event.is_discarded() && event.is_object()) {
            contents.events.push_back(std::move(event));
        } else if (torn) {
            contents.notes.push_back(fmt::format("line {}: the last line is torn (the run was stopped while "
                                                 "writing it); skipped",
                                                 number));
        } else {
            contents.notes.push_back(fmt::format("line {}: not an event; skipped", number));
        }
    }
    return contents;
}

}  // namespace engine
