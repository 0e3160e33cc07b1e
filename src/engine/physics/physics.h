#pragma once
// Overlap tests between colliders, once a frame from the positions of that moment. Moving (or
// teleporting) into a trigger volume sends enter at the next step, staying sends stay each step,
// leaving sends exit. A pair whose volume or body is deactivated or destroyed simply ends: no exit
// is sent. Only colliders whose object or an ancestor carries a rigid body take part as bodies.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Collider;
class Component;
class World;

enum class TriggerPhase { enter, stay, exit };

class Physics {
public:
    explicit Physics(World& world) : world_(world) {}

    void add(Collider& collider);
    void remove(Collider& collider);
    [[nodiscard]] const std::vector<Collider*>& colliders() const { return colliders_; }

    void step();

    // Hands a trigger event to the components of both objects, as a physics step would.
    static void send_trigger(TriggerPhase phase, Collider& volume, Collider& body);
    static void send_collision(Collider& a, Collider& b);

private:
    struct Pair {
        Handle<Component> volume;
        Handle<Component> body;
        bool seen = false;
    };
    [[maybe_unused]] World& world_;
    std::vector<Collider*> colliders_;  // enabled colliders on active objects, registration order
    std::vector<Pair> triggers_;        // volume-body pairs overlapping at the last step
    std::vector<Pair> contacts_;        // solid pairs touching at the last step
};

}  // namespace engine
