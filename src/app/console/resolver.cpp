/*
 * Turns a parsed Target into a Place: a scene object, a component, a value that may carry a
 * setter, or something gone. resolve() finds the starting place from the target's head, then
 * Walker::advance takes the steps one after another, replacing the place and moving the shared
 * index `i` until the steps are used up. There are two ways to come up empty: a name that cannot
 * be right sets Lookup::error and stops the walk, while an object or component that is simply not
 * there now yields a gone place with a reason and no error. References are followed as soon as
 * they are reached, so a later step applies to what they point to.
 */
#include "app/console/resolver.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/console/ads_state.h"
#include "app/console/consent_state.h"
#include "engine/components/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace app::console {

namespace {

using engine::FieldType;
using engine::Value;
using engine::ValueKind;

// A single value of this kind, not a list; follow() and value_step() both depend on that flag.
FieldType plain(ValueKind kind) { return FieldType{kind, false, {}}; }

// Builds an ordinary result, not an error: the walk succeeds and the reason is kept for display by
// Place::describe().
Place gone(std::string where, std::string reason) {
    Place p;
    p.kind = Place::Kind::gone;
    p.where = std::move(where);
    p.reason = std::move(reason);
    return p;
}

// Stores a plain pointer, so the place is good only while the object lives. The same holds for
// component_place() below.
Place object_place(engine::SceneObject& object, std::string where) {
    Place p;
    p.kind = Place::Kind::object;
    p.object = &object;
    p.where = std::move(where);
    return p;
}

Place component_place(engine::Component& component, std::string where) {
    Place p;
    p.kind = Place::Kind::component;
    p.component = &component;
    p.where = std::move(where);
    return p;
}

// Without `set` the place is read-only; value_step() tests for a setter before it offers one for a
// list entry.
Place value_place(Value value, FieldType type, std::string where, std::function<bool(const Value&)> set = {}) {
    Place p;
    p.kind = Place::Kind::value;
    p.value = std::move(value);
    p.type = std::move(type);
    p.where = std::move(where);
    p.set = std::move(set);
    return p;
}

// A reference or list entry that holds nothing (or an object or component since destroyed).
Place empty_slot(std::string where) {
    // `where` is needed twice, as the place's own text and inside the reason, so it is copied here
    // and not moved.
    Place p = gone(where, fmt::format("nothing at {}", where));
    p.empty_slot = true;
    return p;
}

// A reference is followed at once: what it names is what the walk stands on.
Place follow(Place p) {
    // Lists are returned as they are; their entries are followed one by one when value_step()
    // picks them.
    if (p.kind != Place::Kind::value || p.type.list) {
        return p;
    }
    if (const auto* o = p.value.as<engine::ObjectRef>()) {
        // The handle can outlive its target. A null get() is treated like a reference that was
        // never set, and both become an empty slot.
        engine::SceneObject* target = o->get();
        return target != nullptr ? object_place(*target, p.where) : empty_slot(p.where);
    }
    if (const auto* c = p.value.as<engine::ComponentRef>()) {
        engine::Component* target = c->get();
        return target != nullptr ? component_place(*target, p.where) : empty_slot(p.where);
    }
    // An empty value does not tell what it was meant to hold, so the declared type decides: an
    // empty reference becomes an empty slot, while another empty value, such as an absent sky,
    // stays a value.
    if (p.value.empty() && (p.type.kind == ValueKind::object || p.type.kind == ValueKind::component)) {
        return empty_slot(p.where);
    }
    return p;
}

// Reads the field at once and wraps its setter, if it has one. `owner` is null for a static. The
// wrapper keeps `field` by reference, so the type's field table must outlive the place. For a
// reference field, follow() builds a new Place for the target, and the setter is not carried over.
Place field_place(engine::Component* owner, const engine::FieldInfo& field, std::string where) {
    std::function<bool(const Value&)> set;
    if (field.set) {
        set = [owner, &field](const Value& v) { return field.set(owner, v); };
    }
    return follow(value_place(field.get(owner), field.type, std::move(where), std::move(set)));
}

// Makes a setter that accepts only a value already holding Get: any other type returns false and
// changes nothing, with no conversion. Get is named by the caller and Put is deduced from the
// lambda.
template <class Get, class Put>
std::function<bool(const Value&)> setter_of(Put put) {
    return [put](const Value& v) {
        const auto* typed = v.as<Get>();
        if (typed == nullptr) {
            return false;
        }
        put(*typed);
        return true;
    };
}

class Walker {
public:
    // `error` is the string inside the Lookup that resolve() returns, so a message set here
    // reaches the caller directly.
    Walker(engine::World& world, std::string& error) : world_(world), error_(error) {}

