/*
 * Carries out one console action on the world. `perform` picks a handler by the action's type, and
 * the handler answers with an empty Verdict, or with a refusal that pairs what was asked with what
 * stood in the way. Handlers that name a target resolve it first, through helpers that give back
 * either the thing itself or, in `why`, the reason there is none. Nothing is kept here between
 * calls: fingers, settings and the autopilot switch live in the world.
 */
#include "app/console/actions.h"

#include <fmt/format.h>

#include "app/console/ads_commands.h"
#include "app/console/field_value.h"
#include "app/console/resolver.h"
#include "app/console/widgets.h"
#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/render/extract_frame.h"
#include "engine/ui/hold_fingers.h"
#include "engine/ui/tap.h"
#include "platform/autopilot/autopilot.h"

namespace app::console {

namespace {

using engine::Value;
using engine::ValueKind;

Verdict done() { return Verdict{}; }

// The argument an operation receives; empty when the literal does not fit its kind.
std::optional<Value> to_argument(const Literal& literal, engine::ArgKind kind) {
    // Each kind becomes a plain field type, so an argument is converted by the same function that
    // `set` uses for a field.
    switch (kind) {
        case engine::ArgKind::none: return std::nullopt;
        case engine::ArgKind::boolean: return to_field_value(literal, {ValueKind::boolean, false, {}});
        case engine::ArgKind::integer: return to_field_value(literal, {ValueKind::integer, false, {}});
        case engine::ArgKind::number: return to_field_value(literal, {ValueKind::number, false, {}});
        case engine::ArgKind::text: return to_field_value(literal, {ValueKind::text, false, {}});
    }
    return std::nullopt;
}

// Worded to fit both messages in `call`: the list of wanted arguments and "takes a float, not
// ...".
std::string article(engine::ArgKind kind) {
    switch (kind) {
        case engine::ArgKind::none: return "no argument";
        case engine::ArgKind::boolean: return "a bool";
        case engine::ArgKind::integer: return "an int";
        case engine::ArgKind::number: return "a float";
        case engine::ArgKind::text: return "a string";
    }
    return "no argument";
}

// Checks the type, the operation, the number of arguments, their kinds and the live component, in
// that order, and calls the operation only when all of them hold, so a refused call has run
// nothing.
Verdict call(const Call& c, engine::World& world) {
    // The ordinal is written only when it is not 1: the first component reads "Type.operation",
    // the second "Type#2.operation".
    std::string expected =
        fmt::format("to call {}{}.{}", c.type, c.ordinal == 1 ? "" : fmt::format("#{}", c.ordinal), c.operation);
    for (const auto& a : c.args) {
        expected += " " + describe(a);
    }
    const engine::TypeInfo* type = world.registry().find(c.type);
    if (type == nullptr) {
        return refused(expected, fmt::format("no component type named \"{}\"", c.type));
    }
    const engine::OperationInfo* op = type->find_operation(c.operation);
    if (op == nullptr) {
        std::string names;
        for (const auto& o : type->operations) {
            names += (names.empty() ? "" : ", ") + o.name;
        }
        return refused(expected, fmt::format("{} has no operation \"{}\" ({})", c.type, c.operation,
                                             names.empty() ? "it has none" : "it has " + names));
    }
    const std::vector<engine::ArgKind>& kinds = op->args;
    // Kept apart from the count check below, whose message for an operation without arguments
    // would end in an empty list: "takes 0 arguments: ".
    if (kinds.empty() && !c.args.empty()) {
        return refused(expected, fmt::format("{}.{} takes no argument", c.type, c.operation));
    }
    if (c.args.size() != kinds.size()) {
        std::string wanted;
        for (const engine::ArgKind kind : kinds) {
            wanted += (wanted.empty() ? "" : ", ") + article(kind);
        }
        return refused(expected, kinds.size() == 1
                                     ? fmt::format("{}.{} takes one argument, {}", c.type, c.operation, wanted)
                                     : fmt::format("{}.{} takes {} arguments: {}", c.type, c.operation,
                                                   kinds.size(), wanted));
    }
    // Both lists have the same length from here on, so one index serves them. Every argument is
    // fitted before the operation is called, and the first misfit ends the call.
    engine::ValueList fitted_args;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto fitted = to_argument(c.args[i], kinds[i]);
        if (!fitted) {
            // The position is named only where there are several to tell apart: the second of two
            // reads "as argument 2".
            const std::string which = kinds.size() == 1 ? "" : fmt::format(" as argument {}", i + 1);
            return refused(expected, fmt::format("{}.{} takes {}{}, not {}", c.type, c.operation, article(kinds[i]),
                                                 which, describe(c.args[i])));
        }
        fitted_args.push_back(std::move(*fitted));
    }
    // One argument goes as itself, several as one list: how the registry's operations take them.
    Value arg;
    if (fitted_args.size() == 1) {
        arg = std::move(fitted_args.front());
    } else if (!fitted_args.empty()) {
        // With no arguments at all, `arg` stays a default Value, and the operation is still handed
        // it.
        arg = Value::list(std::move(fitted_args));
    }
    const auto live = world.components_of(*type);
    // Ordinals count from 1: with 2 live components, #2 passes and takes element 1 below, while #3
    // is refused with the live count.
    if (static_cast<std::size_t>(c.ordinal) > live.size()) {
        return refused(expected, live.empty() ? fmt::format("no live {}", c.type)
                                              : fmt::format("no {}#{} ({} live)", c.type, c.ordinal, live.size()));
    }
    op->call(*live[static_cast<std::size_t>(c.ordinal - 1)], arg);
    return done();
}

// The widget the target names, or why there is none.
Widget target_widget(const Target& target, WidgetKind kind, engine::World& world, std::string& why) {
    // Fails in two ways, a target that does not resolve or a place without a widget of this kind.
    // Either gives an empty Widget and fills `why`; on success `why` is left as it was.
    const Lookup lookup = resolve(target, world);
    if (!lookup.ok()) {
        why = lookup.error;
        return {};
    }
    Widget w = find_widget(lookup.place, kind);
    if (!w) {
        why = w.missing;
    }
    return w;
}

// A player's hand on the widget the target names, through the widgets' own rules.
template <class Use>
Verdict use_widget(const std::string& expected, const Target& target, WidgetKind kind, engine::World& world,
                   Use use) {
    // `use` runs only on a widget that was found. It answers with a Refusal, and an empty one
    // counts as done, so the slider, button and input field handlers need only supply the one call
    // that differs.
    std::string why;
    const Widget w = target_widget(target, kind, world, why);
    if (!w) {
        return refused(expected, why);
    }
    if (const Refusal refusal = use(w)) {
        return refused(expected, *refusal);
    }
    return done();
}

Verdict click(const Click& c, engine::World& world) {
    return use_widget("to click " + c.target.written, c.target, WidgetKind::button, world,
                      [](const Widget& w) { return press(w); });
}

// Reference pixels are the surface's own at the reference size, which every screen is laid out at.
Verdict tap(const Tap& t, engine::World& world) {
    const std::string expected = fmt::format("to tap {} {}", engine::describe(Value(t.x)), engine::describe(Value(t.y)));
    // Extracted from the world at this moment, so the tap is judged against whatever earlier
    // actions have just changed.
    const auto frame = engine::render::extract_frame(world);
    const engine::ui::TapOutcome outcome = engine::ui::tap(world, frame, t.x, t.y);
    if (outcome.refusal) {
        return refused(expected, *outcome.refusal);
    }
    return done();
}

// Goes through the world's Fingers service, which `move_finger` and `release_finger` use too, so a
// press can be followed by moves and a release under the same finger number. `tap` takes no finger
// number.
Verdict press_finger(const PressFinger& p, engine::World& world) {
    const std::string expected = fmt::format("to press finger {} at {} {}", p.finger, engine::describe(Value(p.x)),
                                             engine::describe(Value(p.y)));
    const auto frame = engine::render::extract_frame(world);
    const engine::ui::TapOutcome outcome = world.service<engine::ui::Fingers>().press(frame, p.finger, p.x, p.y);
    return outcome.refusal ? refused(expected, *outcome.refusal) : done();
}

Verdict move_finger(const MoveFinger& m, engine::World& world) {
    // Needs no frame, only an earlier press of this finger: a false answer is reported as the
    // finger being up.
    if (!world.service<engine::ui::Fingers>().move(m.finger, m.x, m.y)) {
        return refused(fmt::format("finger {} down, to move it", m.finger), "it up");
    }
    return done();
}

Verdict release_finger(const ReleaseFinger& r, engine::World& world) {
    // Like a move, this is refused for a finger that is not down, so a second release in a row is
    // an error and not a silent success.
    if (!world.service<engine::ui::Fingers>().release(r.finger)) {
        return refused(fmt::format("finger {} down, to release it", r.finger), "it up");
    }
    return done();
}

Verdict slide(const Slide& s, engine::World& world) {
    const std::string expected =
        fmt::format("to slide {} to {}", s.target.written, engine::describe(engine::Value(s.value)));
    // The value is passed on as given; whether the slider can take it is for `slide_to` to answer.
    return use_widget(expected, s.target, WidgetKind::slider, world,
                      [&s](const Widget& w) { return slide_to(w, s.value); });
}

Verdict type_text(const TypeText& t, engine::World& world) {
    // The text goes through `describe` as a Value, so the message shows it the way the engine
    // writes its values.
    const std::string expected =
        fmt::format("to type {} into {}", engine::describe(engine::Value(t.text)), t.target.written);
    return use_widget(expected, t.target, WidgetKind::input_field, world,
                      [&t](const Widget& w) { return type_into(w, t.text); });
}

Verdict spawn_trigger(const SpawnTrigger& s, engine::World& world) {
    // Asked before anything is created, so a refusal leaves no object without its collider in the
    // world.
    if (world.registry().find<engine::BoxCollider>() == nullptr) {
        return refused(fmt::format("to spawn the trigger /{}", s.name), "no BoxCollider type in the registry");
    }
    // Has to be open before the object is created: the collider is added first and disabled
    // afterwards, and that must happen before it wakes.
    engine::World::Batch batch(world);
    engine::SceneObject& volume = world.create_object(s.name);
    volume.set_tag(s.tag);
    auto& box = volume.add_component<engine::BoxCollider>();
    box.is_trigger = true;
    // Disabled before it wakes: physics never tests it, yet events can still name it.
    box.set_enabled(false);
    return done();
}

// The first live collider of the object, else of its children, depth first.
engine::Collider* first_collider(const engine::SceneObject& object) {
    for (const auto& c : object.components()) {
        // A destroyed component can still be in the list, so it is passed over. A disabled one is
        // not, which is how the box made by `spawn_trigger` can be found and sent events.
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get()); collider != nullptr && !c->is_destroyed()) {
            return collider;
        }
    }
    // The object's own colliders come before its children's, and one child's whole subtree is
    // searched before the next child.
    for (const engine::SceneObject* child : object.children()) {
        if (engine::Collider* found = first_collider(*child)) {
            return found;
        }
    }
    return nullptr;
}

