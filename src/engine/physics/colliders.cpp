/*
 * Ties colliders and rigid bodies to the world's physics: enabling registers a collider and
 * disabling removes it, while a rigid body's coming or going only marks the sorted roles stale
 * until the next step.
 */
#include "engine/physics/colliders.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_shape.h"

namespace engine {

Rigidbody* Collider::attached_rigidbody() const {
    // The walk starts at the collider's own object, so the nearest rigid body wins.
    for (const SceneObject* o = &object(); o != nullptr; o = o->parent()) {
        if (auto* body = o->get_component<Rigidbody>()) {
            return body;
        }
    }
    return nullptr;
}

Vec3 Collider::world_center() const { return object().transform_point(center); }

bool Collider::overlaps(const Collider& other) const {
    return shapes_overlap(world_shape(*this, shape_kind(*this)), world_shape(other, shape_kind(other)));
}

void Collider::on_enable() { world().physics().add(*this); }

void Collider::on_disable() { world().physics().remove(*this); }

void Rigidbody::awake() { world().physics().attachments_changed(); }

void Rigidbody::on_destroy() { world().physics().attachments_changed(); }

std::array<Vec3, 4> footprint(const BoxCollider& box) {
    const SceneObject& o = box.object();
    // A negative scale would otherwise swap the corners around.
    const Vec3 half = glm::abs(box.size * o.lossy_scale()) * 0.5F;
    const Quat r = o.rotation();
    const Vec3 c = o.transform_point(box.center);
    const Vec3 ax = r * Vec3{half.x, 0.0F, 0.0F};
    const Vec3 az = r * Vec3{0.0F, 0.0F, half.z};
    // With no rotation, unit scale and size (2, 1, 4), the x-z offsets run (-1, -2), (1, -2), (1,
    // 2), (-1, 2).
    return {c - ax - az, c + ax - az, c + ax + az, c - ax + az};
}

}  // namespace engine