    // Takes steps[i] (and the index after `.child`); false, with the error set, when it names
    // nothing that exists.
    bool advance(Place& here, const std::vector<Step>& steps, std::size_t& i) {
        const Step& step = steps[i];
        switch (here.kind) {
            case Place::Kind::gone:  // whatever lay beyond is gone too, but it is no empty slot itself
                // Example: if the field `target` holds nothing, `Door.target` is an empty slot,
                // but `Door.target.name` is only gone. The reason from the first miss is kept, and
                // moving `i` to the end finishes the walk.
                here.empty_slot = false;
                i = steps.size();
                return true;
            case Place::Kind::object: return object_step(here, *here.object, steps, i, {});
            case Place::Kind::component: {
                engine::Component& c = *here.component;
                if (!step.is_index()) {
                    // The component's own fields come first, so a field that shares a name with an
                    // object property such as `tag` is reached through the component. Anything
                    // else, indexes included, falls through to the object that holds the
                    // component.
                    if (const engine::FieldInfo* f = c.type().find_field(step.name)) {
                        here = field_place(&c, *f, here.where + "." + step.name);
                        ++i;
                        return true;
                    }
                }
                return object_step(here, c.object(), steps, i, fmt::format("a {} on ", c.type().name));
            }
            case Place::Kind::value: return value_step(here, step, i);
        }
        return false;
    }

