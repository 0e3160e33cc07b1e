/*
 * Turns the bus and the figures around it into balls, then places the camera far enough back for
 * one enclosing ball to fill its view. The list of balls is built afresh in each late update, the
 * bus first and then whatever gather finds below the figures' roots. Their mean centre and the
 * enclosing radius give the distance, and the bus's rotation gives the side to look from.
 */
#include "game/level/stop_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/components/rendering.h"
#include "engine/core/scene_object.h"
#include "engine/render/look.h"

namespace game {

namespace {

// A thing to frame: the middle of its Look and the radius of a ball that holds it.
struct Framed {
    engine::Vec3 centre;
    float radius;
};

// The position is taken as the foot of the object, so the centre lies half the scaled height along
// its own up. The radius is half the box's diagonal: a scaled size of 2 by 2 by 1 has a diagonal
// of 3 and gives 1.5.
Framed framed(const engine::SceneObject& object, const engine::Look& look) {
    const engine::Vec3 size = look.size * object.lossy_scale();
    return {object.position() + object.up() * (size.y * 0.5F), 0.5F * glm::length(size)};
}

// An inactive object ends the walk for its whole branch, while one whose Look is absent or
// disabled is passed over and its children are still visited.
void gather(const engine::SceneObject& object, const engine::Vec3& near, float reach, std::vector<Framed>& out) {
    if (!object.active_in_hierarchy()) {
        return;
    }
    if (const auto* look = object.get_component<engine::Look>(); look != nullptr && look->enabled()) {
        // Reach is measured to the figure's centre, so a ball that merely overlaps the limit is
        // left out.
        if (const Framed f = framed(object, *look); glm::distance(f.centre, near) <= reach) {
            out.push_back(f);
        }
    }
    for (const engine::SceneObject* child : object.children()) {
        gather(*child, near, reach, out);
    }
}

}  // namespace

void StopCamera::describe(engine::TypeBuilder<StopCamera>& t) {
    using S = StopCamera;
    t.field("target", &S::target)
        .about("the bus it frames")
        .field("figures", &S::figures)
        .about("the passengers of the stops: each shown one with a Look, or below one, near the bus is framed too")
        .field("view_from", &S::view_from)
        .about("the direction it looks from, in the bus's own frame (x to the door's side, y up, z ahead)")
        .field("reach", &S::reach)
        .about("how far from the bus a figure may stand and still be framed", "m")
        .field("margin", &S::margin)
        .about("the room left around what it frames, as a factor of the least distance");
}

void StopCamera::late_update() {
    const engine::SceneObject* bus = target.get();
    if (bus == nullptr) {
        return;
    }
    std::vector<Framed> shown;
    const engine::Vec3 at = bus->position();
    if (const auto* look = bus->get_component<engine::Look>()) {
        shown.push_back(framed(*bus, *look));
    } else {
        // A bus without a Look still adds a ball of radius 1, which keeps the list from being
        // empty; the division by its size below relies on that.
        shown.push_back({at, 1.0F});
    }
    for (const engine::ObjectRef& ref : figures) {
        if (const engine::SceneObject* root = ref.get()) {
            gather(*root, at, reach, shown);
        }
    }
    engine::Vec3 centre{0.0F};
    for (const Framed& f : shown) {
        centre += f.centre;
    }
    centre /= static_cast<float>(shown.size());
    float radius = 0.0F;
    // The enclosing ball must reach the far side of every ball: one of radius 1 whose centre is 3
    // away asks for 4.
    for (const Framed& f : shown) {
        radius = std::max(radius, glm::distance(f.centre, centre) + f.radius);
    }
    // The vertical angle is the narrower one on a landscape screen: a ball that fits it fits.
    const auto* camera = object().get_component<engine::Camera>();
    // The clamp keeps the half angle between 5 and 85 degrees, so the sine divided by below stays
    // well above zero.
    const float half_angle = glm::radians(std::clamp(camera != nullptr ? camera->field_of_view : 60.0F, 10.0F, 170.0F)) * 0.5F;
    // The sine, not the tangent, makes the view's edges touch the ball instead of cutting it.
    // Radius 4, margin 1.15 and 60 degrees give 4.6 / 0.5 = 9.2. A margin below 1 counts as 1.
    const float distance = radius * std::max(margin, 1.0F) / std::sin(half_angle);
    // A direction of almost no length cannot be normalized, so the camera then stands straight
    // behind the bus.
    const engine::Vec3 from = glm::length(view_from) > 1e-6F ? glm::normalize(view_from) : engine::Vec3{0.0F, 0.0F, -1.0F};
    engine::SceneObject& self = object();
    // The position comes before look_at, because the turn depends on where the camera stands.
    self.set_position(centre + bus->rotation() * from * distance);
    self.look_at(centre);
}

}  // namespace game
