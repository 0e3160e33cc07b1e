/*
 * Gathers many small shapes into one mesh for each surface. Appending a set looks up or makes the
 * target mesh by surface, then copies the vertices over, moved into place, and renumbers the
 * triangles to match. Positions, normals and colours run in parallel, so one index names a corner
 * in all three.
 */
#include "engine/render/meshes/mesh.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine::render::meshes {

std::uint32_t Mesh::vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& color) {
    positions.push_back(position);
    normals.push_back(normal);
    colors.push_back(color);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

// `other` must be a different mesh, since its size is read again while this one grows, and `place`
// must be invertible for the normals.
void Mesh::append(const Mesh& other, const glm::mat4& place) {
    // Taken before anything is added: with 8 vertices already here, the other's index 2 becomes
    // 10.
    const auto first = static_cast<std::uint32_t>(positions.size());
    // A scale that is not the same each way bends normals: the inverse transpose keeps them square
    // to their faces.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
    // A mirroring placement would turn every face inside out; keep the corners' order outward.
    const bool mirrored = glm::determinant(glm::mat3(place)) < 0.0F;
    positions.reserve(positions.size() + other.positions.size());
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.emplace_back(place * glm::vec4(other.positions[i], 1.0F));
        normals.push_back(glm::normalize(turn * other.normals[i]));
        colors.push_back(other.colors[i]);
    }
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const std::uint32_t a = first + other.indices[i];
        const std::uint32_t b = first + other.indices[i + 1];
        const std::uint32_t c = first + other.indices[i + 2];
        if (mirrored) {
            triangle(a, c, b);
        } else {
            triangle(a, b, c);
        }
    }
}

Bounds bounds_of(const Mesh& mesh) {
    if (mesh.positions.empty()) {
        return {};
    }
    // Starts from a real vertex, as a zero box would stretch to the origin for a mesh that lies
    // away from it.
    Bounds b{mesh.positions.front(), mesh.positions.front()};
    for (const glm::vec3& p : mesh.positions) {
        b.low = glm::min(b.low, p);
        b.high = glm::max(b.high, p);
    }
    return b;
}

Mesh& mesh_of(MeshSet& set, Surface surface) {
    const auto found = std::find_if(set.begin(), set.end(), [&](const Mesh& m) { return m.surface == surface; });
    if (found != set.end()) {
        return *found;
    }
    Mesh& made = set.emplace_back();
    made.surface = surface;
    return made;
}

void append(MeshSet& to, const MeshSet& from, const glm::mat4& place) {
    for (const Mesh& m : from) {
        // The reference is looked up afresh for each mesh, because adding a surface to `to` can
        // move the meshes already in it.
        mesh_of(to, m.surface).append(m, place);
    }
}

}  // namespace engine::render::meshes
