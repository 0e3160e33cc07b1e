#pragma once
// The order a frame is drawn in: each root in the order it was made, then its active objects,
// parents before children, children in their order. Inactive and destroyed objects, and all
// below them, draw nothing.

#include <functional>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {
class World;
}  // namespace engine

namespace engine::render {

[[nodiscard]] std::vector<const SceneObject*> active_roots(const World& world);

// `visit` for `object` and each active object below it, in drawing order.
void walk_active(const SceneObject& object, const std::function<void(const SceneObject&)>& visit);

// The object's component of type T when it is enabled (the object is active when walked).
template <class T>
[[nodiscard]] const T* shown(const SceneObject& object) {
    const T* c = object.get_component<T>();
    return c != nullptr && c->active_and_enabled() ? c : nullptr;
}

// A root that holds screens rather than the world: one with a control (button, slider, input
// field) or a screen rectangle on it or anywhere below it, shown or not. Texts and renderers
// elsewhere are the world's: signs and billboards.
[[nodiscard]] bool holds_screens(const SceneObject& root);

}  // namespace engine::render
