// The sky's mood over the view from above, as the render frame says it: the sky material's colour
// as a tint as deep as the sun is weak (night), a grey tint and rain streaks as heavy as the rain,
// and a white flash while a lightning flashes. The tints are folded into the colours drawn (see
// view_tint.h), so a stormy night costs little more to draw than a clear day.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/window/view/view_tint.h"
#include "app/window/view/view_world.h"
#include "engine/render/scatter.h"

namespace app::window {

namespace {

constexpr int rain_drops = 220;

// The sun is the frame's first light: the scene's own, which comes before any a level adds (its
// street lights, a lightning's flash).
float sun_intensity(const engine::render::RenderFrame& frame) {
    return frame.lights.empty() ? 1.0F : frame.lights.front().intensity;
}

// A drop's place from its number and the frame alone, so a screenshot of a frame is the same on
// every run.
using engine::render::scatter;

void draw_rain(ImDrawList& draw, ImVec2 size, std::int64_t frame, float rain) {
    const float fall = static_cast<float>(frame % 60) / 60.0F;
    const int drops = static_cast<int>(std::lround(static_cast<float>(rain_drops) * rain));
    for (int i = 0; i < drops; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        const float x = scatter(n * 2U) * size.x;
        const float y = std::fmod(scatter(n * 2U + 1U) + fall * 1.5F, 1.0F) * size.y;
        draw.AddLine({x, y}, {x - 3.0F, y + 14.0F}, IM_COL32(200, 215, 235, 170), 1.2F);
    }
}

}  // namespace

ImU32 draw_weather(const engine::render::RenderFrame& frame, ImDrawList& draw, ImVec2 size, int first_vertex,
                   ImU32 ground) {
    auto tint = [&](ImU32 colour) {
        const ViewTint over(colour);
        over.over_vertices(draw, first_vertex);
        ground = over.over(ground);
    };
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    const float darkness = std::clamp(1.0F - sun_intensity(frame), 0.0F, 1.0F);
    if (frame.sky.material && darkness > 0.0F) {
        const engine::Color& c = frame.sky.material->color;
        tint(IM_COL32(channel(c.r), channel(c.g), channel(c.b), static_cast<int>(darkness * 170.0F)));
    }
    const float rain = std::clamp(frame.weather.rain, 0.0F, 1.0F);
    if (rain > 0.0F) {
        tint(IM_COL32(70, 80, 95, static_cast<int>(std::lround(rain * 60.0F))));
        draw_rain(draw, size, frame.frame, rain);
    }
    if (frame.weather.flash) {
        tint(IM_COL32(255, 255, 255, 150));
    }
    return ground;
}

}  // namespace app::window
