#pragma once
// Reads a RenderFrame from the world as it stands after a step. Only a caller that wants the frame
// pays for it: the world's own frame loop never calls this.

#include "engine/render/render_frame.h"

namespace engine {
class World;
}

namespace engine::render {

[[nodiscard]] RenderFrame extract_frame(const World& world, Viewport viewport = {});

// The parts: cameras, instances, lights and sky from the world's roots; the draw list from the
// roots that hold screens.
void extract_world_part(const World& world, RenderFrame& frame);
void extract_ui_part(const World& world, RenderFrame& frame);

}  // namespace engine::render
