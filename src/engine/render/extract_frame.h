#pragma once
// Reads a RenderFrame from the world as it stands after a step. Only a caller that wants the frame
// pays for it: the world's own frame loop never calls this.

#include "engine/render/render_frame.h"
#include "engine/ui/ui_layout.h"

namespace engine {
class World;
}

namespace engine::render {

// `safe` is the edges of the viewport a device's cut-outs take, which SafeArea objects keep clear.
[[nodiscard]] RenderFrame extract_frame(const World& world, Viewport viewport = {}, const ui::Insets& safe = {});

// The parts: cameras, instances, lights and sky from the world's roots; the draw list from the
// roots that hold screens.
void extract_world_part(const World& world, RenderFrame& frame);
void extract_ui_part(const World& world, RenderFrame& frame, const ui::Insets& safe);

}  // namespace engine::render
