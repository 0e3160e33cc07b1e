#include "platform/cutscene/cut_scene_director.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace platform {

// A timeline starts from its beginning every time its object comes on, as the director does.
void CutSceneDirector::on_enable() {
    time_ = 0.0F;
    playing_ = true;
    world().log().emit("cutscene", engine::Json{{"obj", object().path()}, {"action", "play"}, {"timeline", timeline}});
}

void CutSceneDirector::on_disable() {
    if (!playing_) {
        return;
    }
    playing_ = false;
    world().log().emit("cutscene", engine::Json{{"obj", object().path()},
                                                {"action", "stop"},
                                                {"timeline", timeline},
                                                {"at", static_cast<double>(time_)}});
}

void CutSceneDirector::update() {
    // Game time: a paused game holds its cut-scene on the frame it shows.
    time_ += world().clock().delta_time();
    if (length > 0.0F && time_ > length) {
        time_ = length;  // the last frame is held until the game switches the object off
    }
}

}  // namespace platform
