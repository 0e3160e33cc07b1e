// The landmarks a narration names, each by its silhouette: the tallest tower tapering in setbacks
// to a spire; a great marble mosque with its domes and four minarets; any other a tower with a
// crown of its own.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/render/meshes/look_meshes.h"
#include "engine/render/meshes/shapes.h"

namespace engine::render::meshes {

namespace {

bool names(std::string_view label, std::string_view word) {
    std::string lower(label);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

constexpr glm::vec4 marble{0.96F, 0.96F, 0.94F, 1.0F};
constexpr glm::vec4 gold{0.85F, 0.7F, 0.3F, 1.0F};

void tallest_tower(MeshSet& set, const Color& color) {
    Mesh& m = mesh_of(set, Surface::landmark);
    const glm::vec4 cladding = glm::mix(glm::vec4{0.72F, 0.78F, 0.84F, 1.0F}, rgba(color), 0.1F);
    // Setbacks: each tier narrower than the one below it.
    constexpr std::array<float, 6> radii{12.0F, 10.0F, 8.0F, 6.0F, 4.2F, 2.6F};
    float y = 0.0F;
    for (std::size_t i = 0; i < radii.size(); ++i) {
        const float tier = 34.0F - static_cast<float>(i) * 3.0F;
        const float top = i + 1 < radii.size() ? radii[i + 1] * 1.05F : radii[i] * 0.7F;
        add_frustum(m, {0.0F, y, 0.0F}, radii[i], top, tier, 6, cladding);
        y += tier;
    }
    add_frustum(m, {0.0F, y, 0.0F}, 1.6F, 0.0F, 40.0F, 6, cladding);
}

void grand_mosque(MeshSet& set) {
    Mesh& m = mesh_of(set, Surface::landmark);
    add_box(m, {-30.0F, 0.0F, -22.0F}, {30.0F, 10.0F, 22.0F}, marble);
    // The great dome on its drum, smaller domes at the corners of the prayer hall.
    add_frustum(m, {0.0F, 10.0F, 0.0F}, 11.0F, 11.0F, 5.0F, 16, marble);
    add_dome(m, {0.0F, 15.0F, 0.0F}, 11.0F, 16, 5, marble);
    add_frustum(m, {0.0F, 26.0F, 0.0F}, 0.5F, 0.0F, 4.0F, 6, gold);
    for (const float x : {-18.0F, 18.0F}) {
        for (const float z : {-12.0F, 12.0F}) {
            add_dome(m, {x, 10.0F, z}, 5.0F, 12, 3, marble);
        }
    }
    // Four minarets at the corners of the court.
    for (const float x : {-28.0F, 28.0F}) {
        for (const float z : {-20.0F, 20.0F}) {
            add_frustum(m, {x, 0.0F, z}, 1.6F, 1.2F, 42.0F, 8, marble);
            add_frustum(m, {x, 42.0F, z}, 1.8F, 1.8F, 1.5F, 8, marble);
            add_frustum(m, {x, 43.5F, z}, 1.2F, 0.0F, 5.5F, 8, gold);
        }
    }
}

void crowned_tower(MeshSet& set, const Color& color) {
    Mesh& m = mesh_of(set, Surface::landmark);
    const glm::vec4 body = glm::mix(marble, rgba(color), 0.25F);
    add_frustum(m, {0.0F, 0.0F, 0.0F}, 9.0F, 6.0F, 80.0F, 8, body);
    add_frustum(m, {0.0F, 80.0F, 0.0F}, 11.0F, 11.0F, 4.0F, 8, rgba(color));
    add_frustum(m, {0.0F, 84.0F, 0.0F}, 5.0F, 2.0F, 10.0F, 8, body);
    add_dome(m, {0.0F, 94.0F, 0.0F}, 3.0F, 8, 3, gold);
}

}  // namespace

LandmarkShape landmark_shape(std::string_view label) {
    if (names(label, "khalifa")) {
        return LandmarkShape::tallest_tower;
    }
    if (names(label, "mosque")) {
        return LandmarkShape::grand_mosque;
    }
    return LandmarkShape::tower;
}

Vec3 landmark_extent(LandmarkShape shape) {
    switch (shape) {
        case LandmarkShape::tallest_tower: return {24.0F, 220.0F, 24.0F};
        case LandmarkShape::grand_mosque: return {60.0F, 49.0F, 44.0F};
        case LandmarkShape::tower: return {22.0F, 97.0F, 22.0F};
    }
    return {};
}

MeshSet landmark_mesh(LandmarkShape shape, const Color& color) {
    MeshSet set;
    switch (shape) {
        case LandmarkShape::tallest_tower: tallest_tower(set, color); break;
        case LandmarkShape::grand_mosque: grand_mosque(set); break;
        case LandmarkShape::tower: crowned_tower(set, color); break;
    }
    return set;
}

}  // namespace engine::render::meshes
