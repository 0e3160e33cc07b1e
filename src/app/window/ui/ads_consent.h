#pragma once
// The consent form as the game's own dialog while the consent stand-in shows it, waiting for a
// person's answer (ConsentPlatform::set_person_answers) or for its simulated player's: a card over a dimmed backdrop that takes every tap, its
// title, its text wrapped, and the two answers side by side, as large as a thumb wants them.

#include "app/window/ui/overlay_screen.h"
#include "app/window/ui/ui_drawn.h"

namespace engine {
class World;
}

namespace app::window {

void draw_consent_form(engine::World& world, const OverlayMetrics& metrics, OverlayScreen& screen, DrawnLayout& drawn);

}  // namespace app::window
