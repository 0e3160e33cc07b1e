#pragma once
// The game's screens as a player sees them: every active panel (an active child, showing something,
// of a root that holds screens, as the render frame tells them apart) as a window of its own, with
// its widgets in the order of the hierarchy: buttons (greyed while not interactable), sliders, text labels, text fields, and images as named
// placeholders. A player's hand on a widget goes through the console's own rules (widgets.h).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/window/ui/ui_drawn.h"

namespace engine {
class Component;
class SceneObject;
class World;
}  // namespace engine

namespace app::window {

// What a hand did, to be run once the frame's drawing is over: a binding may hide, show or build
// objects, which must not happen while the tree is walked.
using Uses = std::vector<std::function<void()>>;

// The panels to draw, in creation order of their roots, then hierarchy order.
[[nodiscard]] std::vector<engine::SceneObject*> active_panels(const engine::World& world);

// The window's rows, in pixels, that no banner covers: the screens are laid out between them.
struct FreeBand {
    float top = 0.0F;
    float bottom = 0.0F;
};

class PanelView {
public:
    void draw(engine::World& world, FreeBand band, DrawnLayout& drawn, Uses& uses);

private:
    void draw_object(engine::SceneObject& object, DrawnLayout& drawn, Uses& uses);
    void draw_component(engine::Component& component, DrawnLayout& drawn, Uses& uses);

    // The text a player is typing into a field, until it is confirmed.
    std::map<const engine::Component*, std::string> edits_;
    std::map<const engine::Component*, std::string> kept_edits_;
};

}  // namespace app::window
