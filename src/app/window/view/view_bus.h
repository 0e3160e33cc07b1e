#pragma once
// A bus from above as the render frame shows it: its body in the paint of the first renderer at
// or below it, and the parts below it that the scene data gives a renderer (the garage's hoods,
// grill lights, steel grill frames, monuments, headlight frames, interior lights), each while it
// is active. Which variant of a family is on is only which child is active, so whatever switches
// children on and off switches what is drawn; no game class is asked.

#include <span>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/core/math.h"
#include "engine/render/render_frame.h"

namespace app::window {

// Where an instance stands and faces, and its size, from its world matrix.
struct Placement {
    engine::Vec3 position{0.0F};
    engine::Vec3 heading{0.0F, 0.0F, 1.0F};  // its forward, +z turned
    engine::Vec3 scale{1.0F};
};
[[nodiscard]] Placement placement_of(const engine::render::Instance& instance);

// A part's footprint on the ground: its place and heading, so it sits where it is on the bus and
// turns with it, its scale for its size.
struct BusPart {
    std::string path;
    engine::Vec3 position{0.0F};
    engine::Vec3 heading{0.0F, 0.0F, 1.0F};
    float length = 1.0F;  // metres, along the heading
    float width = 1.0F;
    ImU32 colour = 0;
};

// How a renderer's materials show from above: the first one's colour; a white one (a paint that
// is only a texture, or a part not coloured yet) a bright colour of its texture's name, or of the
// material's name where it has no texture.
[[nodiscard]] ImU32 paint_of(const std::vector<engine::render::MaterialLook>& materials);

struct BusLook {
    std::string path;
    Placement placement;
    ImU32 paint = 0;
    std::vector<BusPart> parts;
};

// The bus that is `below.front()` (a bus's Look, or a model on show), with `below` going on over
// what the frame lists below it, in drawing order. Riders and walkers below it (a figure's or a
// passenger's Look) move on their own: nothing at or below them is the bus's paint or part.
[[nodiscard]] BusLook bus_look(std::span<const engine::render::Instance> below);

// How many of `instances` from `first` on stand below the instance at `first` (not counting it).
[[nodiscard]] std::size_t count_below(std::span<const engine::render::Instance> instances, std::size_t first);

}  // namespace app::window
