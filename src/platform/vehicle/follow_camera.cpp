/*
 * Places the camera afresh from the target's transform in late_update, with no smoothing or memory
 * between frames; without a target the camera stays where it is.
 */
#include "platform/vehicle/follow_camera.h"

#include "engine/core/scene_object.h"

namespace platform {

void FollowCamera::late_update() {
    const engine::SceneObject* followed = target.get();
    if (followed == nullptr) {
        return;
    }
    engine::SceneObject& camera = object();
    camera.set_position(followed->transform_point(offset));
    camera.look_at(followed->position() + engine::Vec3{0.0F, look_height, 0.0F});
}

}  // namespace platform
