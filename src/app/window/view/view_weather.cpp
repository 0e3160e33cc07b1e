// The sky's mood over the view from above: the sky material's colour as a tint as deep as the
// sun is weak (night), a grey tint and rain streaks while the rain object is shown, and a white
// flash while a lightning's flash object is. The tints are folded into the colours drawn (see
// view_tint.h), so a stormy night costs little more to draw than a clear day.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/window/view/view_tint.h"
#include "app/window/view/view_world.h"
#include "engine/components/rendering.h"
#include "engine/core/material.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace app::window {

namespace {

constexpr int rain_drops = 220;

float sun_intensity(const engine::World& world) {
    const engine::SceneObject* sun = world.find_active_by_name("Directional Light");
    const engine::Light* light = sun != nullptr ? sun->get_component<engine::Light>() : nullptr;
    return light != nullptr ? light->intensity : 1.0F;
}

bool flash_shown(const engine::World& world) {
    for (const auto& o : world.objects()) {
        if (o->name() == "Flash" && o->active_in_hierarchy() && o->parent() != nullptr &&
            o->parent()->name() == "Lightning") {
            return true;
        }
    }
    return false;
}

// A drop's place from its number and the frame alone, so a screenshot of a frame is the same on
// every run.
float scatter(std::uint32_t n) {
    n = (n ^ 61U) ^ (n >> 16U);
    n *= 9U;
    n ^= n >> 4U;
    n *= 0x27d4eb2dU;
    n ^= n >> 15U;
    return static_cast<float>(n % 10000U) / 10000.0F;
}

void draw_rain(ImDrawList& draw, ImVec2 size, std::int64_t frame) {
    const float fall = static_cast<float>(frame % 60) / 60.0F;
    for (int i = 0; i < rain_drops; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        const float x = scatter(n * 2U) * size.x;
        const float y = std::fmod(scatter(n * 2U + 1U) + fall * 1.5F, 1.0F) * size.y;
        draw.AddLine({x, y}, {x - 3.0F, y + 14.0F}, IM_COL32(200, 215, 235, 170), 1.2F);
    }
}

}  // namespace

ImU32 draw_weather(engine::World& world, ImDrawList& draw, ImVec2 size, int first_vertex, ImU32 ground) {
    auto tint = [&](ImU32 colour) {
        const ViewTint over(colour);
        over.over_vertices(draw, first_vertex);
        ground = over.over(ground);
    };
    const engine::EngineState& state = world.state();
    const float darkness = std::clamp(1.0F - sun_intensity(world), 0.0F, 1.0F);
    if (state.sky && darkness > 0.0F) {
        const engine::Color& c = state.sky->color;
        auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
        tint(IM_COL32(channel(c.r), channel(c.g), channel(c.b), static_cast<int>(darkness * 170.0F)));
    }
    if (world.find_active_by_name("Rain_particles") != nullptr) {
        tint(IM_COL32(70, 80, 95, 60));
        draw_rain(draw, size, world.clock().frame());
    }
    if (flash_shown(world)) {
        tint(IM_COL32(255, 255, 255, 150));
    }
    return ground;
}

}  // namespace app::window
