/*
 * Turns the object paths held by component fields and event bindings into node ids, in one walk
 * over the finished model. Both kinds go through the same lookup, which descends from a root name
 * by name in `paths_`. A component reference or a binding with a type is then also checked against
 * the components of the node found. Failures are added to the error list unless the object came
 * from a template copy, and the walk goes on after them.
 */
#include "engine/scene_data/scene_reader.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene_data/reader_support.h"

// References are resolved once the whole file has been read, so that they may point forwards.

namespace engine::scene_data {

NodeId SceneReader::find_node(const std::string& path, const Where& where, bool report) {
    std::string_view rest = path;
    NodeId at = scene_roots;
    if (rest.starts_with(template_prefix)) {
        rest.remove_prefix(template_prefix.size());
        at = template_roots;
    } else if (rest.starts_with('/')) {
        rest.remove_prefix(1);
    }
    // Step by step from the root; a path ending in "/" or holding "//" names nothing.
    while (at != no_node) {
        // For "/Canvas/Win_Panel", the first round looks up "Canvas" under the scene roots and the
        // second "Win_Panel" under the node found.
        const std::string_view name = rest.substr(0, rest.find('/'));
        const auto it = paths_.find(std::make_pair(at, name));
        at = it != paths_.end() ? it->second : no_node;
        // The last name has no "/" behind it; leaving here also keeps `remove_prefix` from cutting
        // more than is left.
        if (name.size() == rest.size()) {
            break;
        }
        rest.remove_prefix(name.size() + 1);
    }
    if (at == no_node && report) {
        errors_.add(where, fmt::format("no object at {}", quote(path)));
    }
    return at;
}

void SceneReader::resolve_value(DataValue& value, bool report) {
    for (auto& item : value.items) {
        resolve_value(item, report);
    }
    if (value.null || (value.kind != DataValue::Kind::object && value.kind != DataValue::Kind::component)) {
        return;
    }
    value.node = find_node(value.text, value.where, report);
    if (value.node == no_node || value.kind != DataValue::Kind::component) {
        return;
    }
    const auto& components = model_.nodes[value.node].components;
    const auto count = static_cast<std::size_t>(std::count_if(components.begin(), components.end(), [&](const ComponentData& c) {
        return c.type->name == value.component_type;
    }));
    // Ordinals count from zero: "#1" needs two components of the type, so with one of them 1 >= 1
    // holds and the message says "has only 1".
    if (value.ordinal >= count) {
        if (report) {
            errors_.add(value.where, count == 0 ? fmt::format("{} has no {}", quote(value.text), value.component_type)
                                                : fmt::format("{} has only {} {}", quote(value.text), count,
                                                              value.component_type));
        }
        // The object exists but the component does not, so the id is taken back: a component
        // reference that keeps a node has its component.
        value.node = no_node;
    }
}

void SceneReader::resolve() {
    for (auto& node : model_.nodes) {
        for (auto& component : node.components) {
            for (auto& field : component.fields) {
                resolve_value(field.value, !node.copied);
            }
            for (auto& event : component.events) {
                for (auto& binding : event.bindings) {
                    binding.node = find_node(binding.target, binding.where, !node.copied);
                    // An engine operation has no type and needs only the object to exist.
                    if (binding.node == no_node || binding.type == nullptr) {
                        continue;
                    }
                    const auto& targets = model_.nodes[binding.node].components;
                    const bool carries = std::any_of(targets.begin(), targets.end(),
                                                     [&](const ComponentData& c) { return c.type == binding.type; });
                    if (!carries && !node.copied) {
                        errors_.add(binding.where,
                                    fmt::format("{} has no {}", quote(binding.target), binding.type->name));
                    }
                }
            }
        }
    }
}

}  // namespace engine::scene_data
