#pragma once
// SDL's keys as the overlay knows them: arrows, WASD and the tilt keys Q and E.

#include <SDL_keycode.h>

#include "app/window/ui/overlay.h"

namespace app::window {

[[nodiscard]] OverlayInput::Key overlay_key(SDL_Keycode key);

}  // namespace app::window
