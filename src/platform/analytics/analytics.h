#pragma once
// The analytics platform as the game sees it: events by name, with optional parameters. This
// stand-in records each event in the event log; collection can be switched off, as the platform
// allows, and then events are dropped.

#include <string>

#include "engine/core/event_log.h"
#include "engine/core/service.h"

namespace engine {
class World;
}

namespace platform {

class Analytics : public engine::Service {
public:
    explicit Analytics(engine::World& world) : world_(world) {}

    void log_event(const std::string& name, engine::Json parameters = engine::Json::object());
    void set_collection_enabled(bool enabled);
    [[nodiscard]] bool collection_enabled() const { return collection_enabled_; }

private:
    engine::World& world_;
    bool collection_enabled_ = true;
};

}  // namespace platform
