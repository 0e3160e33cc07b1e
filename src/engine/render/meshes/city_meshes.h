#pragma once
// The city a road runs through, made from the road alone, the same every time: buildings set back
// on both sides, by district along the way (towers first, then low-rise, then the old quarter's
// low houses), palms and street lamps on the verges, the sand under it all and the sea past its
// northern edge.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/math.h"
#include "engine/render/meshes/mesh.h"

namespace engine::render::meshes {

// A round patch of ground the city leaves clear (where a landmark stands).
struct ClearGround {
    glm::vec2 centre{0.0F};  // x, z
    float radius = 0.0F;
};

struct City {
    MeshSet meshes;
    std::vector<glm::vec3> lamps;  // each lamp's head
};

[[nodiscard]] City city_along(const std::vector<Vec3>& road, float road_width, const std::vector<ClearGround>& clear);

// The shortest distance along the ground from `p` to the line through `points`, and the nearest
// point of it.
struct NearestOnLine {
    float distance = 0.0F;
    glm::vec2 point{0.0F};
    glm::vec2 heading{0.0F, 1.0F};  // the line's way there, from its first point on
};
[[nodiscard]] NearestOnLine nearest_on_line(const std::vector<Vec3>& points, glm::vec2 p);

}  // namespace engine::render::meshes
