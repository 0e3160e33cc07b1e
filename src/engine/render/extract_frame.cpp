/*
 * Fills in the clock, scene and viewport values before calling the two parts, since both read the
 * viewport from the frame they add to.
 */
#include "engine/render/extract_frame.h"

#include "engine/core/world.h"

namespace engine::render {

RenderFrame extract_frame(const World& world, Viewport viewport, const ui::Insets& safe) {
    RenderFrame frame;
    frame.frame = world.clock().frame();
    frame.time = world.clock().real_time();
    frame.scene = world.active_scene();
    frame.viewport = viewport;
    extract_world_part(world, frame);
    extract_ui_part(world, frame, safe);
    return frame;
}

}  // namespace engine::render
