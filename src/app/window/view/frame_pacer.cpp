#include "app/window/view/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace app::window {

int FramePacer::advance(double wall_seconds) {
    // A clock that went backwards or gave nothing usable adds no time.
    const double delta = std::isfinite(wall_seconds) ? std::clamp(wall_seconds, 0.0, longest_frame) : 0.0;
    carried_ += delta;
    // A hair of slack keeps 60 frames of exactly 1/60 s from leaving the last step for later.
    const int steps = static_cast<int>(std::floor((carried_ + 1e-9) / step_seconds));
    carried_ = std::max(0.0, carried_ - steps * step_seconds);
    return steps;
}

}  // namespace app::window
