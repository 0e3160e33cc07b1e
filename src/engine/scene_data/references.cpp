#include "engine/scene_data/scene_reader.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene_data/scene_reader.h"

// References are resolved once the whole file has been read, so that they may point forwards.

namespace engine::scene_data {

NodeId SceneReader::find_node(const std::string& path, const Where& where, bool report) {
    const auto it = paths_.find(path);
    if (it == paths_.end()) {
        if (report) {
            errors_.add(where, fmt::format("no object at \"{}\"", path));
        }
        return no_node;
    }
    return it->second;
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
    if (value.ordinal >= count) {
        if (report) {
            errors_.add(value.where, count == 0 ? fmt::format("\"{}\" has no {}", value.text, value.component_type)
                                                : fmt::format("\"{}\" has only {} {}", value.text, count,
                                                              value.component_type));
        }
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
                    if (binding.node == no_node || binding.type == nullptr) {
                        continue;
                    }
                    const auto& targets = model_.nodes[binding.node].components;
                    const bool carries = std::any_of(targets.begin(), targets.end(),
                                                     [&](const ComponentData& c) { return c.type == binding.type; });
                    if (!carries && !node.copied) {
                        errors_.add(binding.where, fmt::format("\"{}\" has no {}", binding.target, binding.type->name));
                    }
                }
            }
        }
    }
}

}  // namespace engine::scene_data
