#pragma once
// The world from above, drawn from the render frame: what each thing is comes from its Look, so a
// designer who gives an object one in a scene file sees it here, whatever the object is called:
// - a road: the polyline through its object's children, as wide as its Look, with a dashed
//   centre line;
// - route arrows: one on each active child of its object, pointing to the next one;
// - parking bays, check points and a toll plaza where their objects stand, as big as their Looks;
// - stops and landmarks, each with the label a player reads;
// - figures and passengers, each a dot in its Look's colour;
// - a bus: a body of its Look's size pointing along its heading, in the paint of the first
//   renderer at or below it, with the parts below it that have a renderer (view_bus.h); a
//   screen's model on show (view_figure.h: the garage's bus) likewise;
// - every trigger volume with its tag, when the designer toggle (F3) is on.

#include <imgui.h>

#include "app/window/view/view_frame.h"
#include "engine/render/render_frame.h"

namespace engine {
class World;
}

namespace app::window {

struct WorldViewOptions {
    bool map = false;              // F2: the world from above, as a designer's map
    bool trigger_volumes = false;  // F3, on the map
};

// The sand the world stands on.
inline constexpr ImU32 ground_colour = IM_COL32(222, 204, 160, 255);

// The world's part of the render frame, all the view reads of a frame (its draw list is the
// screens', which cost more to read).
[[nodiscard]] engine::render::RenderFrame world_frame(const engine::World& world);

// Everything the view from above shows, in layers: world, weather, cut-scene framing; returns the
// colour of the ground under them (the sand as the weather shows it). The caller clears the frame
// to it rather than have it painted: a rectangle over the whole window is a full-screen blend for
// a software rasteriser, which cost more than the rest of the frame together.
[[nodiscard]] ImU32 draw_scene(engine::World& world, ImDrawList& draw, ImVec2 size, const WorldViewOptions& options);

// The layers on their own. `world` is asked only what a frame does not carry: the models on a
// screen and the trigger volumes.
void draw_world(const engine::World& world, const engine::render::RenderFrame& frame, ImDrawList& draw,
                const ViewFrame& view, const WorldViewOptions& options);
// The weather tints what was drawn from `first_vertex` on and `ground`, the ground's colour under
// it, which it returns as the weather shows it.
[[nodiscard]] ImU32 draw_weather(const engine::render::RenderFrame& frame, ImDrawList& draw, ImVec2 size,
                                 int first_vertex, ImU32 ground);
void draw_cut_scene(const engine::World& world, ImDrawList& draw, ImVec2 size);

}  // namespace app::window
