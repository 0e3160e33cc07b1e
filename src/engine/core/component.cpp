/*
 * Holds the parts of a component that depend on its object and world: the enabled flag, the cached
 * type test and the hosting of sequences. Both start_sequence() forms meet in
 * start_sequence_owned(), which checks the host and the owners before the world's scheduler takes
 * the sequence over.
 */
#include "engine/core/component.h"

#include <fmt/format.h>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Without an object there is no world to tell, so the flag is just recorded.
    if (object_ != nullptr) {
        world().component_enabled_changed(*this);
    }
}

// Every component of a type is made by its create or clone, so all share one dynamic type and
// one answer.
bool Component::is_a(const void* key, bool (*cast)(const Component&)) const {
    // With no type there is nowhere to keep the answer, so the cast is made each time.
    if (type_ == nullptr) {
        return cast(*this);
    }
    for (const auto& [asked, answer] : type_->kind_answers) {
        if (asked == key) {
            return answer;
        }
    }
    const bool answer = cast(*this);
    type_->kind_answers.emplace_back(key, answer);
    return answer;
}

bool Component::active_and_enabled() const {
    return enabled_ && !destroyed_ && object_ != nullptr && object_->active_in_hierarchy();
}

// Leaves out enabled_, unlike active_and_enabled(): a disabled component can still host or own a
// sequence while its object is active.
bool Component::can_run_sequences() const {
    return !destroyed_ && object_ != nullptr && object_->active_in_hierarchy();
}

std::string Component::error_label() const {
    return fmt::format("{} of {}", type().name, object_ != nullptr ? object_->path() : std::string("nothing"));
}

SequenceHandle Component::start_sequence(Sequence sequence) { return start_sequence_owned(std::move(sequence), nullptr); }

SequenceHandle Component::start_sequence(Sequence sequence, const Component& owner) {
    return start_sequence_owned(std::move(sequence), &owner);
}

SequenceHandle Component::start_sequence_owned(Sequence sequence, const Component* owner) {
    if (!can_run_sequences()) {
        world().log().error(fmt::format("A sequence cannot start on {}: the object is inactive", error_label()));
        return {};
    }
    // Two owners may apply, the one the sequence carries and the one the caller names. Either may
    // be null, and one that cannot run refuses the start with an empty handle.
    for (const Component* o : {sequence.owner(), owner}) {
        if (o != nullptr && !o->can_run_sequences()) {
            world().log().error(
                fmt::format("A sequence cannot start on {}: its owner {} is inactive", error_label(), o->error_label()));
            return {};
        }
    }
    return world().scheduler().start(*this, std::move(sequence), owner);
}

void Component::stop_sequence(SequenceHandle handle) { world().scheduler().stop(handle); }

void Component::stop_all_sequences() { world().scheduler().stop_all(*this); }

}  // namespace engine
