#pragma once
// Moving between a screen's controls without a pointer: arrows (or a gamepad's stick) go to the
// nearest control that way, Tab and Shift+Tab to the next and the one before in drawing order,
// Enter uses the one in focus as a tap on its middle would. Escape (a phone's Back) presses the
// topmost shown button that says it answers Back: a dialog's No, a panel's Close, the level's
// pause, the menu's exit, which asks before anything is left.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/render_frame.h"

namespace engine::ui {

enum class Move { up, down, left, right, next, previous };

struct Focusable {
    std::string control;
    render::UiRect rect;
};

// The controls a hand can use in the frame, once each, in drawing order: hidden or switched-off
// ones are not drawn, ones that are not interactable are left out.
[[nodiscard]] std::vector<Focusable> focusable(const render::RenderFrame& frame);

// Where focus goes from `current` (a control's path; empty or gone: nowhere yet, so the first
// control takes it). Arrows pick the nearest control whose middle lies that way, none: it stays.
[[nodiscard]] std::optional<std::string> moved_focus(const render::RenderFrame& frame, const std::string& current,
                                                     Move move);

// The point of the surface a tap on the control would land on: its middle, where it is drawn.
[[nodiscard]] std::optional<std::pair<float, float>> middle_of(const render::RenderFrame& frame,
                                                               const std::string& control);

// The button Escape or Back presses now: of the shown ones marked for it, the one of the screen on
// top (the last drawn backdrop above it), the last drawn of those.
[[nodiscard]] std::optional<std::string> back_control(const render::RenderFrame& frame);

}  // namespace engine::ui