    // Handles the `Engine` head, which has no object or component behind it. The first step must
    // be a name and is consumed here by setting `i` to 1; later steps go through advance() as
    // usual. Places without a setter are read-only, which here is all but time_scale.
    bool engine_state(Place& here, const Target& target, std::size_t& i) {
        if (target.steps.empty() || target.steps.front().is_index()) {
            return fail(fmt::format("Engine needs a name: {}", engine_names()));
        }
        const std::string& name = target.steps.front().name;
        const std::string where = "Engine." + name;
        engine::World& w = world_;
        engine::EngineState& state = w.state();
        i = 1;
        if (name == "scene") {
            here = value_place(Value(static_cast<std::int32_t>(w.active_scene())), plain(ValueKind::integer), where);
        } else if (name == "time_scale") {
            // The clock steps game time by the scale every frame: a negative or endless one would
            // run time backwards or lose it.
            here = value_place(Value(w.time_scale()), plain(ValueKind::number), where, [&w](const Value& v) {
                const auto* scale = v.as<float>();
                if (scale == nullptr || !std::isfinite(*scale) || *scale < 0.0F) {
                    return false;
                }
                w.set_time_scale(*scale);
                return true;
            });
            // Repeats the wording of the time_scale entry in engine_state_names(); change both
            // together.
            here.holds = "float, 0 or more";
        } else if (name == "listener_volume") {
            here = value_place(Value(state.listener_volume), plain(ValueKind::number), where);
        } else if (name == "quality_level") {
            here = value_place(Value(static_cast<std::int32_t>(state.quality_level)), plain(ValueKind::integer), where);
        } else if (name == "sleep_timeout") {
            here = value_place(Value(static_cast<std::int32_t>(state.sleep_timeout)), plain(ValueKind::integer), where);
        } else if (name == "sky") {
            // With no sky set, the value is empty but still typed as text, so it reads as a value
            // and not as an empty slot.
            here = value_place(state.sky ? Value(state.sky->name) : Value{}, plain(ValueKind::text), where);
        } else if (name == "frame") {
            here = value_place(Value(static_cast<std::int32_t>(w.clock().frame())), plain(ValueKind::integer), where);
        } else if (name == "input_mode") {
            here = value_place(Value(state.input_mode), plain(ValueKind::text), where);
        } else {
            return fail(fmt::format("no \"{}\" in Engine ({})", name, engine_names()));
        }
        return true;
    }

private:
    static std::string engine_names() {
        std::vector<std::string_view> names;
        for (const EngineName& e : engine_state_names()) {
            names.push_back(e.name);
        }
        return fmt::format("{}", fmt::join(names, ", "));
    }

    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // On an object: its own names, then its components' fields in component order, then its
    // animators' parameters. `via` says which component the walk came from, for messages.
    bool object_step(Place& here, engine::SceneObject& o, const std::vector<Step>& steps, std::size_t& i,
                     const std::string& via) {
        const Step& step = steps[i];
        // Names the object's path in messages only when the walk arrived some other way. For a
        // Door component on /Hall it gives "Door (a Door on /Hall)"; for the target /Hall it is
        // just "/Hall".
        const std::string where_text =
            here.where == o.path() ? here.where : fmt::format("{} ({}{})", here.where, via, o.path());
        if (step.is_index()) {
            return fail(fmt::format("{} is a scene object, not a list", where_text));
        }
        const std::string& name = step.name;
        const std::string where = here.where + "." + name;
        engine::SceneObject* obj = &o;
        // The step counts as taken from here on. The `child` branch therefore looks at steps[i]
        // for its index, and a failure below ends the walk, so `i` no longer matters.
        ++i;
        // These built-in names win over component fields and animator parameters of the same name.
        // `active` is the object's own flag and can be written; `visible` also depends on its
        // parents and is read-only, so an active object under an inactive parent has active true
        // and visible false.
        if (name == "active") {
            here = value_place(Value(o.active_self()), plain(ValueKind::boolean), where,
                               setter_of<bool>([obj](bool v) { obj->set_active(v); }));
        } else if (name == "visible") {
            here = value_place(Value(o.active_in_hierarchy()), plain(ValueKind::boolean), where);
        } else if (name == "name") {
            here = value_place(Value(o.name()), plain(ValueKind::text), where,
                               setter_of<std::string>([obj](const std::string& v) { obj->set_name(v); }));
        } else if (name == "tag") {
            here = value_place(Value(o.tag()), plain(ValueKind::text), where,
                               setter_of<std::string>([obj](const std::string& v) { obj->set_tag(v); }));
        } else if (name == "position") {
            here = value_place(Value(o.position()), plain(ValueKind::vector), where,
                               setter_of<engine::Vec3>([obj](const engine::Vec3& v) { obj->set_position(v); }));
        } else if (name == "local_position") {
            here = value_place(Value(o.local_position()), plain(ValueKind::vector), where,
                               setter_of<engine::Vec3>([obj](const engine::Vec3& v) { obj->set_local_position(v); }));
        } else if (name == "child" && i < steps.size() && steps[i].is_index()) {
            const auto index = static_cast<std::size_t>(steps[i].index);
            const std::string child_where = fmt::format("{}[{}]", where, index);
            ++i;
            engine::SceneObject* child = o.child(index);
            // A missing child is gone, not an error, unlike an index past the end of a list field
            // in value_step(). A script can thus ask about a child that does not exist at the
            // moment.
            here = child != nullptr ? object_place(*child, child_where)
                                    : gone(child_where, fmt::format("no child[{}] under {} ({} children)", index,
                                                                    o.path(), o.children().size()));
        } else if (name == "child") {
            // The order of the two calls sets the precedence: parameters are tried only when no
            // live component has such a field. Each fills `here` only when it returns true, so the
            // message can still use the old place.
            return fail(fmt::format("{}.child needs an index: .child[0]", where_text));
        } else if (!component_field(here, o, name, where) && !animator_parameter(here, o, name, where)) {
            return fail(fmt::format("no \"{}\" on {}", name, where_text));
        }
        return true;
    }

