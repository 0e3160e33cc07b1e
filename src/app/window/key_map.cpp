/*
 * Translates SDL key codes into the overlay's own key set, so that the overlay handles no SDL
 * type; a key without a driving role becomes other, which moves no control.
 */
#include "app/window/key_map.h"

namespace app::window {

OverlayInput::Key overlay_key(SDL_Keycode key) {
    using Key = OverlayInput::Key;
    switch (key) {
        case SDLK_UP: return Key::up;
        case SDLK_DOWN: return Key::down;
        case SDLK_LEFT: return Key::left;
        case SDLK_RIGHT: return Key::right;
        case SDLK_w: return Key::w;
        case SDLK_a: return Key::a;
        case SDLK_s: return Key::s;
        case SDLK_d: return Key::d;
        case SDLK_q: return Key::q;
        case SDLK_e: return Key::e;
        default: return Key::other;
    }
}

}  // namespace app::window