// The bus's collider, or why there is none.
engine::Collider* bus_collider(engine::World& world, std::string& why) {
    // The bus is the object carrying the first live Player; further ones are ignored. A null
    // result comes with `why` filled in, whichever check failed.
    const engine::TypeInfo* player = world.registry().find("Player");
    if (player == nullptr) {
        why = "no component type named \"Player\" (the bus carries it)";
        return nullptr;
    }
    const auto live = world.components_of(*player);
    if (live.empty()) {
        why = "no live Player (the bus)";
        return nullptr;
    }
    const engine::SceneObject& bus = live.front()->object();
    engine::Collider* collider = first_collider(bus);
    // A missing collider falls through to the final return, which is then null. The hidden case
    // has a collider in hand, so it must return null itself.
    if (collider == nullptr) {
        why = fmt::format("no collider on the bus {}", bus.path());
    } else if (!bus.active_in_hierarchy()) {
        why = fmt::format("the bus {} hidden", bus.path());
        return nullptr;
    }
    return collider;
}

// The target's collider, or why there is none.
engine::Collider* target_collider(const Target& target, engine::World& world, std::string& why) {
    const Lookup lookup = resolve(target, world);
    if (!lookup.ok()) {
        why = lookup.error;
        return nullptr;
    }
    const engine::SceneObject* object = lookup.place.scene_object();
    // A target can resolve to something that is no scene object. A place that is gone brings its
    // own reason; any other is described as what it is.
    if (object == nullptr) {
        why = lookup.place.kind == Place::Kind::gone ? lookup.place.reason
                                                     : fmt::format("{}, not a scene object", lookup.place.describe());
        return nullptr;
    }
    engine::Collider* collider = first_collider(*object);
    if (collider == nullptr) {
        why = fmt::format("no collider on {}", object->path());
    } else if (!object->active_in_hierarchy()) {
        // Follows "the bus to enter ..." in the refusal, so it can say "it" where the bus, not
        // named there as the target, needs its path.
        why = "it hidden";
        return nullptr;
    }
    return collider;
}

