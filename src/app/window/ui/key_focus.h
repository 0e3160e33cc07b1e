#pragma once
// The screens without a pointer: Tab and Shift+Tab go to the next control and the one before, the
// arrows to the nearest control that way, Enter or Space uses the one in focus as a tap on its
// middle would, and Escape (a phone's Back) presses the topmost shown button that answers it. While
// the level's driving controls are on screen the arrows are the bus's, as are WASD always. The
// control in focus wears a ring, drawn under its face.

#include <functional>
#include <string>

#include "engine/render/render_frame.h"

namespace engine {
class World;
}

namespace app::window {

enum class NavKey { next, previous, up, down, left, right, use, back };

class KeyFocus {
public:
    // Whether the key was the screens' (the bus does not hear it). Back with no button to answer it
    // is not: the caller then leaves as the window's close does.
    bool key_down(engine::World& world, const engine::render::RenderFrame& frame, NavKey key);
    // The same over controls that are not the world's (the overlay's own): a use or Back taps the
    // control's middle through `tap_at`.
    using TapAt = std::function<void(float x, float y)>;
    bool key_down(const engine::render::RenderFrame& frame, NavKey key, const TapAt& tap_at);
    // Where the focus is on no control of `frame`, the button there that answers Back takes it (an
    // ad's close, which Enter then presses), or none does: a question with no such button leans to
    // no answer, and the first arrow or Tab picks its first control.
    void keep_within(const engine::render::RenderFrame& frame);
    // Puts the focus ring into the draw list, just under the focused control's face; nothing when
    // no control has focus or it is no longer drawn.
    void decorate(engine::render::RenderFrame& frame) const;
    [[nodiscard]] const std::string& focus() const { return focus_; }

private:
    std::string focus_;
};

// Whether the frame shows controls a finger holds (the level's pedals and wheel): the arrows drive.
[[nodiscard]] bool shows_driving(const engine::render::RenderFrame& frame);

}  // namespace app::window
