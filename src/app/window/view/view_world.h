#pragma once
// The world from above, drawn from the engine's state alone (names, tags, components; no game
// class), so a designer who adds an object to a scene file sees it here:
// - the road: the polyline through the children of an active object named "Route", 12 m wide;
// - the bus: the active object tagged "Player", a 12 m by 3 m body pointing along its heading, in
//   the paint of its first renderer (the material's colour, or a colour of its texture's name),
//   with the active parts below it that have a renderer (view_bus.h); a screen's model on show
//   (an active figure below a "...Canvas" root, view_figure.h: the garage's bus) likewise;
// - people: active objects with an animator (passengers, station characters; not doors) and the
//   walkers' figures (an object with a "Body" renderer), each a dot;
// - stations and landmarks: trigger volumes named "..._Station" and the level's landmark volumes,
//   each with its name;
// - parking points ("..._Parking_Point"), route arrows (children of "Arrows", pointing to the
//   next one) and check points (tagged "Check_Point"), while active;
// - every trigger volume with its tag, when the designer toggle (F3) is on.

#include <imgui.h>

#include "app/window/view/view_frame.h"

namespace engine {
class World;
}

namespace app::window {

struct WorldViewOptions {
    bool trigger_volumes = false;  // F3
};

// The sand the world stands on.
inline constexpr ImU32 ground_colour = IM_COL32(222, 204, 160, 255);

// Everything the view from above shows, in layers: world, weather, cut-scene framing; returns the
// colour of the ground under them (the sand as the weather shows it). The caller clears the frame
// to it rather than have it painted: a rectangle over the whole window is a full-screen blend for
// a software rasteriser, which cost more than the rest of the frame together.
[[nodiscard]] ImU32 draw_scene(engine::World& world, ImDrawList& draw, ImVec2 size, const WorldViewOptions& options);

// The layers on their own.
void draw_world(const engine::World& world, ImDrawList& draw, const ViewFrame& frame, const WorldViewOptions& options);
// The weather tints what was drawn from `first_vertex` on and `ground`, the ground's colour under
// it, which it returns as the weather shows it.
[[nodiscard]] ImU32 draw_weather(engine::World& world, ImDrawList& draw, ImVec2 size, int first_vertex, ImU32 ground);
void draw_cut_scene(const engine::World& world, ImDrawList& draw, ImVec2 size);

}  // namespace app::window
