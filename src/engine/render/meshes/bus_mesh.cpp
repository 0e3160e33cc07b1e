// The bus: a body in its paint on four wheels, a band of dark windows down each side and a
// windscreen ahead (+z), bumpers, lights front and back, within its Look's box.

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/meshes/look_meshes.h"
#include "engine/render/meshes/shapes.h"

namespace engine::render::meshes {

namespace {

constexpr glm::vec4 bus_glass{0.12F, 0.16F, 0.2F, 1.0F};
constexpr glm::vec4 tyre{0.08F, 0.08F, 0.08F, 1.0F};
constexpr glm::vec4 bumper{0.22F, 0.22F, 0.24F, 1.0F};

// A wheel of `radius` and `width` on its side, its hub at `hub`.
void add_wheel(Mesh& mesh, const glm::vec3& hub, float radius, float width) {
    Mesh wheel;
    add_frustum(wheel, {0.0F, -width * 0.5F, 0.0F}, radius, radius, width, 10, tyre);
    const glm::mat4 place = glm::rotate(glm::translate(glm::mat4(1.0F), hub), glm::radians(90.0F), {0.0F, 0.0F, 1.0F});
    mesh.append(wheel, place);
}

}  // namespace

MeshSet bus_mesh(const Vec3& size, const Color& paint) {
    MeshSet set;
    set.reserve(2);  // the body's mesh stays where it is when the lights' is made
    Mesh& m = mesh_of(set, Surface::solid);
    const glm::vec4 body = rgba(paint);
    const float hx = size.x * 0.5F;
    const float hz = size.z * 0.5F;
    const float h = size.y;
    const float wheel = std::min(0.5F, h * 0.16F);
    const float floor = wheel * 0.9F;
    const float inset = 0.04F;  // bus_glass and lights stand this far out of the body
    const float skin = hx - inset;
    add_box(m, {-skin, floor, -hz + inset}, {skin, h * 0.93F, hz - inset}, body);
    // The roof a shade lighter, inset from the sides.
    add_box(m, {-skin * 0.9F, h * 0.93F, -hz * 0.92F}, {skin * 0.9F, h, hz * 0.92F},
            glm::mix(body, glm::vec4{1.0F}, 0.35F));
    // Side windows from behind the driver's door to near the back, and the windscreen.
    const float sill = h * 0.5F;
    const float lintel = h * 0.84F;
    add_box(m, {-hx, sill, -hz * 0.85F}, {-skin, lintel, hz * 0.7F}, bus_glass);
    add_box(m, {skin, sill, -hz * 0.85F}, {hx, lintel, hz * 0.7F}, bus_glass);
    add_box(m, {-skin * 0.92F, h * 0.38F, hz - inset}, {skin * 0.92F, h * 0.88F, hz}, bus_glass);
    add_box(m, {-skin * 0.85F, sill, -hz}, {skin * 0.85F, lintel, -hz + inset}, bus_glass);
    // Bumpers, and the lights: white ahead, red behind.
    add_box(m, {-skin, floor, hz - inset}, {skin, floor + h * 0.1F, hz}, bumper);
    add_box(m, {-skin, floor, -hz}, {skin, floor + h * 0.1F, -hz + inset}, bumper);
    // The lights shine by themselves, so they show at night.
    Mesh& lamps = mesh_of(set, Surface::glow);
    const glm::vec4 head{1.0F, 0.97F, 0.85F, 1.0F};
    const glm::vec4 tail{0.85F, 0.08F, 0.06F, 1.0F};
    for (const float side : {-1.0F, 1.0F}) {
        const float x0 = side * skin * 0.62F;
        const float x1 = side * skin * 0.88F;
        add_box(lamps, {x0, floor + h * 0.12F, hz - inset}, {x1, floor + h * 0.2F, hz}, head);
        add_box(lamps, {x0, floor + h * 0.12F, -hz}, {x1, floor + h * 0.2F, -hz + inset}, tail);
    }
    // Wheels inside the body's width, a front and a back axle.
    const float track = hx - 0.18F;
    for (const float z : {hz * 0.62F, -hz * 0.55F}) {
        for (const float side : {-1.0F, 1.0F}) {
            add_wheel(m, {side * track, wheel, z}, wheel, 0.34F);
        }
    }
    return set;
}

}  // namespace engine::render::meshes
