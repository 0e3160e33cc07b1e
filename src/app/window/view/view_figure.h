#pragma once
// A figure is an object with a renderer named "Body". On a screen (below a root that holds
// screens), it is a model on show, such as the garage's bus, which the view from above draws as a
// bus (its body's paint and its active parts) and the panels leave out of their pictures. Both
// sides ask here, so a model is never a placeholder and a dot at once. Out in the world, what a
// thing is comes from its Look, not from here.

#include <vector>

#include "engine/components/rendering.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_frame.h"

namespace engine {
class World;
}

namespace app::window {

[[nodiscard]] inline bool is_figure(const engine::SceneObject& o) {
    const engine::SceneObject* body = o.find_child("Body");
    return body != nullptr && body->get_component<engine::Renderer>() != nullptr;
}

// Whether the object's root holds screens (a control or a screen rectangle at or below it).
[[nodiscard]] bool on_screen(const engine::SceneObject& o);

// Each active model on show, as the frame would list it were it the world's: the model first,
// then what is shown below it that has a renderer, in drawing order.
[[nodiscard]] std::vector<std::vector<engine::render::Instance>> models_on_show(const engine::World& world);

}  // namespace app::window
