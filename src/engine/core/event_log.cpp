#include "engine/core/event_log.h"

#include <cmath>
#include <ostream>

namespace engine {

std::string_view to_string(LogLevel level) {
    switch (level) {
        case LogLevel::info: return "info";
        case LogLevel::warning: return "warning";
        case LogLevel::error: return "error";
    }
    return "info";
}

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
        line[key] = std::move(value);
    }
    ++written_;
    if (out_ != nullptr) {
        *out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    }
    if (listener_) {
        listener_(line);
    }
    if (record_) {
        recorded_.push_back(std::move(line));
    }
}

void EventLog::log(LogLevel level, std::string message) {
    emit("log", Json{{"level", to_string(level)}, {"msg", message}});
    lines_.push_back(LogLine{level, std::move(message)});
}

void EventLog::analytics(std::string name, Json parameters) {
    Json details{{"name", name}};
    if (!parameters.empty()) {
        details["params"] = std::move(parameters);
    }
    emit("analytics", std::move(details));
    analytics_.push_back(std::move(name));
}

}  // namespace engine
