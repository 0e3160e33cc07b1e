/*
 * Turns each hook into a "call" event named after the recorder, then hands control to `react`, so
 * what a reaction logs itself comes after the call that set it off.
 */
#include "common/recorder.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"

namespace fixtures {

std::string Recorder::name() const { return label.empty() ? object().name() : label; }

void Recorder::update() {
    if (every_frame) {
        note("update");
    } else if (react) {
        // note() would run `react` itself; with every_frame off it runs here and nothing is
        // written.
        react(*this, "update");
    }
}

void Recorder::late_update() {
    if (every_frame) {
        note("late_update");
    } else if (react) {
        react(*this, "late_update");
    }
}

void Recorder::note(std::string_view hook, const engine::Collider* other) {
    std::string what = name() + "." + std::string(hook);
    if (other != nullptr) {
        what += ":" + other->object().name();
    }
    world().log().emit("call", engine::Json{{"what", what}});
    if (react) {
        react(*this, hook);
    }
}

}  // namespace fixtures
