/*
 * Answers questions about a scene model by walking its nodes: ancestry, readable paths, source
 * places and approximate size. Upward walks follow parent indices until no_node, so they end only
 * if the parent links form no cycle. Nothing here changes the model.
 */
#include "engine/scene_data/model.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene_data/reader_support.h"

namespace engine::scene_data {

// Starts at the parent, so a node is not below itself. `node` must be a valid index; it is not
// checked.
bool is_below(const SceneModel& scene, NodeId node, NodeId ancestor) {
    for (NodeId p = scene.nodes[node].parent; p != no_node; p = scene.nodes[p].parent) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

// Cuts the first usable field's pointer before its last "/fields/":
// "/objects/3/components/1/fields/speed" gives "/objects/3/components/1".
Where place_of(const SceneModel& scene, const ComponentData& component) {
    for (const FieldSetting& f : component.fields) {
        const std::string& pointer = f.value.where.pointer;
        if (const auto at = pointer.rfind("/fields/"); at != std::string::npos) {
            return Where{f.value.where.file, pointer.substr(0, at)};
        }
    }
    return Where{fmt::format("scene{}.json", scene.index), ""};
}

// Collects nodes from the object up to its root, then reverses them. The root alone decides the
// prefix, and gets no further slash of its own: Walker above Body gives "template:Walker/Body".
std::string path_of(const SceneModel& scene, NodeId id) {
    if (id >= scene.nodes.size() || !scene.nodes[id].addressable) {
        return {};
    }
    std::vector<const Node*> line;
    for (NodeId at = id; at != no_node; at = scene.nodes[at].parent) {
        line.push_back(&scene.nodes[at]);
    }
    std::reverse(line.begin(), line.end());
    std::string path(line.front()->is_template ? template_prefix : "/");
    for (std::size_t i = 0; i < line.size(); ++i) {
        path += (i == 0 ? "" : "/") + line[i]->name;
    }
    return path;
}

namespace {

std::size_t where_bytes(const Where& where) { return where.file.size() + where.pointer.size(); }

std::size_t value_bytes(const DataValue& value) {
    std::size_t bytes = sizeof(DataValue) + value.text.size() + value.component_type.size() + where_bytes(value.where);
    if (const auto* text = value.plain.as<std::string>()) {
        bytes += text->size();
    }
    for (const DataValue& item : value.items) {
        bytes += value_bytes(item);
    }
    return bytes;
}

}  // namespace

// Adds string lengths and element counts, not capacities, so spare room in containers goes
// uncounted.
std::size_t node_bytes(const Node& node) {
    std::size_t bytes = sizeof(Node) + node.name.size() + node.tag.size() + node.children.size() * sizeof(NodeId);
    for (const ComponentData& component : node.components) {
        bytes += sizeof(ComponentData);
        for (const FieldSetting& field : component.fields) {
            bytes += sizeof(FieldSetting) + value_bytes(field.value);
        }
        for (const EventSetting& event : component.events) {
            bytes += sizeof(EventSetting);
            for (const BindingData& binding : event.bindings) {
                const auto* arg = binding.arg.as<std::string>();
                bytes += sizeof(BindingData) + binding.target.size() + where_bytes(binding.where) +
                         binding.engine_operation.size() + (arg != nullptr ? arg->size() : 0);
            }
        }
    }
    return bytes;
}

}  // namespace engine::scene_data
