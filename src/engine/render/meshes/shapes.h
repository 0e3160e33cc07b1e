#pragma once
// The few solids and flat pieces every thing of the world is made of, each added to a mesh with
// flat faces (a low-poly look, and a normal that is its face's own). The solids are closed: every
// edge is shared by two of their faces.

#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/meshes/mesh.h"

namespace engine::render::meshes {

// A box from corner `low` to corner `high`, along the axes.
void add_box(Mesh& mesh, const glm::vec3& low, const glm::vec3& high, const glm::vec4& color);

// A prism of `sides` standing on the ground plane at `base`, `bottom` wide at its foot (radius)
// and `top` at its head, `height` tall: a column, a tapered tower, or a cone where `top` is 0.
void add_frustum(Mesh& mesh, const glm::vec3& base, float bottom, float top, float height, int sides,
                 const glm::vec4& color);

// A half sphere of `radius` on its flat face at `base`, its surface in `rings` bands of `sides`.
void add_dome(Mesh& mesh, const glm::vec3& base, float radius, int sides, int rings, const glm::vec4& color);

// A flat four-cornered piece facing up, its corners given anticlockwise seen from above (+y).
void add_flat_quad(Mesh& mesh, const std::array<glm::vec3, 4>& corners, const glm::vec4& color);

// A flat band facing up along the line through `points` (on the ground, x and z), `width` wide,
// its middle `offset` to the left of the line, at height `y`. Joints are mitred; a point where the
// line doubles back is cut off square.
void add_band(Mesh& mesh, const std::vector<glm::vec3>& points, float width, float offset, float y,
              const glm::vec4& color);

// The way along the ground from `from` to `to` (x and z), unit long; north for none.
[[nodiscard]] glm::vec2 flat_heading(const glm::vec3& from, const glm::vec3& to);

}  // namespace engine::render::meshes
