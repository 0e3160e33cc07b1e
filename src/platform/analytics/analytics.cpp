#include "platform/analytics/analytics.h"

#include "engine/core/world.h"

namespace platform {

void Analytics::log_event(const std::string& name, engine::Json parameters) {
    if (!collection_enabled_) {
        world_.log().emit("analytics_dropped", engine::Json{{"name", name}});
        return;
    }
    world_.log().analytics(name, std::move(parameters));
}

void Analytics::set_collection_enabled(bool enabled) {
    collection_enabled_ = enabled;
    world_.log().emit("analytics_collection", engine::Json{{"enabled", enabled}});
}

}  // namespace platform
