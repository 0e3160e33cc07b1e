/*
 * Builds a checked SceneModel into a World in passes. The first makes the materials, objects and
 * components; the second sets fields and event bindings, which may refer to anything the first
 * made; the last switches off inactive objects, and the sky is set after that. Built links the
 * passes by keeping the made pointers under the model's own node indices. A field that refuses its
 * value is logged and returned, and the build goes on.
 */
#include "engine/scene_data/scene_builder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace engine::scene_data {

namespace {

// What the first pass made, by node: the values of the second pass refer into it.
struct Built {
    // Both lists are indexed by NodeId, and each inner component list keeps the order of
    // Node::components.
    std::vector<SceneObject*> objects;
    std::vector<std::vector<Component*>> components;
    std::map<std::string, MaterialRef, std::less<>> materials;
};

// `ordinal` counts down on type matches only, since && skips it otherwise: with ordinal 1 the
// first match is passed over and the second returned. Null when there are too few.
Component* nth_of_type(const std::vector<Component*>& components, const std::string& type, std::size_t ordinal) {
    for (Component* c : components) {
        if (c->type().name == type && ordinal-- == 0) {
            return c;
        }
    }
    return nullptr;
}

// Null references, and components not found, become an empty Value. Object and component
// references index `built` by v.node unchecked, so they must be resolved beforehand.
Value to_value(const DataValue& v, const Built& built) {
    switch (v.kind) {
        case DataValue::Kind::plain: return v.plain;
        case DataValue::Kind::list: {
            ValueList items;
            items.reserve(v.items.size());
            for (const auto& item : v.items) {
                items.push_back(to_value(item, built));
            }
            return Value::list(std::move(items));
        }
        case DataValue::Kind::object:
            return v.null ? Value{} : Value(built.objects[v.node]->handle());
        case DataValue::Kind::component: {
            if (v.null) {
                return Value{};
            }
            Component* c = nth_of_type(built.components[v.node], v.component_type, v.ordinal);
            return c != nullptr ? Value(ComponentRef(c->shared_from_this())) : Value{};
        }
        case DataValue::Kind::material:
            return v.null ? Value{} : Value(built.materials.at(v.text));
    }
    return Value{};
}

}  // namespace

std::vector<std::string> build_scene(const SceneModel& scene, World& world) {
    // Inside the caller's batch this one only nests; on its own it still wakes nothing before the
    // whole scene is set up.
    const World::Batch batch(world);
    Built built;
    for (const auto& [name, material] : scene.materials) {
        // Copies the material, so later changes to it leave the model untouched.
        built.materials.emplace(name, std::make_shared<Material>(material));  // one per build, shared by renderers
    }
    built.objects.resize(scene.nodes.size());
    built.components.resize(scene.nodes.size());
    for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
        const Node& node = scene.nodes[i];
        // Parents come before children in nodes, so the parent's pointer is already filled in.
        SceneObject* parent = node.parent == no_node ? nullptr : built.objects[node.parent];
        SceneObject& object = node.is_template ? world.create_template(node.name, parent)
                                               : world.create_object(node.name, parent);
        object.set_tag(node.tag);
        object.set_layer(node.layer);
        object.set_local_position(node.position);
        object.set_local_rotation(euler_degrees(node.rotation));
        object.set_local_scale(node.scale);
        for (const ComponentData& data : node.components) {
            Component& component = object.add_component(*data.type);
            component.set_enabled(data.enabled);
            built.components[i].push_back(&component);
        }
        built.objects[i] = &object;
    }

    std::vector<std::string> refused;
    // Needs every object and component in place: a field on node 2 may refer to node 7.
    for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
        const Node& node = scene.nodes[i];
        for (std::size_t k = 0; k < node.components.size(); ++k) {
            const ComponentData& data = node.components[k];
            Component& component = *built.components[i][k];
            for (const FieldSetting& setting : data.fields) {
                const Value value = to_value(setting.value, built);
                if (!setting.field->set(&component, value)) {
                    refused.push_back(fmt::format("{}.{} on {} refused {}", data.type->name, setting.field->name,
                                                  path_of(scene, i), describe(value)));
                    world.log().error(fmt::format("Scene {}: {}", scene.index, refused.back()));
                }
            }
            for (const EventSetting& event : data.events) {
                Bindings& bindings = event.event->bindings(component);
                // The scene's bindings replace what the component had, instead of adding to it.
                bindings.clear();
                for (const BindingData& b : event.bindings) {
                    bindings.push_back(
                        Binding{built.objects[b.node]->handle(), b.type, b.operation, b.engine_operation, b.arg});
                }
            }
        }
    }
    for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
        if (!scene.nodes[i].active) {
            built.objects[i]->set_active(false);
        }
    }
    if (scene.sky) {
        // The name must be a key of scene.materials; at() throws otherwise.
        world.state().sky = built.materials.at(*scene.sky);
    }
    return refused;
}

}  // namespace engine::scene_data
