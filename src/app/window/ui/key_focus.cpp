/*
 * Moves a keyboard focus among a frame's controls and turns keys into taps. The state is one
 * control's name, empty when nothing has the focus: key_down() moves or uses it, keep_within()
 * replaces it once the frame no longer offers that control, and decorate() rings it. Since only
 * the name is kept, the control is looked up again in whichever frame is passed.
 */
#include "app/window/ui/key_focus.h"

#include <algorithm>
#include <variant>

#include "engine/ui/focus.h"
#include "engine/ui/tap.h"

namespace app::window {

namespace {

// The ring stands this far out from the control's face, in pixels.
constexpr float ring_width = 6.0F;
constexpr engine::Color ring_colour{1.0F, 0.85F, 0.2F, 1.0F};

// The use and back keys have no direction and would come out as right; key_down() handles both
// before it gets here.
engine::ui::Move move_of(NavKey key) {
    switch (key) {
        case NavKey::next: return engine::ui::Move::next;
        case NavKey::previous: return engine::ui::Move::previous;
        case NavKey::up: return engine::ui::Move::up;
        case NavKey::down: return engine::ui::Move::down;
        case NavKey::left: return engine::ui::Move::left;
        case NavKey::right:
        case NavKey::use:
        case NavKey::back: break;
    }
    return engine::ui::Move::right;
}

// Using a control means tapping its middle, so a key takes the same path as a finger. A control
// with no middle in this frame gets no tap, and the key counts as unused.
bool taps_middle(const engine::render::RenderFrame& frame, const std::string& control, const KeyFocus::TapAt& tap_at) {
    const auto middle = engine::ui::middle_of(frame, control);
    if (!middle) {
        return false;
    }
    tap_at(middle->first, middle->second);
    return true;
}

}  // namespace

bool shows_driving(const engine::render::RenderFrame& frame) {
    return std::any_of(frame.ui.begin(), frame.ui.end(), [](const engine::render::UiItem& item) {
        const auto* quad = std::get_if<engine::render::UiQuad>(&item);
        return quad != nullptr && !quad->hold.empty();
    });
}

bool KeyFocus::key_down(engine::World& world, const engine::render::RenderFrame& frame, NavKey key) {
    return key_down(frame, key, [&world, &frame](float x, float y) { (void)engine::ui::tap(world, frame, x, y); });
}

// The result tells whether the key did something. Arrows are refused while driving controls show,
// so they stay free for steering, but next and previous still move the focus then.
bool KeyFocus::key_down(const engine::render::RenderFrame& frame, NavKey key, const TapAt& tap_at) {
    switch (key) {
        case NavKey::back: {
            const auto back = engine::ui::back_control(frame);
            return back && taps_middle(frame, *back, tap_at);
        }
        case NavKey::use: return !focus_.empty() && taps_middle(frame, focus_, tap_at);
        case NavKey::up:
        case NavKey::down:
        case NavKey::left:
        case NavKey::right:
            if (shows_driving(frame)) {
                return false;
            }
            [[fallthrough]];
        case NavKey::next:
        case NavKey::previous:
            if (const auto moved = engine::ui::moved_focus(frame, focus_, move_of(key))) {
                focus_ = *moved;
                return true;
            }
            return false;
    }
    return false;
}

void KeyFocus::keep_within(const engine::render::RenderFrame& frame) {
    const auto controls = engine::ui::focusable(frame);
    const bool within = std::any_of(controls.begin(), controls.end(),
                                    [this](const engine::ui::Focusable& f) { return f.control == focus_; });
    // The focus falls back to the frame's back control, or to none where there is no such control.
    if (!within) {
        focus_ = engine::ui::back_control(frame).value_or(std::string());
    }
}

void KeyFocus::decorate(engine::render::RenderFrame& frame) const {
    if (focus_.empty()) {
        return;
    }
    const auto face = std::find_if(frame.ui.begin(), frame.ui.end(), [this](const engine::render::UiItem& item) {
        const auto* quad = std::get_if<engine::render::UiQuad>(&item);
        return quad != nullptr && quad->path == focus_;
    });
    if (face == frame.ui.end()) {
        return;
    }
    const auto& quad = std::get<engine::render::UiQuad>(*face);
    engine::render::UiQuad ring;
    ring.path = quad.path;
    ring.widget = "Image";
    // A face of 200 x 80 at (100, 50) gets a ring of 212 x 92 at (94, 44). The corner radius grows
    // by the same 6, which keeps the rim even around the corners.
    ring.rect = {quad.rect.x - ring_width, quad.rect.y - ring_width, quad.rect.width + 2.0F * ring_width,
                 quad.rect.height + 2.0F * ring_width};
    ring.color = ring_colour;
    ring.corner_radius = quad.corner_radius + ring_width;
    ring.clip = quad.clip;
    // The ring reaches past the control, so it must not take taps meant for what lies beside it.
    ring.blocks_taps = false;
    // Put just before the face, the ring is drawn beneath it and only its rim shows. It bears the
    // control's path, so a second call on the same frame would find the ring first and put another
    // around it.
    frame.ui.insert(face, ring);
}

}  // namespace app::window
