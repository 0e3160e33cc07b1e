/*
 * Finds the models shown on screens and lists each as a run of render instances. models_on_show
 * goes through the active roots that hold screens, and collect_models searches down from each
 * until it meets a figure. That figure and the shown renderers below it become one run through
 * instance_of, in the shape bus_look reads: the model first, its parts after it.
 */
#include "app/window/view/view_figure.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/frame_walk.h"
#include "engine/render/material_look.h"

namespace app::window {

namespace {

const engine::SceneObject& root_of(const engine::SceneObject& o) {
    const engine::SceneObject* root = &o;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    return *root;
}

engine::render::Instance instance_of(const engine::SceneObject& o, const engine::Renderer* renderer) {
    engine::render::Instance item;
    item.path = o.path();
    item.layer = o.layer();
    // Scale applies first, then rotation, then the move, so the matrix's columns give back the
    // scale, heading and position that placement_of reads.
    const glm::mat4 placed = glm::translate(glm::mat4(1.0F), o.position()) * glm::mat4_cast(o.rotation());
    item.world_matrix = glm::scale(placed, o.lossy_scale());
    if (renderer != nullptr) {
        for (const engine::MaterialRef& material : renderer->materials) {
            // An empty slot still adds a default look. Without it, a renderer with only empty
            // slots would have no materials and bus_look would pass it over.
            item.materials.push_back(material ? engine::render::look_of(*material) : engine::render::MaterialLook{});
        }
    }
    return item;
}

// The search ends at a figure, so a figure inside another is a part of the outer one and not a
// second model. The caller must pass an active object, as only the children are checked here.
void collect_models(const engine::SceneObject& o, std::vector<std::vector<engine::render::Instance>>& models) {
    if (is_figure(o)) {
        std::vector<engine::render::Instance>& model = models.emplace_back();
        // Added even without a shown renderer, so the run is never empty and its front is the
        // model.
        model.push_back(instance_of(o, engine::render::shown<engine::Renderer>(o)));
        for (const engine::SceneObject* child : o.children()) {
            engine::render::walk_active(*child, [&](const engine::SceneObject& part) {
                if (const auto* renderer = engine::render::shown<engine::Renderer>(part)) {
                    model.push_back(instance_of(part, renderer));
                }
            });
        }
        return;
    }
    for (const engine::SceneObject* child : o.children()) {
        if (child->active_in_hierarchy() && !child->is_destroyed()) {
            collect_models(*child, models);
        }
    }
}

}  // namespace

bool on_screen(const engine::SceneObject& o) { return engine::render::holds_screens(root_of(o)); }

std::vector<std::vector<engine::render::Instance>> models_on_show(const engine::World& world) {
    std::vector<std::vector<engine::render::Instance>> models;
    for (const engine::SceneObject* root : engine::render::active_roots(world)) {
        if (engine::render::holds_screens(*root)) {
            collect_models(*root, models);
        }
    }
    return models;
}

}  // namespace app::window
