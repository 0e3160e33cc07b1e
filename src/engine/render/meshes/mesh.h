#pragma once
// A shape as plain data, made by our code from what a frame says of a thing: positions, unit
// normals and a colour per vertex, and triangles whose corners run so that the cross product of
// their edges points out of the shape. Its surface says how a renderer shades it, one program a
// surface, so that things of one surface are drawn together.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render::meshes {

enum class Surface : std::uint8_t {
    ground,    // sand, kerbs, the shelters' slabs: matt
    water,     // the sea
    road,      // asphalt and its markings, which rain wets
    building,  // walls with a pattern of windows, lit at night
    solid,     // everything else that the sun lights: people, the bus, palms, booths
    glow,      // what shines by itself: route arrows, check points, lamps' heads
    landmark,  // lit as solid, but seen from far off through the haze that hides the city
};
inline constexpr std::size_t surface_count = 7;
inline constexpr std::array<std::string_view, surface_count> surface_names{
    "ground", "water", "road", "building", "solid", "glow", "landmark"};

struct Mesh {
    Surface surface = Surface::solid;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;

    [[nodiscard]] std::size_t vertex_count() const { return positions.size(); }
    [[nodiscard]] std::size_t triangle_count() const { return indices.size() / 3; }
    [[nodiscard]] bool empty() const { return indices.empty(); }
    // Adds a corner and returns its index.
    std::uint32_t vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& color);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Adds `other`'s triangles moved by `place` (a rotation, a translation and a scale); its
    // normals turn with it and stay unit long.
    void append(const Mesh& other, const glm::mat4& place);
};

struct Bounds {
    glm::vec3 low{0.0F};
    glm::vec3 high{0.0F};
};
// The box round every position; zero for an empty mesh.
[[nodiscard]] Bounds bounds_of(const Mesh& mesh);

// A mesh for each surface a thing is made of, the empty ones left out.
using MeshSet = std::vector<Mesh>;
// The mesh of `surface` in `set`, made if it is not there yet (which moves the others, unless the
// set has room for it).
Mesh& mesh_of(MeshSet& set, Surface surface);
// Adds each of `from`'s meshes, moved by `place`, to the mesh of its surface in `to`.
void append(MeshSet& to, const MeshSet& from, const glm::mat4& place);

}  // namespace engine::render::meshes
