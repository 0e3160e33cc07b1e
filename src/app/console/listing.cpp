/*
 * Prints the console's help text and answers `list` requests as plain lines on an output stream.
 * print_list switches on the subject: component types, operations and fields come from the world's
 * registry, the states behind Engine, Ads and Consent come from their own name tables, and scene
 * objects go to list_objects, which first resolves a parent target if there is one. The small
 * helpers build strings and leave the stream alone, so a lookup that fails returns a refused
 * Verdict before any line is written. No state is kept from one call to the next.
 */
#include "app/console/listing.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/console/ads_state.h"
#include "app/console/consent_state.h"
#include "app/console/resolver.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace app::console {

namespace {

// Nothing ties this text to the parser: a command added to parse_line's table has to be written
// here by hand as well. The pieces join into a single literal, so each needs its own newline.
constexpr const char* help_text =
    "Commands (docs/console.md describes each):\n"
    "  wait S | frames N | until EXPECTATION [within S]\n"
    "  click TARGET | tap X Y | slide TARGET VALUE | type TARGET \"TEXT\" | call TYPE[#N] OPERATION [ARG]\n"
    "  press FINGER X Y | move FINGER X Y | release FINGER\n"
    "  spawn-trigger NAME \"TAG\" | enter TARGET | stay TARGET | exit TARGET | collide TARGET\n"
    "  set TARGET VALUE | setting KEY int|float|string VALUE | app background|foreground\n"
    "  autopilot on|off | quit\n"
    "  adnet FORMAT|all fill [RATE]|no-fill|error CODE|none|latency S | adnet start latency S|fail|succeed\n"
    "  adnet viewer auto|manual | adnet watch S | adnet reward before-close|after-close|never\n"
    "  adnet show-failure CODE|off | adnet paid MICROS CURRENCY\n"
    "  ad reward | ad close | ad fail-show | ad paid MICROS CURRENCY | clock +SECONDS\n"
    "  expect TARGET active|inactive|visible|hidden|interactable|not-interactable|gone|= VALUE|text \"...\"\n"
    "  expect setting KEY = VALUE | expect setting KEY absent\n"
    "  expect log|no-log \"TEXT\" | expect analytics \"NAME\" | expect count log|analytics \"TEXT\" = N\n"
    "  list types | list ops TYPE | list fields TYPE | list objects [TARGET] | help\n"
    "Targets: TYPE, TYPE#N, /Path/To/Object, //Name, tag:\"Tag\", Engine, Ads, Consent; then .field, [index], .child[i]\n";

// The switch has no default, so a compiler can warn when a new role is left out; the return after
// it covers a value that matches no case. The views point at literals and cannot dangle.
std::string_view role_name(engine::FieldRole role) {
    switch (role) {
        case engine::FieldRole::designer: return "designer";
        case engine::FieldRole::state: return "state";
        case engine::FieldRole::static_value: return "static";
    }
    return "designer";
}

// "reach: float, designer, default 2.5, unit m; how far it sees": the type and role, then what
// the registry says of the field where it says anything.
std::string field_line(const engine::FieldInfo& f) {
    // A field with no setter is what makes the line say read-only.
    std::string line = fmt::format("{}: {}, {}{}", f.name, f.type.describe(), role_name(f.role),
                                   f.set ? "" : ", read-only");
    if (!f.default_value.empty()) {
        line += ", default " + engine::describe(f.default_value);
    }
    if (!f.unit.empty()) {
        line += ", unit " + f.unit;
    }
    if (!f.description.empty()) {
        line += "; " + f.description;
    }
    return line;
}

// A name as a target writes it: bare, or quoted when a bare word would split or end it.
std::string target_segment(const std::string& name) {
    // An empty name fails the first test and comes out as a pair of quotes. Win_Panel stays bare,
    // while Door (2) is quoted for its space and brackets.
    if (!name.empty() && name.find_first_of(" \t./[]\"#\\()") == std::string::npos) {
        return name;
    }
    std::string quoted = "\"";
    // Quotes and backslashes get a backslash in front, so a quote inside the name does not end the
    // segment early.
    for (const char c : name) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// Recursion puts the root first: for Win_Panel under Canvas the parent call gives /Canvas and the
// own part adds /Win_Panel. It ends at the object whose parent is null.
std::string target_path(const engine::SceneObject& object) {
    const std::string own = "/" + target_segment(object.name());
    return object.parent() != nullptr ? target_path(*object.parent()) + own : own;
}

// "/Canvas/Win_Panel [Image, Animator] inactive, 3 children"
std::string object_line(const engine::SceneObject& object) {
    std::string line = target_path(object);
    std::vector<std::string> types;
    for (const auto& c : object.components()) {
        // A destroyed component can still sit in its object's list, so it is skipped here.
        if (!c->is_destroyed()) {
            types.emplace_back(c->type().name);
        }
    }
    if (!types.empty()) {
        line += fmt::format(" [{}]", fmt::join(types, ", "));
    }
    std::vector<std::string> notes;
    // The object's own switch is tested first. Hidden therefore means that the object is on but
    // something above it is off; with both off, the line says inactive.
    if (!object.active_self()) {
        notes.emplace_back("inactive");
    } else if (!object.active_in_hierarchy()) {
        notes.emplace_back("hidden");
    }
    if (const auto n = object.children().size(); n > 0) {
        notes.push_back(fmt::format("{} {}", n, n == 1 ? "child" : "children"));
    }
    if (!notes.empty()) {
        line += fmt::format(" {}", fmt::join(notes, ", "));
    }
    return line;
}

// Goes one level deep: the root objects without a parent, or the direct children of the parent
// that was named.
Verdict list_objects(const List& list, engine::World& world, std::ostream& out) {
    std::vector<const engine::SceneObject*> shown;
    if (!list.parent) {
        for (const auto& o : world.objects()) {
            if (o->parent() == nullptr && !o->is_destroyed() && o->scene() != engine::template_scene) {
                shown.push_back(o.get());
            }
        }
    } else {
        // Both refusals below use this phrase, so they state the same expectation.
        const std::string expected = "to list the objects under " + list.parent->written;
        const Lookup lookup = resolve(*list.parent, world);
        if (!lookup.ok()) {
            return refused(expected, lookup.error);
        }
        // A target can resolve and still not lead to an object. A component counts as its object,
        // but a value or a gone place gives null; a gone place then supplies its own reason, and a
        // value is described.
        const engine::SceneObject* parent = lookup.place.scene_object();
        if (parent == nullptr) {
            return refused(expected, lookup.place.kind == Place::Kind::gone
                                         ? lookup.place.reason
                                         : fmt::format("{}, not a scene object", lookup.place.describe()));
        }
        for (const engine::SceneObject* child : parent->children()) {
            if (!child->is_destroyed()) {
                shown.push_back(child);
            }
        }
    }
    // Writing waits until both refusals are behind. The pointers are borrowed from the world and
    // used within this call.
    for (const engine::SceneObject* o : shown) {
        out << object_line(*o) << '\n';
    }
    return Verdict{};
}

}  // namespace

void print_help(std::ostream& out) { out << help_text; }

Verdict print_list(const List& list, engine::World& world, std::ostream& out) {
    const engine::Registry& registry = world.registry();
    switch (list.subject) {
        case List::Subject::types: {
            // Type names are copied and sorted to give a fixed order; operations and fields keep
            // the order the registry holds them in.
            std::vector<std::string> names;
            for (const auto& t : registry.types()) {
                names.push_back(t->name);
            }
            std::sort(names.begin(), names.end());
            for (const auto& n : names) {
                out << n << '\n';
            }
            return Verdict{};
        }
        case List::Subject::operations:
        case List::Subject::fields: {
            // The registry is asked first, so a registered component type named Engine, Ads or
            // Consent would win over the special cases below.
            const engine::TypeInfo* type = registry.find(list.type);
            if (type == nullptr && list.type == "Engine") {
                // The engine's own state is a target too; it has names but no operations.
                if (list.subject == List::Subject::fields) {
                    for (const EngineName& e : engine_state_names()) {
                        out << fmt::format("{}: {}, state{}\n", e.name, e.type, e.settable ? "" : ", read-only");
                    }
                }
                // Asking for the operations of Engine succeeds with no output rather than being
                // refused.
                return Verdict{};
            }
            if (type == nullptr && (list.type == "Ads" || list.type == "Consent")) {
                // A stand-in's state: names to read, no operations.
                if (list.subject == List::Subject::fields) {
                    for (const AdsName& a : list.type == "Ads" ? ads_state_names() : consent_state_names()) {
                        out << fmt::format("{}: {}, state, read-only; {}\n", a.name, a.type, a.description);
                    }
                }
                return Verdict{};
            }
            if (type == nullptr) {
                const bool ops = list.subject == List::Subject::operations;
                return refused(fmt::format("to list the {} of {}", ops ? "operations" : "fields", list.type),
                               fmt::format("no component type named \"{}\"", list.type));
            }
            if (list.subject == List::Subject::operations) {
                // As `call` takes them: the name, then the kind of each argument in order.
                for (const auto& op : type->operations) {
                    out << op.name;
                    // An operation without arguments prints as its bare name.
                    for (const engine::ArgKind kind : op.args) {
                        out << ' ' << to_string(kind);
                    }
                    out << '\n';
                }
            } else {
                for (const auto& f : type->fields) {
                    out << field_line(f) << '\n';
                }
            }
            return Verdict{};
        }
        case List::Subject::objects: return list_objects(list, world, out);
    }
    return Verdict{};
}

}  // namespace app::console
