#pragma once
// A level's world as a renderer draws it, from the world's part of a render frame: what stands
// still batched into one mesh a surface in world space (the road, its arrows, the places, the
// landmarks, and the city the road runs through: buildings by district, palms, street lamps, the
// sand and the sea), and the things that move each made once in their own space and placed every
// frame.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/meshes/city_meshes.h"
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

// A digest of what the places of `frame` are made from, so that a renderer rebuilds their batch
// only when that changes (an arrow passed, a check point reached).
[[nodiscard]] std::uint64_t static_key(const RenderFrame& frame);

// Everything that stands still, the city with it.
[[nodiscard]] StaticWorld static_world(const RenderFrame& frame);

// The two parts apart, as a renderer keeps them. The places (the road, its arrows, the stops, the
// toll, ...) come and go as the level goes on; each adds to `clear` the ground it keeps open
// (round a stop or a parking bay, where a cut-scene's camera stands). The city, with the
// landmarks, made from the road and the ground the places keep clear, is made again only when the
// road changes (`city_key`) or a place or a landmark comes that it has not stood round yet.
[[nodiscard]] MeshSet places_meshes(const RenderFrame& frame, std::vector<ClearGround>& clear);
[[nodiscard]] City city_of(const RenderFrame& frame, const std::vector<Instance>& landmarks,
                           std::vector<ClearGround> clear);
// The landmarks `frame` shows, which the city stands round (a landmark's Look may go once its
// name is said: a renderer keeps those it has seen).
[[nodiscard]] std::vector<Instance> landmarks_of(const RenderFrame& frame);
[[nodiscard]] std::uint64_t city_key(const RenderFrame& frame);

}  // namespace engine::render::meshes
