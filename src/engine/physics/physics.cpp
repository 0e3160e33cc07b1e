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
        enlist(collider);  // the newest registration, so last in its list as in colliders_
    }
}

void Physics::remove(Collider& collider) {
    std::erase(colliders_, &collider);
    auto is_it = [&collider](const Member& m) { return m.collider == &collider; };
    std::erase_if(volumes_, is_it);
    std::erase_if(bodies_, is_it);
}

void Physics::enlist(Collider& collider) {
    Rigidbody* rigidbody = collider.attached_rigidbody();
    Member m{&collider, shape_kind(collider), rigidbody, {}, collider.is_trigger, {}};
    if (m.kind == ShapeKind::none) {
        return;
    }
    if (rigidbody != nullptr) {
        m.rigidbody_alive = rigidbody->handle<Component>();
    }
    if (m.trigger || m.rigidbody == nullptr) {
        volumes_.push_back(m);
    } else {
        bodies_.push_back(m);
    }
}

void Physics::sort_roles() {
    roles_stale_ = false;
    volumes_.clear();
    bodies_.clear();
    for (Collider* c : colliders_) {
        enlist(*c);
    }
}

bool Physics::roles_stale() const {
    // is_trigger is a plain field anyone may set; a changed one moves its collider between lists.
    // A rigid body destroyed before it woke goes without a word, so each member's is asked too.
    auto changed = [](const Member& m) {
        return m.collider->is_trigger != m.trigger || (m.rigidbody != nullptr && !m.rigidbody_alive.alive());
    };
    return roles_stale_ || std::any_of(volumes_.begin(), volumes_.end(), changed) ||
           std::any_of(bodies_.begin(), bodies_.end(), changed);
}

Physics::Pair* Physics::find_pair(std::vector<Pair>& pairs, const Collider& volume, const Collider& body) {
    for (auto& p : pairs) {
        // The handles settle it: a pair whose side was destroyed never matches a newcomer that
        // happens to live at the same address.
        if (p.volume_at == &volume && p.body_at == &body && p.volume.get() == &volume && p.body.get() == &body) {
            return &p;
        }
    }
    return nullptr;
}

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
    if (roles_stale()) {
        sort_roles();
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
    auto meet = [&events](std::vector<Pair>& pairs, Collider& volume, Collider& body, bool collision) {
        if (Pair* p = find_pair(pairs, volume, body)) {
            p->seen = true;
            if (!collision) {
                events.push_back({TriggerPhase::stay, false, p->volume, p->body});
            }
            return;
        }
        pairs.push_back({volume.handle<Component>(), body.handle<Component>(), &volume, &body, true});
        events.push_back({TriggerPhase::enter, collision, pairs.back().volume, pairs.back().body});
    };

    if (!bodies_.empty()) {
        for (Member& b : bodies_) {
            b.shape = world_shape(*b.collider, b.kind);
        }
        for (Member& v : volumes_) {
            v.shape = world_shape(*v.collider, v.kind);
            for (const Member& b : bodies_) {
                // A shape never meets what moves with its own rigid body. A solid volume has none,
                // so it meets every body: static scenery touched by something that moves.
                if (v.rigidbody == b.rigidbody || !bounds_meet(v.shape.bounds, b.shape.bounds) ||
                    !shapes_overlap(v.shape, b.shape)) {
                    continue;
                }
                // Touching scenery is counted once a touch; body-body contacts not at all.
                meet(v.trigger ? triggers_ : contacts_, *v.collider, *b.collider, !v.trigger);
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
