/*
 * Turns analytics calls into entries in the world's event log and keeps the collection switch,
 * user properties and session timeout. Input is checked before any state changes, so a refused
 * call leaves the old value in place and logs the broken rule. An event meets the collection
 * switch first and the rules second, and an accepted one goes out through the log's `analytics`
 * call rather than `emit`.
 */
#include "platform/analytics/analytics.h"

#include <utility>

#include "engine/core/event_log.h"
#include "engine/core/world.h"

namespace platform {

namespace {
double seconds_of(std::chrono::milliseconds duration) { return std::chrono::duration<double>(duration).count(); }
}  // namespace

void Analytics::check_and_fix_dependencies(std::function<void(DependencyStatus)> done) {
    // The status is read when the queued lambda runs, so a `set_dependency_status` made during the
    // wait is what gets reported. The lambda holds `this`, so the service must outlive the wait.
    world_.post_after_real(dependency_check_seconds, [this, done = std::move(done)] {
        world_.log().emit("analytics_dependencies", engine::Json{{"status", to_string(dependency_status_)}});
        if (done) {
            done(dependency_status_);
        }
    });
}

void Analytics::log_event(const std::string& name, const AnalyticsParameters& parameters) {
    // Tested before the rules: with collection off, a malformed name is logged as dropped, not
    // refused.
    if (!collection_enabled_) {
        world_.log().emit("analytics_dropped", engine::Json{{"name", name}});
        return;
    }
    if (auto refusal = event_refusal(name, parameters)) {
        engine::Json details{{"name", name}, {"rule", refusal->rule}};
        if (refusal->parameter) {
            details["parameter"] = *refusal->parameter;
        }
        world_.log().emit("analytics_refused", std::move(details));
        return;
    }
    auto bundle = engine::Json::object();
    // Assigning by key lets a later duplicate win: a=1 then a=2 leaves a=2, though both pairs
    // counted towards the parameter limit.
    for (const auto& [parameter, value] : parameters) {
        bundle[parameter] = value;
    }
    world_.log().analytics(name, std::move(bundle));
}

void Analytics::set_collection_enabled(bool enabled) {
    collection_enabled_ = enabled;
    world_.log().emit("analytics_collection", engine::Json{{"enabled", enabled}});
}

void Analytics::set_user_property(const std::string& name, const std::string& value) {
    if (auto rule = user_property_refusal(name, value)) {
        world_.log().emit("analytics_refused", engine::Json{{"user_property", name}, {"rule", *rule}});
        return;
    }
    user_properties_[name] = value;
    world_.log().emit("analytics_user_property", engine::Json{{"name", name}, {"value", value}});
}

void Analytics::set_session_timeout(std::chrono::milliseconds timeout) {
    // Zero is accepted; -500 ms is refused and logged as -0.5.
    if (timeout.count() < 0) {
        world_.log().emit("analytics_refused",
                          engine::Json{{"session_timeout", seconds_of(timeout)}, {"rule", "timeout-negative"}});
        return;
    }
    session_timeout_ = timeout;
    world_.log().emit("analytics_session_timeout", engine::Json{{"seconds", seconds_of(timeout)}});
}

}  // namespace platform
