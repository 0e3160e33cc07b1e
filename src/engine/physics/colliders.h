#pragma once
// Collision shapes and the rigid body. Shapes take part in the physics step while they are enabled
// on an active object; a trigger volume only reports overlaps, a solid one reports collisions.

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    bool is_trigger = false;
    Vec3 center{0.0F};

    // The rigid body this shape moves with: on its own object or the nearest ancestor.
    [[nodiscard]] Rigidbody* attached_rigidbody() const;
    [[nodiscard]] bool overlaps(const Collider& other) const;
    [[nodiscard]] Vec3 world_center() const;

protected:
    Collider() = default;
    Collider(const Collider&) = default;
    void on_enable() override;
    void on_disable() override;
    template <class T>
    static void describe_shape(TypeBuilder<T>& t) {
        t.field("is_trigger", &Collider::is_trigger)
            .about("reports overlaps as trigger events instead of colliding")
            .field("center", &Collider::center)
            .about("the shape's centre relative to its object", "m");
    }
};

class BoxCollider : public Collider {
public:
    static constexpr const char* type_name = "BoxCollider";
    static void describe(TypeBuilder<BoxCollider>& t) {
        describe_shape(t);
        t.field("size", &BoxCollider::size).about("the box's extent along each axis", "m");
    }
    Vec3 size{1.0F};
};

// The box's four bottom corners in the world, in order around it: its outline seen from above,
// as the level map and the window draw it.
[[nodiscard]] std::array<Vec3, 4> footprint(const BoxCollider& box);

class SphereCollider : public Collider {
public:
    static constexpr const char* type_name = "SphereCollider";
    static void describe(TypeBuilder<SphereCollider>& t) {
        describe_shape(t);
        t.field("radius", &SphereCollider::radius).about("the sphere's radius", "m");
    }
    float radius = 0.5F;
};

class Rigidbody : public Component {
public:
    static constexpr const char* type_name = "Rigidbody";
    static void describe(TypeBuilder<Rigidbody>& t) {
        t.field("mass", &Rigidbody::mass)
            .about("how heavy it is", "kg")
            .field("drag", &Rigidbody::drag)
            .about("how quickly its motion dies away; 0 none")
            .field("angular_drag", &Rigidbody::angular_drag)
            .about("how quickly its turning dies away")
            .field("kinematic", &Rigidbody::kinematic)
            .about("moved only by code, never by forces")
            .field("interpolated", &Rigidbody::interpolated)
            .about("drawn between physics steps")
            .field("use_gravity", &Rigidbody::use_gravity)
            .about("gravity pulls it down")
            .state("velocity", &Rigidbody::velocity);
    }
    float mass = 1.0F;
    float drag = 0.0F;
    float angular_drag = 0.05F;
    bool kinematic = false;
    bool interpolated = false;
    bool use_gravity = true;
    Vec3 velocity{0.0F};

protected:
    // Which rigid body each collider moves with is kept by the physics step; it hears of a
    // rigid body that comes or goes.
    void awake() override;
    void on_destroy() override;
};

}  // namespace engine
