/*
 * Keeps objects facing a camera, scrolling their texture or holding their rotation, the last two
 * in `late_update`, each component working on its own object alone.
 */
#include "game/ambience/scene_effects.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void LookAtCamera::start() {
    if (!lookAtCamera.alive()) {
        if (engine::Camera* main = engine::Camera::main(world())) {
            lookAtCamera = main->handle<engine::Camera>();
        }
    }
    if (lookOnlyOnAwake) {
        LookCam();
    }
}

void LookAtCamera::update() {
    if (!lookOnlyOnAwake) {
        LookCam();
    }
}

void LookAtCamera::LookCam() {
    // With no camera in the scene there is nothing to face.
    if (const engine::Camera* camera = lookAtCamera.get()) {
        object().look_at(camera->object().position(), engine::Vec3{0.0F, 1.0F, 0.0F});
    }
}

void Animationtexture::late_update() {
    // Advances even while the renderer is missing or disabled, so the scroll does not pause with
    // it. At the default speed, a frame of 0.02 s moves u by -0.01.
    uvOffset = uvOffset + Animationspeed * world().clock().delta_time();
    auto* renderer = object().get_component<engine::Renderer>();
    if (renderer != nullptr && renderer->enabled()) {
        renderer->set_texture_offset({uvOffset.x, uvOffset.y});
    }
}

void LockRotation::awake() { rotation = object().rotation(); }

void LockRotation::late_update() { object().set_rotation(rotation); }

}  // namespace game
