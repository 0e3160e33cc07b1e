/*
 * Stores a reference to the world, so the world must outlive the overlay.
 */
#include "app/window/overlay.h"

namespace app::window {

Overlay::Overlay(engine::World& world) : world_(world) {}

void Overlay::draw() {}

void Overlay::handle_key(OverlayInput::Key key, bool pressed) {
    static_cast<void>(key);
    static_cast<void>(pressed);
}

}  // namespace app::window
