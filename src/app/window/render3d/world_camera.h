#pragma once
// Where the 3D view looks from: the render frame's main camera (else its first), as the game
// places it (the follow camera behind the bus while driving, a cut-scene's camera at a stop), its
// field of view and clips. No graphics library: the matrices are GL's conventions, worked out here
// so that tests check them headless.

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/render_frame.h"

namespace app::window::render3d {

struct WorldView {
    glm::mat4 view{1.0F};        // world to eye: the eye looks down -z, as GL's projection wants
    glm::mat4 projection{1.0F};  // eye to clip
    glm::vec3 eye{0.0F};
    glm::vec3 forward{0.0F, 0.0F, 1.0F};
    float far_clip = 1000.0F;
};

// The camera the world is seen through in `frame`: its main one, else its first; while the game
// shows the world through none (a level's opening), a chase camera behind and above the bus (the
// instance whose Look is a bus), looking down the road ahead of it. None without either.
[[nodiscard]] std::optional<engine::render::CameraView> viewing_camera(const engine::render::RenderFrame& frame);

// `camera`'s view on a surface of `aspect` (width over height).
[[nodiscard]] WorldView world_view(const engine::render::CameraView& camera, float aspect);

// Where a point of the world lands on a surface `width` by `height` (pixels from its top left, y
// down); none when it is behind the eye or beyond the clips.
[[nodiscard]] std::optional<glm::vec2> to_surface(const WorldView& view, const glm::vec3& world, float width,
                                                  float height);

}  // namespace app::window::render3d
