#pragma once
// A tap on a screen, as a finger or a pointer makes it: the control drawn topmost under the point
// (hit testing over the frame's draw list) is used as a hand uses it, by the widgets' own rules. A
// button is pressed, a slider moves to where along it the tap landed, a pointer relay is clicked,
// an input field takes the tap (typing into it is its own act).

#include <string>

#include "engine/render/render_frame.h"
#include "engine/ui/widgets.h"

namespace engine {
class World;
}

namespace engine::ui {

struct TapOutcome {
    std::string control;  // the path of the control the tap reached; empty when it reached none
    Refusal refusal;      // why nothing happened, when nothing did
};

// Taps the point (pixels of the frame's surface) of `frame`, which was read from `world` as it stands.
[[nodiscard]] TapOutcome tap(World& world, const render::RenderFrame& frame, float x, float y);

}  // namespace engine::ui
