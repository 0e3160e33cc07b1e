// What stands beside the road: buildings (their windows are the building surface's pattern), palms
// and street lamps.

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/meshes/look_meshes.h"
#include "engine/render/meshes/shapes.h"

namespace engine::render::meshes {

// The box is centred on the origin in x and z and stands on y = 0. Walls, slab and plant room are
// stacked by fractions of size.y, so the top ends at size.y whichever parts are made.
MeshSet building_mesh(const Vec3& size, const Color& color) {
    MeshSet set;
    Mesh& walls = mesh_of(set, Surface::building);
    const float hx = size.x * 0.5F;
    const float hz = size.z * 0.5F;
    const glm::vec4 c = rgba(color);
    add_box(walls, {-hx, 0.0F, -hz}, {hx, size.y * 0.97F, hz}, c);
    // A parapet round the roof's edge, and a plant room on a tall one.
    Mesh& roof = mesh_of(set, Surface::solid);
    const glm::vec4 darker = glm::mix(c, glm::vec4{0.0F, 0.0F, 0.0F, 1.0F}, 0.25F);
    // The slab starts where the walls end. At height 20 it runs from 19.4 to 20; at height 40 it
    // stops at 39.4 and the plant room fills the rest to 40.
    add_box(roof, {-hx, size.y * 0.97F, -hz}, {hx, size.y * (size.y > 30.0F ? 0.985F : 1.0F), hz}, darker);
    if (size.y > 30.0F) {
        add_box(roof, {-hx * 0.4F, size.y * 0.985F, -hz * 0.4F}, {hx * 0.4F, size.y, hz * 0.4F}, darker);
    }
    return set;
}

MeshSet palm_mesh(const Vec3& size, const Color& color) {
    MeshSet set;
    Mesh& m = mesh_of(set, Surface::solid);
    const float h = size.y;
    const float reach = std::min(size.x, size.z) * 0.5F;
    // The caps hold the trunk slim on a wide palm: a reach of 2 gives a foot radius of 0.22, not
    // 0.4, while a reach of 0.5 gives 0.1.
    add_frustum(m, {0.0F, 0.0F, 0.0F}, std::min(0.22F, reach * 0.2F), std::min(0.14F, reach * 0.12F), h * 0.9F, 6,
                {0.5F, 0.38F, 0.24F, 1.0F});
    // Fronds: thin leaves reaching out and drooping from the crown.
    const glm::vec4 leaf = rgba(color);
    const int fronds = 6;
    const float length = reach * 0.95F;
    for (int i = 0; i < fronds; ++i) {
        Mesh frond;
        add_box(frond, {0.0F, -0.04F, -0.22F}, {length, 0.04F, 0.22F}, leaf);
        const float turn = 360.0F * static_cast<float>(i) / fronds;
        glm::mat4 place = glm::translate(glm::mat4(1.0F), {0.0F, h * 0.9F, 0.0F});
        place = glm::rotate(place, glm::radians(turn), {0.0F, 1.0F, 0.0F});
        // Being multiplied in last, the droop acts on the frond first, while it still lies along
        // +x, and the turn then swings it round the trunk. Reversed, all six would tilt about one
        // fixed axis. A frond of 1.9 ends about 0.65 below the crown.
        place = glm::rotate(place, glm::radians(-20.0F), {0.0F, 0.0F, 1.0F});
        m.append(frond, place);
    }
    return set;
}

MeshSet lamp_mesh(float height) {
    MeshSet set;
    Mesh& pole = mesh_of(set, Surface::solid);
    const glm::vec4 grey{0.45F, 0.47F, 0.5F, 1.0F};
    add_box(pole, {-0.08F, 0.0F, -0.08F}, {0.08F, height, 0.08F}, grey);
    add_box(pole, {-0.06F, height - 0.12F, 0.0F}, {0.06F, height, 1.4F}, grey);
    Mesh& head = mesh_of(set, Surface::glow);
    // The head hangs under the arm's end and overlaps it by 0.02 in height, so no gap shows
    // between them.
    add_box(head, {-0.2F, height - 0.25F, 1.0F}, {0.2F, height - 0.1F, 1.6F}, {1.0F, 0.93F, 0.7F, 1.0F});
    return set;
}

}  // namespace engine::render::meshes
