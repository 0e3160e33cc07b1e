#pragma once
// A figure is an object with a renderer named "Body": out in the world, a walker or a rider; on a
// screen (below a root named "...Canvas"), a model on show, such as the garage's bus, which the
// view from above draws as a bus (its body's paint and its active parts) and the panels leave out
// of their pictures. Both sides ask here, so a model is never a placeholder and a dot at once.

#include <string_view>

#include "engine/components/rendering.h"
#include "engine/core/scene_object.h"

namespace app::window {

[[nodiscard]] inline bool is_figure(const engine::SceneObject& o) {
    const engine::SceneObject* body = o.find_child("Body");
    return body != nullptr && body->get_component<engine::Renderer>() != nullptr;
}

[[nodiscard]] inline bool on_screen(const engine::SceneObject& o) {
    const engine::SceneObject* root = &o;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    return std::string_view(root->name()).ends_with("Canvas");
}

[[nodiscard]] inline bool is_model_on_show(const engine::SceneObject& o) { return is_figure(o) && on_screen(o); }

}  // namespace app::window
