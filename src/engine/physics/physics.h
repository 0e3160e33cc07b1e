#pragma once
// Overlap tests between colliders, once a frame from the positions of that moment. Moving (or
// teleporting) into a trigger volume sends enter at the next step, staying sends stay each step,
// leaving sends exit. A pair whose volume or body is deactivated or destroyed simply ends: no exit
// is sent. Only colliders whose object or an ancestor carries a rigid body take part as bodies.
//
// Which colliders are bodies and which are volumes is kept in two lists as colliders come and go,
// not worked out again every step: each step places every shape in the world once and tests only
// the pairs whose bounds meet. Events keep the order a test of every volume (in registration
// order) against every body (likewise) would give them.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/world_shape.h"

namespace engine {

class Collider;
class Component;
class Rigidbody;

enum class TriggerPhase { enter, stay, exit };

class Physics {
public:
    Physics() = default;

    void add(Collider& collider);
    void remove(Collider& collider);
    [[nodiscard]] const std::vector<Collider*>& colliders() const { return colliders_; }
    // Which rigid body a collider moves with may have changed: one came or went, or an object
    // changed parent. The lists are sorted again at the next step.
    void attachments_changed() { roles_stale_ = true; }

    void step();

    // Hands a trigger event to the components of both objects, as a physics step would.
    static void send_trigger(TriggerPhase phase, Collider& volume, Collider& body);
    static void send_collision(Collider& a, Collider& b);

private:
    struct Pair {
        Handle<Component> volume;
        Handle<Component> body;
        const Collider* volume_at = nullptr;  // where the handles pointed, for a quick look-up
        const Collider* body_at = nullptr;
        bool seen = false;
    };
    // A collider that takes part in overlaps, with what decides its role as it was last sorted.
    struct Member {
        Collider* collider = nullptr;
        ShapeKind kind = ShapeKind::none;
        const Rigidbody* rigidbody = nullptr;  // the one it moves with, if any
        Handle<Component> rigidbody_alive;     // says when that one is gone, woken or not
        bool trigger = false;
        WorldShape shape;  // placed in the world afresh each step
    };

    void enlist(Collider& collider);
    void sort_roles();
    [[nodiscard]] bool roles_stale() const;
    static Pair* find_pair(std::vector<Pair>& pairs, const Collider& volume, const Collider& body);

    std::vector<Collider*> colliders_;  // enabled colliders on active objects, registration order
    std::vector<Member> volumes_;       // triggers and solid shapes without a rigid body
    std::vector<Member> bodies_;        // solid shapes that move with a rigid body
    bool roles_stale_ = false;
    std::vector<Pair> triggers_;        // volume-body pairs overlapping at the last step
    std::vector<Pair> contacts_;        // solid pairs touching at the last step
};

}  // namespace engine
