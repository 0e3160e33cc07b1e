#pragma once
// Finding what a script's target names in a live world: a walk from a component type, a path, a
// name or a tag, through the registry's fields, the object's own state and animator parameters.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "app/console/commands.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace engine {
class Component;
class SceneObject;
class World;
}  // namespace engine

namespace app::console {

// Where a walk stands. Pointers are only good until the next frame.
struct Place {
    enum class Kind { object, component, value, gone };
    Kind kind = Kind::gone;
    engine::SceneObject* object = nullptr;
    engine::Component* component = nullptr;
    engine::Value value;
    engine::FieldType type;                         // the value's type, to read a literal into
    std::function<bool(const engine::Value&)> set;  // empty: read-only; false: does not fit
    std::string holds;                              // what `set` takes, when narrower than the type
    std::string where;                              // the target as far as the walk came
    std::string reason;                             // what was missing, when gone
    bool empty_slot = false;                        // gone because the last reference or entry holds nothing

    // The object itself, or a component's object; null for values and gone places.
    [[nodiscard]] engine::SceneObject* scene_object() const;
    // How a FAIL line shows what was found.
    [[nodiscard]] std::string describe() const;
};

struct Lookup {
    Place place;
    // Set when the target names a type, field or name that does not exist: a fault of the script,
    // never a "gone".
    std::string error;
    [[nodiscard]] bool ok() const { return error.empty(); }
};

[[nodiscard]] Lookup resolve(const Target& target, engine::World& world);

// The engine's own state, as `Engine.NAME` reaches it: its names in a fixed order, each with its
// type as `list fields` writes it and whether `set` takes it.
struct EngineName {
    std::string_view name;
    std::string_view type;
    bool settable = false;
};
[[nodiscard]] std::span<const EngineName> engine_state_names();

}  // namespace app::console
