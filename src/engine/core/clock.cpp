/*
 * Moves the clock on one frame: at scale 0.5, game time gains half a frame.
 */
#include "engine/core/clock.h"

namespace engine {

void Clock::advance() {
    ++frame_;
    scaled_frames_ += static_cast<double>(time_scale_);
}

}  // namespace engine
