#include "game/level/camera_shake.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void Camera_Shake::start() { originalPosition = object().local_position(); }

// Runs while paused too; the frame's game time is 0 then, so a shake jitters on until play resumes.
void Camera_Shake::update() {
    engine::SceneObject& camera = object();
    if (shakeTimer > 0.0F) {
        camera.set_local_position(originalPosition + world().random().inside_unit_sphere() * shakeAmount);
        shakeTimer -= world().clock().delta_time();
    } else {
        camera.set_local_position(originalPosition);
    }
}

}  // namespace game
