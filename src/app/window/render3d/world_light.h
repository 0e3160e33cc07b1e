#pragma once
// The light and air of a frame as the 3D view shows them, from the render frame alone: the sun is
// its first light (its colour and intensity; a sun that faces level, as a scene's light does
// unturned, stands well up in the sky facing that way), night is a weak sun, the sky's colour is
// its material's by day and a deep blue at night, rain greys it and brings the horizon in, fog
// brings it in further, and lightning's flash whitens it all. No graphics library.

#include <glm/vec3.hpp>

#include "engine/render/render_frame.h"

namespace app::window::render3d {

struct WorldLight {
    glm::vec3 to_sun{0.0F, 1.0F, 0.0F};  // unit, towards the sun
    glm::vec3 sun{1.0F};                 // its light on a face square to it
    glm::vec3 ambient{0.3F};             // the sky's light on every face
    glm::vec3 horizon{0.8F};             // the sky low down, and the fog's colour
    glm::vec3 zenith{0.5F, 0.7F, 1.0F};  // the sky straight up
    float night = 0.0F;                  // 0 by day, 1 in a dark night: lamps and lit windows
    float rain = 0.0F;
    float visibility = 500.0F;           // metres, where the fog hides most of what is there
};

[[nodiscard]] WorldLight world_light(const engine::render::RenderFrame& frame, float far_clip);

}  // namespace app::window::render3d