// Delivers the event without looking at where the two objects are, so a script can raise a phase
// with the bus elsewhere. The target is looked up before the bus, and when both are missing the
// target's reason is the one reported.
Verdict send_trigger(const SendTrigger& t, engine::World& world) {
    // Completes "the bus to ...", which is why the middle phase reads "stay in" and not "stay".
    const char* verb = t.phase == engine::TriggerPhase::enter  ? "enter"
                       : t.phase == engine::TriggerPhase::stay ? "stay in"
                                                               : "exit";
    const std::string expected = fmt::format("the bus to {} {}", verb, t.target.written);
    std::string why;
    engine::Collider* volume = target_collider(t.target, world, why);
    if (volume == nullptr) {
        return refused(expected, why);
    }
    engine::Collider* bus = bus_collider(world, why);
    if (bus == nullptr) {
        return refused(expected, why);
    }
    engine::Physics::send_trigger(t.phase, *volume, *bus);
    return done();
}

Verdict collide(const Collide& c, engine::World& world) {
    const std::string expected = "the bus to collide with " + c.target.written;
    std::string why;
    // Found by the same rules as a trigger's volume; whether the collider is marked as a trigger
    // is not asked here.
    engine::Collider* body = target_collider(c.target, world, why);
    if (body == nullptr) {
        return refused(expected, why);
    }
    engine::Collider* bus = bus_collider(world, why);
    if (bus == nullptr) {
        return refused(expected, why);
    }
    // The order a physics step uses: what was hit first, the moving body second.
    engine::Physics::send_collision(*body, *bus);
    return done();
}

