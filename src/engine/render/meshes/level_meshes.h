#pragma once
// A level's world as a renderer draws it, from the world's part of a render frame: what stands
// still batched into one mesh a surface in world space (the road, its arrows, the places, the
// landmarks, and the city the road runs through: buildings by district, palms, street lamps, the
// sand and the sea), and the things that move each made once in their own space and placed every
// frame.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/meshes/look_meshes.h"
#include "engine/render/render_frame.h"

namespace engine::render::meshes {

// What moves on its own and is drawn at its instance's place each frame: the bus and people.
[[nodiscard]] bool moves(const Instance& instance);

// Where an instance's shape stands: its object's place and heading, its foot on the ground (a
// Look's object may hover, as a trigger does), not scaled (a Look's size is already in metres).
[[nodiscard]] glm::mat4 ground_placement(const Instance& instance);

struct StaticWorld {
    MeshSet meshes;                 // one a surface, in the world
    std::vector<glm::vec3> lamps;   // the street lamps' heads, which light the road at night
    std::uint64_t key = 0;          // the still instances it was made from (`static_key`)
};

// A digest of what the still part of `frame` is made from, so that a renderer rebuilds its batch
// only when that changes (an arrow passed, a check point reached).
[[nodiscard]] std::uint64_t static_key(const RenderFrame& frame);

[[nodiscard]] StaticWorld static_world(const RenderFrame& frame);

}  // namespace engine::render::meshes
