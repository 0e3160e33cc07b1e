#pragma once
// A scene as the validator leaves it: every value checked and converted, every path resolved to
// the object it names. Building walks this and nothing else, so a build cannot meet bad data.

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/material.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "engine/scene_data/diagnostics.h"

namespace engine::scene_data {

// Index into SceneModel::nodes.
using NodeId = std::size_t;
inline constexpr NodeId no_node = std::numeric_limits<NodeId>::max();

// A field value. Plain values are final when read; references hold the text as written (paths in
// template copies are moved onto the copy) until every object of the scene is known.
struct DataValue {
    enum class Kind { plain, object, component, material, list };
    Kind kind = Kind::plain;
    Value plain;
    bool null = false;               // a reference to nothing
    std::string text;                // the object path or material name
    std::string component_type;      // component references: the type to look for
    std::size_t ordinal = 0;         // ... and which one of that type on the object ("#1": the second)
    NodeId node = no_node;           // set when resolved
    Where where;
    std::vector<DataValue> items;    // lists
};

struct FieldSetting {
    const FieldInfo* field = nullptr;
    std::size_t order = 0;  // the field's place in its type's declaration: fields are set in that order
    DataValue value;
};

struct BindingData {
    std::string target;  // the object path as written (moved onto the copy in template copies)
    Where where;         // of the target
    NodeId node = no_node;
    const TypeInfo* type = nullptr;  // null: the engine's own operation
    const OperationInfo* operation = nullptr;
    std::string engine_operation;
    Value arg;  // empty: the widget's own value
};

struct EventSetting {
    const EventInfo* event = nullptr;
    std::vector<BindingData> bindings;
};

struct ComponentData {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSetting> fields;
    std::vector<EventSetting> events;
};

struct Node {
    std::string name;
    // Whether a path names it: not when it (or an object above it) has no readable name or shares
    // its sibling's. Paths are spelled out only when needed (path_of), never kept per object: a
    // long name high up would otherwise be copied into every object below it.
    bool addressable = false;
    std::string tag = "Untagged";
    Where tag_where;  // where the tag was written (a copy's own, else its template's); empty: the default
    int layer = 0;
    bool active = true;
    bool is_template = false;
    // Made by a template copy: its references resolve wherever the template's do, so only the
    // template's own are reported.
    bool copied = false;
    Vec3 position{0.0F};
    Vec3 rotation{0.0F};  // Euler degrees
    Vec3 scale{1.0F};
    NodeId parent = no_node;
    std::vector<NodeId> children;
    std::vector<ComponentData> components;
};

struct SceneModel {
    int index = 0;
    std::vector<Node> nodes;  // parents before children; templates first, then the scene in document order
    std::map<std::string, Material, std::less<>> materials;
    std::optional<std::string> sky;
};

// "/Canvas/Win_Panel", or "template:Walker/Body"; empty for an object no path names.
[[nodiscard]] std::string path_of(const SceneModel& scene, NodeId id);

// Whether `ancestor` stands anywhere above `node`.
[[nodiscard]] bool is_below(const SceneModel& scene, NodeId node, NodeId ancestor);

// Where a component is written: the place of the fields it sets, or its scene's file when it sets
// none. The rules that check more than the format report against it.
[[nodiscard]] Where place_of(const SceneModel& scene, const ComponentData& component);

// About what the loader keeps for one object (its names, components and values), in bytes: a
// template copy repeats all of it.
[[nodiscard]] std::size_t node_bytes(const Node& node);

}  // namespace engine::scene_data
