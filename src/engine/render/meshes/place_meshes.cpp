// Places a player drives to or through: a stop's shelter, the toll plaza's booths and barrier,
// a barrier or a sign on its own, a parking bay's lines and a check point's ring on the road.

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/meshes/look_meshes.h"
#include "engine/render/meshes/shapes.h"

namespace engine::render::meshes {

namespace {

constexpr glm::vec4 metal{0.62F, 0.64F, 0.66F, 1.0F};
constexpr glm::vec4 concrete{0.78F, 0.76F, 0.72F, 1.0F};
constexpr glm::vec4 pane{0.55F, 0.7F, 0.78F, 1.0F};
constexpr glm::vec4 bright{0.95F, 0.95F, 0.95F, 1.0F};
constexpr glm::vec4 stripe_red{0.85F, 0.12F, 0.1F, 1.0F};

// An arm striped stripe_red and bright across x from `x0` to `x1`, `thick` high, its middle at `y`, `z`.
void add_striped_arm(Mesh& m, float x0, float x1, float y, float z, float thick) {
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        const float a = x0 + (x1 - x0) * static_cast<float>(i) / stripes;
        const float b = x0 + (x1 - x0) * static_cast<float>(i + 1) / stripes;
        add_box(m, {a, y - thick * 0.5F, z - thick * 0.5F}, {b, y + thick * 0.5F, z + thick * 0.5F},
                i % 2 == 0 ? stripe_red : bright);
    }
}

}  // namespace

MeshSet stop_mesh(const Vec3& size, const Color& color) {
    MeshSet set;
    Mesh& m = mesh_of(set, Surface::solid);
    const float hx = size.x * 0.5F;
    const float hz = size.z * 0.5F;
    const float h = std::min(size.y, 3.0F);
    const float back = -hz * 0.6F;
    add_box(m, {-hx, 0.0F, -hz}, {hx, 0.15F, hz * 0.2F}, concrete);
    add_box(m, {-hx * 0.95F, 0.15F, back - 0.08F}, {hx * 0.95F, h * 0.85F, back}, pane);
    for (const float side : {-1.0F, 1.0F}) {
        add_box(m, {side * hx * 0.95F - 0.06F, 0.15F, back - 0.1F}, {side * hx * 0.95F + 0.06F, h * 0.9F, hz * 0.1F},
                metal);
    }
    add_box(m, {-hx, h * 0.88F, back - 0.2F}, {hx, h * 0.96F, hz * 0.2F}, rgba(color));
    add_box(m, {-hx * 0.6F, 0.15F, back + 0.1F}, {hx * 0.6F, 0.55F, back + 0.5F}, metal);  // the bench
    // The stop's sign on its pole, in the stop's colour, where the bus pulls up.
    append(set, sign_mesh({hx * 0.4F, size.y, 0.06F}, color),
           glm::translate(glm::mat4(1.0F), {hx * 0.8F, 0.0F, hz * 0.63F}));
    return set;
}

MeshSet toll_mesh(const Vec3& size, const Color& color) {
    MeshSet set;
    Mesh& m = mesh_of(set, Surface::solid);
    const float hx = size.x * 0.5F;
    const float hz = size.z * 0.5F;
    const float h = size.y;
    // The canopy over the lanes, in the plaza's colour, on a pillar at each end.
    add_box(m, {-hx, h * 0.85F, -hz}, {hx, h, hz}, rgba(color));
    for (const float side : {-1.0F, 1.0F}) {
        add_box(m, {side * hx - side * 0.6F, 0.0F, -0.3F}, {side * hx, h * 0.85F, 0.3F}, concrete);
    }
    // A booth on an island between each pair of lanes, and a barrier arm across the lane beside it.
    for (const float x : {-hx * 0.5F, 0.0F, hx * 0.5F}) {
        add_box(m, {x - 0.6F, 0.0F, -hz * 0.9F}, {x + 0.6F, 0.2F, hz * 0.9F}, concrete);
        add_box(m, {x - 0.5F, 0.2F, -0.9F}, {x + 0.5F, 2.4F, 0.9F}, bright);
        add_box(m, {x - 0.52F, 1.3F, -0.92F}, {x + 0.52F, 2.1F, 0.92F}, pane);
        add_box(m, {x - 0.55F, 2.4F, -1.0F}, {x + 0.55F, 2.6F, 1.0F}, rgba(color));
        if (x + 0.6F + hx * 0.45F <= hx) {
            add_striped_arm(m, x + 0.6F, x + 0.6F + hx * 0.4F, 1.0F, hz * 0.6F, 0.12F);
        }
    }
    return set;
}

MeshSet barrier_mesh(const Vec3& size, const Color& color) {
    MeshSet set;
    Mesh& m = mesh_of(set, Surface::solid);
    const float hx = size.x * 0.5F;
    const float y = std::min(size.y, 1.0F);
    const float thick = std::min({0.15F, size.y * 0.2F, size.z});
    add_box(m, {-hx, 0.0F, -size.z * 0.5F}, {-hx + 0.3F, y, size.z * 0.5F}, rgba(color));
    add_striped_arm(m, -hx + 0.3F, hx, y - thick * 0.5F, 0.0F, thick);
    return set;
}

MeshSet sign_mesh(const Vec3& size, const Color& color) {
    MeshSet set;
    Mesh& m = mesh_of(set, Surface::solid);
    const float hx = size.x * 0.5F;
    const float hz = std::min(size.z * 0.5F, 0.1F);
    add_box(m, {-0.06F, 0.0F, -hz}, {0.06F, size.y * 0.6F, hz}, metal);
    add_box(m, {-hx, size.y * 0.6F, -hz}, {hx, size.y, hz}, rgba(color));
    return set;
}

MeshSet parking_mesh(const Vec3& size, const Color& color) {
    MeshSet set;
    Mesh& m = mesh_of(set, Surface::glow);
    const float hx = size.x * 0.5F;
    const float hz = size.z * 0.5F;
    const float line = 0.25F;
    const float y = 0.04F;
    const glm::vec4 c = rgba(color);
    auto rect = [&](float x0, float z0, float x1, float z1) {
        add_flat_quad(m, {glm::vec3{x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {x0, y, z0}}, c);
    };
    rect(-hx, -hz, -hx + line, hz);
    rect(hx - line, -hz, hx, hz);
    rect(-hx + line, -hz, hx - line, -hz + line);
    rect(-hx + line, hz - line, hx - line, hz);
    return set;
}

MeshSet check_point_mesh(const Vec3& size, const Color& color) {
    MeshSet set;
    Mesh& m = mesh_of(set, Surface::glow);
    const float outer = std::min(size.x, size.z) * 0.5F;
    const float inner = outer * 0.8F;
    const int sides = 24;
    const float y = 0.05F;
    for (int s = 0; s < sides; ++s) {
        const float a0 = 2.0F * std::numbers::pi_v<float> * static_cast<float>(s) / sides;
        const float a1 = 2.0F * std::numbers::pi_v<float> * static_cast<float>(s + 1) / sides;
        auto at = [&](float r, float a) { return glm::vec3{r * std::cos(a), y, r * std::sin(a)}; };
        // Going round with the angle is anticlockwise seen from above.
        add_flat_quad(m, {at(inner, a0), at(outer, a0), at(outer, a1), at(inner, a1)}, rgba(color));
    }
    return set;
}

}  // namespace engine::render::meshes
