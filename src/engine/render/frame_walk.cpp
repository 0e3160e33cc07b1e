/*
 * Finds a world's drawn roots and visits their trees depth first. active_roots picks the objects
 * without a parent, walk_active goes down from one of them, and holds_screens tells screen roots
 * from world roots. The pointers handed out are borrowed: the world goes on owning its objects.
 */
#include "engine/render/frame_walk.h"

#include <algorithm>

#include "engine/components/layout.h"
#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine::render {

namespace {

bool is_drawn(const SceneObject& object) { return object.active_in_hierarchy() && !object.is_destroyed(); }

bool has_screen_part(const SceneObject& object) {
    return object.get_component<Button>() != nullptr || object.get_component<Slider>() != nullptr ||
           object.get_component<InputField>() != nullptr || object.get_component<RectTransform>() != nullptr;
}

// Stops at the first match. It does not ask is_drawn, so hiding a panel leaves its root's answer
// unchanged.
bool screen_part_below(const SceneObject& object) {
    if (has_screen_part(object)) {
        return true;
    }
    const auto& children = object.children();
    return std::any_of(children.begin(), children.end(), [](const SceneObject* c) { return screen_part_below(*c); });
}

}  // namespace

std::vector<const SceneObject*> active_roots(const World& world) {
    std::vector<const SceneObject*> roots;
    for (const auto& object : world.objects()) {
        if (object->parent() == nullptr && is_drawn(*object)) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

void walk_active(const SceneObject& object, const std::function<void(const SceneObject&)>& visit) {
    if (!is_drawn(object)) {
        return;
    }
    visit(object);
    for (const SceneObject* child : object.children()) {
        walk_active(*child, visit);
    }
}

bool holds_screens(const SceneObject& root) { return screen_part_below(root); }

}  // namespace engine::render