    // The first live component with the field wins, in component order. To reach the same field on
    // a later component, the target has to name that component's type.
    static bool component_field(Place& here, engine::SceneObject& o, const std::string& name,
                                const std::string& where) {
        for (const auto& c : o.components()) {
            if (c->is_destroyed()) {
                continue;
            }
            if (const engine::FieldInfo* f = c->type().find_field(name)) {
                here = field_place(c.get(), *f, where);
                return true;
            }
        }
        return false;
    }

    static bool animator_parameter(Place& here, engine::SceneObject& o, const std::string& name,
                                   const std::string& where) {
        // Parameters belong to the animator instance and are not in the type's field table, so
        // they need this separate search. They are read and written as booleans.
        for (const auto& c : o.components()) {
            auto* animator = dynamic_cast<engine::Animator*>(c.get());
            if (animator == nullptr || c->is_destroyed() || !animator->has_parameter(name)) {
                continue;
            }
            // The setter copies the name, because the reference leads into the target's steps, but
            // it keeps a plain pointer to the animator.
            here = value_place(Value(animator->get_bool(name)), plain(ValueKind::boolean), where,
                               setter_of<bool>([animator, name](bool v) { animator->set_bool(name, v); }));
            return true;
        }
        return false;
    }

    // Only lists have anything below them; a step on a plain value is an error that shows the
    // value. `items` points into here.value, so the new place is fully built from it before `here`
    // is replaced.
    bool value_step(Place& here, const Step& step, std::size_t& i) {
        const engine::ValueList* items = here.value.items();
        if (items == nullptr) {
            return fail(fmt::format("{} is {}, which has no {}", here.where, here.describe(),
                                    step.is_index() ? fmt::format("[{}]", step.index) : "." + step.name));
        }
        ++i;
        if (!step.is_index()) {
            if (step.name != "count") {
                return fail(fmt::format("{} is a list; it has [INDEX] and .count, not .{}", here.where, step.name));
            }
            here = value_place(Value(static_cast<std::int32_t>(items->size())), plain(ValueKind::integer),
                               here.where + ".count");
            return true;
        }
        const auto index = static_cast<std::size_t>(step.index);
        // An index equal to the size is already past the end: a list of 3 entries accepts 0 to 2.
        if (index >= items->size()) {
            return fail(
                fmt::format("{}[{}] is past the end of {} ({} entries)", here.where, index, here.where, items->size()));
        }
        FieldType element_type = here.type;
        // The flag must be cleared before follow() sees the type. With it still set, follow()
        // would take the entry for a list and leave an object or component reference unfollowed.
        element_type.list = false;
        std::function<bool(const Value&)> set;
        if (here.set) {
            // Writing one entry writes the whole list back through the field.
            set = [whole = *items, index, put = here.set](const Value& v) mutable {
                whole[index] = v;
                return put(Value::list(whole));
            };
        }
        here = follow(
            value_place((*items)[index], element_type, fmt::format("{}[{}]", here.where, index), std::move(set)));
        return true;
    }

    engine::World& world_;
    std::string& error_;
};

}  // namespace

// A component counts as the object that holds it, so callers can accept either. A value or
// something gone gives null.
engine::SceneObject* Place::scene_object() const {
    switch (kind) {
        case Kind::object: return object;
        case Kind::component: return &component->object();
        default: return nullptr;
    }
}

std::string Place::describe() const {
    switch (kind) {
        case Kind::object: return object->path();
        case Kind::component: return fmt::format("{}:{}", component->object().path(), component->type().name);
        case Kind::value: return engine::describe(value);
        case Kind::gone: return reason;
    }
    // The cases above all return; this line covers a `kind` outside the enumeration.
    return reason;
}

