#pragma once
// A material as the frame carries it.

#include "engine/core/material.h"
#include "engine/render/render_frame.h"

namespace engine::render {

[[nodiscard]] inline MaterialLook look_of(const Material& material) {
    return MaterialLook{material.name, material.color, material.texture, material.texture_offset};
}

}  // namespace engine::render
