#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"

namespace engine {

namespace {

// Every live component of the object hears the event, enabled or not, so that a disabled
// behaviour can switch itself on in response.
template <class Fn>
void tell(SceneObject& object, Fn&& fn) {
    auto components = object.components();
    for (const auto& c : components) {
        if (c->awoken() && !c->is_destroyed() && object.active_in_hierarchy()) {
            fn(*c);
        }
    }
}

// The objects that hear about a collider: its own, and its rigid body's when that is an ancestor.
template <class Fn>
void tell_side(Collider& collider, Fn&& fn) {
    SceneObject& own = collider.object();
    tell(own, fn);
    if (Rigidbody* body = collider.attached_rigidbody(); body != nullptr && &body->object() != &own) {
        tell(body->object(), fn);
    }
}

}  // namespace

void Physics::add(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) {
        colliders_.push_back(&collider);
    }
}

void Physics::remove(Collider& collider) { std::erase(colliders_, &collider); }

void Physics::send_trigger(TriggerPhase phase, Collider& volume, Collider& body) {
    auto handle_volume = volume.handle<Component>();
    auto handle_body = body.handle<Component>();
    auto call = [phase](Component& c, Collider& other) {
        switch (phase) {
            case TriggerPhase::enter: c.on_trigger_enter(other); break;
            case TriggerPhase::stay: c.on_trigger_stay(other); break;
            case TriggerPhase::exit: c.on_trigger_exit(other); break;
        }
    };
    tell_side(volume, [&](Component& c) {
        if (auto* other = static_cast<Collider*>(handle_body.get())) {
            call(c, *other);
        }
    });
    if (handle_volume.alive() && handle_body.alive()) {
        tell_side(body, [&](Component& c) {
            if (auto* other = static_cast<Collider*>(handle_volume.get())) {
                call(c, *other);
            }
        });
    }
}

void Physics::send_collision(Collider& a, Collider& b) {
    auto handle_a = a.handle<Component>();
    auto handle_b = b.handle<Component>();
    tell_side(a, [&](Component& c) {
        if (auto* other = static_cast<Collider*>(handle_b.get())) {
            c.on_collision_enter(*other);
        }
    });
    if (handle_a.alive() && handle_b.alive()) {
        tell_side(b, [&](Component& c) {
            if (auto* other = static_cast<Collider*>(handle_a.get())) {
                c.on_collision_enter(*other);
            }
        });
    }
}

void Physics::step() {
    if (colliders_.empty() && triggers_.empty() && contacts_.empty()) {
        return;
    }
    struct Event {
        TriggerPhase phase;
        bool collision;
        Handle<Component> a;
        Handle<Component> b;
    };
    std::vector<Event> events;
    for (auto& p : triggers_) {
        p.seen = false;
    }
    for (auto& p : contacts_) {
        p.seen = false;
    }
    auto find_pair = [](std::vector<Pair>& pairs, const Component* a, const Component* b) -> Pair* {
        for (auto& p : pairs) {
            if (p.volume.get() == a && p.body.get() == b) {
                return &p;
            }
        }
        return nullptr;
    };

    std::vector<Collider*> bodies;
    for (Collider* c : colliders_) {
        if (c->attached_rigidbody() != nullptr) {
            bodies.push_back(c);
        }
    }
    for (Collider* volume : colliders_) {
        for (Collider* body : bodies) {
            if (body == volume || body->attached_rigidbody() == volume->attached_rigidbody()) {
                continue;
            }
            if (volume->is_trigger && !body->is_trigger) {
                if (!volume->overlaps(*body)) {
                    continue;
                }
                if (Pair* p = find_pair(triggers_, volume, body)) {
                    p->seen = true;
                    events.push_back({TriggerPhase::stay, false, p->volume, p->body});
                } else {
                    triggers_.push_back({volume->handle<Component>(), body->handle<Component>(), true});
                    events.push_back({TriggerPhase::enter, false, triggers_.back().volume, triggers_.back().body});
                }
            } else if (!volume->is_trigger && !body->is_trigger && volume->attached_rigidbody() == nullptr) {
                // A solid body touching static scenery; body-body contacts are counted once.
                if (!volume->overlaps(*body)) {
                    continue;
                }
                if (Pair* p = find_pair(contacts_, volume, body)) {
                    p->seen = true;
                } else {
                    contacts_.push_back({volume->handle<Component>(), body->handle<Component>(), true});
                    events.push_back({TriggerPhase::enter, true, contacts_.back().volume, contacts_.back().body});
                }
            }
        }
    }
    // Pairs that no longer overlap: an exit, unless a side went inactive or away, which just ends it.
    auto ends = [](const Pair& p) {
        const Component* v = p.volume.get();
        const Component* b = p.body.get();
        return v == nullptr || b == nullptr || !v->active_and_enabled() || !b->active_and_enabled();
    };
    for (const auto& p : triggers_) {
        if (!p.seen && !ends(p)) {
            events.push_back({TriggerPhase::exit, false, p.volume, p.body});
        }
    }
    std::erase_if(triggers_, [](const Pair& p) { return !p.seen; });
    std::erase_if(contacts_, [](const Pair& p) { return !p.seen; });

    for (const auto& e : events) {
        auto* a = static_cast<Collider*>(e.a.get());
        auto* b = static_cast<Collider*>(e.b.get());
        if (a == nullptr || b == nullptr) {
            continue;
        }
        if (e.collision) {
            send_collision(*a, *b);
        } else {
            send_trigger(e.phase, *a, *b);
        }
    }
}

}  // namespace engine
