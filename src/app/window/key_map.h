#pragma once
// SDL's keys as the overlay knows them: arrows, WASD and the tilt keys Q and E; and the keys that
// press a button of the screens wherever it stands, H the horn.

#include <SDL_keycode.h>

#include <optional>
#include <string_view>

#include "app/window/ui/overlay.h"
#include "engine/render/render_frame.h"

namespace engine {
class World;
}

namespace app::window {

[[nodiscard]] OverlayInput::Key overlay_key(SDL_Keycode key);

// The icon of the button a key presses: the game's screens name no keys, so a key finds its button
// by what it wears. None for any other key.
[[nodiscard]] std::optional<std::string_view> shortcut_icon(SDL_Keycode key);

// Presses the button of `key`'s icon in the frame (the last drawn that wears it) as a tap on its
// middle does, so a button under a panel is out of reach as it is for a finger. False when the key
// presses none or the frame shows no such button.
bool press_shortcut(engine::World& world, const engine::render::RenderFrame& frame, SDL_Keycode key);

}  // namespace app::window
