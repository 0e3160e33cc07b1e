#pragma once
// The analytics platform as the game sees it. This stand-in records every call in the event log:
// the dependency check, the collection switch, user properties, the session timeout and events.
// It applies the real service's rules (analytics_rules.h): a call that breaks one is refused, and
// the log says which rule. With collection switched off, events are dropped.

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "engine/core/service.h"
#include "platform/analytics/analytics_rules.h"
#include "platform/analytics/dependency_status.h"

namespace engine {
class World;
}

namespace platform {

class Analytics : public engine::Service {
public:
    // The real platform answers its dependency check a moment later, never in the same frame.
    static constexpr double dependency_check_seconds = 0.2;
    // The service's own session timeout until the game sets one.
    static constexpr std::chrono::milliseconds default_session_timeout = std::chrono::minutes(30);

    explicit Analytics(engine::World& world) : world_(world) {}

    // What every dependency check of this world reports; the runner's `--analytics` sets it.
    void set_dependency_status(DependencyStatus status) { dependency_status_ = status; }
    [[nodiscard]] DependencyStatus dependency_status() const { return dependency_status_; }
    // Checks (and would fix) the platform's dependencies. `done` receives the status on the main
    // thread, through the world's main-thread queue, once `dependency_check_seconds` of real time
    // have passed.
    void check_and_fix_dependencies(std::function<void(DependencyStatus)> done);

    void log_event(const std::string& name) { log_event(name, AnalyticsParameters{}); }
    void log_event(const std::string& name, const std::string& parameter, const std::string& value) {
        log_event(name, AnalyticsParameters{{parameter, value}});
    }
    // A parameter named twice keeps its last value, as a keyed bundle would.
    void log_event(const std::string& name, const AnalyticsParameters& parameters);

    void set_collection_enabled(bool enabled);
    [[nodiscard]] bool collection_enabled() const { return collection_enabled_; }

    void set_user_property(const std::string& name, const std::string& value);
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& user_properties() const {
        return user_properties_;
    }

    // A negative timeout is refused.
    void set_session_timeout(std::chrono::milliseconds timeout);
    [[nodiscard]] std::chrono::milliseconds session_timeout() const { return session_timeout_; }

private:
    engine::World& world_;
    bool collection_enabled_ = true;
    DependencyStatus dependency_status_ = DependencyStatus::available;
    std::map<std::string, std::string, std::less<>> user_properties_;
    std::chrono::milliseconds session_timeout_ = default_session_timeout;
};

}  // namespace platform
