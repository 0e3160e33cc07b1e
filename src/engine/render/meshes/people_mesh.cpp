// Walkers and passengers: a low-poly person of boxes, as tall and wide as their Look, in its
// colour for the clothes.

#include <algorithm>

#include "engine/render/meshes/look_meshes.h"
#include "engine/render/meshes/shapes.h"

namespace engine::render::meshes {

glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

MeshSet person_mesh(const Vec3& size, const Color& clothes) { return person_pose_mesh(size, clothes, 0.0F); }

MeshSet person_pose_mesh(const Vec3& size, const Color& clothes, float stride) {
    MeshSet set;
    Mesh& m = mesh_of(set, Surface::solid);
    const glm::vec4 shirt = rgba(clothes);
    const glm::vec4 trousers{0.18F, 0.2F, 0.28F, 1.0F};
    const glm::vec4 skin{0.78F, 0.58F, 0.42F, 1.0F};
    const float h = size.y;
    const float w = size.x * 0.5F;   // shoulders, half
    const float d = size.z * 0.25F;  // body's depth, half
    const float hip = h * 0.47F;
    const float neck = h * 0.82F;
    // Legs, a little apart, one ahead of the other in a stride; the arms swing the other way.
    const float swing = std::clamp(stride, -1.0F, 1.0F) * d * 0.6F;
    add_box(m, {-w * 0.5F, 0.0F, -d * 0.7F - swing}, {-w * 0.08F, hip, d * 0.7F - swing}, trousers);
    add_box(m, {w * 0.08F, 0.0F, -d * 0.7F + swing}, {w * 0.5F, hip, d * 0.7F + swing}, trousers);
    add_box(m, {-w * 0.62F, hip, -d}, {w * 0.62F, neck, d}, shirt);
    add_box(m, {-w, h * 0.42F, -d * 0.6F + swing}, {-w * 0.66F, neck, d * 0.6F + swing}, shirt);
    add_box(m, {w * 0.66F, h * 0.42F, -d * 0.6F - swing}, {w, neck, d * 0.6F - swing}, shirt);
    add_box(m, {-w * 0.32F, neck, -d * 0.8F}, {w * 0.32F, h, d * 0.8F}, skin);
    return set;
}

}  // namespace engine::render::meshes
