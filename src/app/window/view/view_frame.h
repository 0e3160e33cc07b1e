#pragma once
// Where the view from above looks: at the ground point the active camera looks at, as close as
// that camera stands to it, north (+z) up the screen. The driving camera behind the bus shows
// the road ahead; the pickup and cut-scene cameras frame their own spot.

#include <imgui.h>

#include "engine/core/math.h"
#include "engine/render/render_frame.h"

namespace engine {
class World;
}

namespace app::window {

struct ViewFrame {
    ImVec2 size;                      // pixels
    engine::Vec3 centre{0.0F};        // world point at the middle of the screen
    float pixels_per_metre = 4.0F;

    [[nodiscard]] ImVec2 to_screen(const engine::Vec3& world) const;
    [[nodiscard]] float pixels(float metres) const { return metres * pixels_per_metre; }
    // Whether any of the screen box from `low` to `high` (pixels) is on the screen: what is not is
    // not drawn, as a software rasteriser would still set up its triangles.
    [[nodiscard]] bool shows(ImVec2 low, ImVec2 high) const {
        return high.x >= 0.0F && high.y >= 0.0F && low.x <= size.x && low.y <= size.y;
    }
};

// The frame of the render frame's camera: a screen's own (one below a root that holds screens,
// such as the garage's) while it is shown, else the main one, else the first; round the origin
// with none. `world` answers which roots hold screens.
[[nodiscard]] ViewFrame follow_camera(const engine::World& world, const engine::render::RenderFrame& frame,
                                      ImVec2 size);

}  // namespace app::window
