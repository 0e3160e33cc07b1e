/*
 * Translates SDL key codes into the overlay's keys, and turns a shortcut key into a tap on the
 * screens. A shortcut goes from key to icon name, from icon to the control wearing it in the given
 * frame, and from control to a point to tap.
 */
#include "app/window/key_map.h"

#include <algorithm>
#include <variant>

#include "engine/ui/focus.h"
#include "engine/ui/tap.h"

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

std::optional<std::string_view> shortcut_icon(SDL_Keycode key) {
    switch (key) {
        case SDLK_h: return "horn";
        default: return std::nullopt;
    }
}

bool press_shortcut(engine::World& world, const engine::render::RenderFrame& frame, SDL_Keycode key) {
    const auto icon = shortcut_icon(key);
    if (!icon) {
        return false;
    }
    // Searched from the back, as later items are drawn over earlier ones. Quads without a control
    // are passed over, since they give nothing to press.
    const auto worn = std::find_if(frame.ui.rbegin(), frame.ui.rend(), [&](const engine::render::UiItem& item) {
        const auto* quad = std::get_if<engine::render::UiQuad>(&item);
        return quad != nullptr && quad->icon == *icon && !quad->control.empty();
    });
    if (worn == frame.ui.rend()) {
        return false;
    }
    const auto middle = engine::ui::middle_of(frame, std::get<engine::render::UiQuad>(*worn).control);
    // Without a middle no tap is made; a tap that reports no control counts as no press.
    return middle && !engine::ui::tap(world, frame, middle->first, middle->second).control.empty();
}

}  // namespace app::window
