#include "engine/core/component.h"

#include <fmt/format.h>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

World& Component::world() const { return object_->world(); }


void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (object_ != nullptr) {
        world().component_enabled_changed(*this);
    }
}

bool Component::active_and_enabled() const {
    return enabled_ && !destroyed_ && object_ != nullptr && object_->active_in_hierarchy();
}

SequenceHandle Component::start_sequence(Sequence sequence) {
    if (destroyed_ || object_ == nullptr || !object_->active_in_hierarchy()) {
        world().log().error(fmt::format("A sequence cannot start on {} of {}: the object is inactive",
                                        type().name, object_ != nullptr ? object_->path() : std::string("nothing")));
        return {};
    }
    return world().scheduler().start(*this, std::move(sequence));
}

void Component::stop_sequence(SequenceHandle handle) { world().scheduler().stop(handle); }

void Component::stop_all_sequences() { world().scheduler().stop_all(*this); }

}  // namespace engine