// Writes only after the target has resolved, still exists, is a value and can be written. Each
// check has its own message, so the refusal names the first one that failed.
Verdict set(const Set& s, engine::World& world) {
    const std::string expected = fmt::format("to set {} to {}", s.target.written, describe(s.value));
    const Lookup lookup = resolve(s.target, world);
    if (!lookup.ok()) {
        return refused(expected, lookup.error);
    }
    const Place& place = lookup.place;
    // A lookup can succeed and still end at something gone, so this is asked separately from
    // `ok()`.
    if (place.kind == Place::Kind::gone) {
        return refused(expected, place.reason);
    }
    if (place.kind != Place::Kind::value) {
        return refused(expected, fmt::format("{}, which is not a value (name one of its fields)", place.describe()));
    }
    // An empty setter is what marks a value as read-only.
    if (!place.set) {
        return refused(expected, fmt::format("{} read-only", place.where));
    }
    auto value = to_field_value(s.value, place.type);
    // The conversion is tested first because the setter needs its result. The setter may still
    // turn down a value of the right type, so both failures share one message, which prefers the
    // place's own wording in `holds` to the general name of its type.
    if (!value || !place.set(*value)) {
        return refused(expected,
                       fmt::format("{} holds {}", place.where, place.holds.empty() ? place.type.describe() : place.holds));
    }
    return done();
}

// The type the value already has picks the setter, with no conversion between them: an integer 5
// goes to `set_int`, a float 5 to `set_float`. The key is not checked here, and the answer is
// always done.
Verdict write_setting(const WriteSetting& w, engine::World& world) {
    engine::Settings& settings = world.settings();
    if (const auto* i = std::get_if<std::int32_t>(&w.value)) {
        settings.set_int(w.key, *i);
    } else if (const auto* f = std::get_if<float>(&w.value)) {
        settings.set_float(w.key, *f);
    } else if (const auto* s = std::get_if<std::string>(&w.value)) {
        settings.set_string(w.key, *s);
    }
    return done();
}

}  // namespace

// The branch is chosen at compile time for each type an Action can hold. A new type without a
// branch still compiles and lands in the refusal at the end, so its handler must be added here by
// hand.
Verdict perform(const Action& action, engine::World& world) {
    return std::visit(
        [&world](const auto& a) -> Verdict {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, Call>) {
                return call(a, world);
            } else if constexpr (std::is_same_v<T, Click>) {
                return click(a, world);
            } else if constexpr (std::is_same_v<T, Tap>) {
                return tap(a, world);
            } else if constexpr (std::is_same_v<T, PressFinger>) {
                return press_finger(a, world);
            } else if constexpr (std::is_same_v<T, MoveFinger>) {
                return move_finger(a, world);
            } else if constexpr (std::is_same_v<T, ReleaseFinger>) {
                return release_finger(a, world);
            } else if constexpr (std::is_same_v<T, Slide>) {
                return slide(a, world);
            } else if constexpr (std::is_same_v<T, TypeText>) {
                return type_text(a, world);
            } else if constexpr (std::is_same_v<T, SpawnTrigger>) {
                return spawn_trigger(a, world);
            } else if constexpr (std::is_same_v<T, SendTrigger>) {
                return send_trigger(a, world);
            } else if constexpr (std::is_same_v<T, Collide>) {
                return collide(a, world);
            } else if constexpr (std::is_same_v<T, Set>) {
                return set(a, world);
            } else if constexpr (std::is_same_v<T, WriteSetting>) {
                return write_setting(a, world);
            } else if constexpr (std::is_same_v<T, AppState>) {
                world.set_background(a.background);
                return done();
            } else if constexpr (std::is_same_v<T, SwitchAutopilot>) {
                world.service<platform::AutopilotSwitch>().set(a.on);
                return done();
            } else if constexpr (std::is_same_v<T, AdNetwork> || std::is_same_v<T, AdViewer> ||
                                 std::is_same_v<T, MoveClock>) {
                // These three types share one call, and its overloads or template tell them apart.
                return perform_ads(a, world);
            } else {
                // Frames, expectations and quit belong to the runner.
                return refused("a command that acts at once", "one the runner handles itself");
            }
        },
        action);
}

}  // namespace app::console