// The array is static because the returned span only points at it. The names must match the chain
// in Walker::engine_state(): one added here alone would be listed by the error message that
// rejects it. The `true` marks time_scale, the one entry given a setter there.
std::span<const EngineName> engine_state_names() {
    static constexpr std::array names{
        EngineName{"scene", "int"},
        EngineName{"time_scale", "float, 0 or more", true},
        EngineName{"listener_volume", "float"},
        EngineName{"quality_level", "int"},
        EngineName{"sleep_timeout", "int"},
        EngineName{"sky", "string"},
        EngineName{"frame", "int"},
        EngineName{"input_mode", "string"},
    };
    return names;
}

// On an error, the returned place stays at the last point reached, or at its default if the head
// itself failed, so the error has to be checked before the place is used.
Lookup resolve(const Target& target, engine::World& world) {
    Lookup result;
    Walker walker(world, result.error);
    Place& here = result.place;
    std::size_t i = 0;
    switch (target.head) {
        case Target::Head::path: {
            engine::SceneObject* o = world.find_path(target.key);
            // A missing object is a gone place for the path, name and tag heads alike. `where`
            // keeps the notation of the head, "//" before a name and tag:"..." around a tag, and
            // later steps are appended to it.
            here = o != nullptr ? object_place(*o, target.key) : gone(target.key, "no object at " + target.key);
            break;
        }
        case Target::Head::name: {
            const std::string where = "//" + target.key;
            engine::SceneObject* o = world.find_active_by_name(target.key);
            here = o != nullptr ? object_place(*o, where) : gone(where, "no active object named " + target.key);
            break;
        }
        case Target::Head::tag: {
            const std::string where = fmt::format("tag:\"{}\"", target.key);
            engine::SceneObject* o = world.find_active_by_tag(target.key);
            here = o != nullptr ? object_place(*o, where)
                                : gone(where, fmt::format("no active object tagged \"{}\"", target.key));
            break;
        }
        case Target::Head::type: {
            // Tested before the registry, so this name always means the engine's state. Ads and
            // Consent below give way to a registered component type of the same name.
            if (target.key == "Engine") {
                if (!walker.engine_state(here, target, i)) {
                    return result;
                }
                break;
            }
            if (target.key == "Ads" && world.registry().find(target.key) == nullptr) {
                // The whole target is handed over, steps included, and the result is returned at
                // once: the loop at the end is not run for these two heads.
                walk_ads_state(target, world, here, result.error);
                return result;
            }
            if (target.key == "Consent" && world.registry().find(target.key) == nullptr) {
                walk_consent_state(target, world, here, result.error);
                return result;
            }
            const engine::TypeInfo* type = world.registry().find(target.key);
            // An unknown type is an error, while a known type with no live component is only gone.
            if (type == nullptr) {
                result.error = fmt::format("no component type named \"{}\"", target.key);
                return result;
            }
            const std::string where =
                target.ordinal == 1 ? target.key : fmt::format("{}#{}", target.key, target.ordinal);
            // A static needs no live component.
            if (!target.steps.empty() && !target.steps.front().is_index()) {
                const engine::FieldInfo* f = type->find_field(target.steps.front().name);
                // Statics are read with a null owner, so they resolve even when nothing of the
                // type is live. Any other field falls through and needs an instance.
                if (f != nullptr && f->role == engine::FieldRole::static_value) {
                    here = field_place(nullptr, *f, where + "." + f->name);
                    i = 1;
                    break;
                }
            }
            const auto live = world.components_of(*type);
            // Ordinals count from 1, so `Door#2` is live[1] and needs at least two live
            // components. The subtraction below relies on the ordinal being 1 or more.
            if (static_cast<std::size_t>(target.ordinal) > live.size()) {
                here = gone(where, live.empty() ? fmt::format("no live {}", target.key)
                                                : fmt::format("no {} ({} live)", where, live.size()));
            } else {
                here = component_place(*live[static_cast<std::size_t>(target.ordinal - 1)], where);
            }
            break;
        }
    }
    // `i` is 0 here unless the head already used the first step, as Engine and statics do. Each
    // successful advance() moves `i` forward, which is what makes the loop end.
    while (i < target.steps.size()) {
        if (!walker.advance(here, target.steps, i)) {
            return result;
        }
    }
    return result;
}

}  // namespace app::console
