/*
 * Turns the held keys into a driver's command, with pedals and steering keys acting at once and
 * the tilt moving gradually.
 */
#include "app/window/ui/driving_input.h"

#include <algorithm>

namespace app::window {

namespace {

float direction(bool negative, bool positive) {
    return (positive ? 1.0F : 0.0F) - (negative ? 1.0F : 0.0F);
}

// The min and max stop the value at its target, so a long frame cannot overshoot.
float approach(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

}  // namespace

void DrivingInput::hold(Control control, bool held) {
    switch (control) {
        case Control::throttle: throttle_ = held; break;
        case Control::brake: brake_ = held; break;
        case Control::left: left_ = held; break;
        case Control::right: right_ = held; break;
        case Control::tilt_left: tilt_left_ = held; break;
        case Control::tilt_right: tilt_right_ = held; break;
    }
}

DriverCommand DrivingInput::step(float seconds, platform::MobileInputMode mode) {
    // At 60 frames a second a step is 3 / 60 = 0.05, so full tilt takes 20 frames. Negative time
    // counts as none, as it would push the tilt away from its target.
    tilt_ = approach(tilt_, direction(tilt_left_, tilt_right_), tilt_rate * std::max(seconds, 0.0F));
    float steer = direction(left_, right_);
    if (mode == platform::MobileInputMode::tilt) {
        steer += tilt_;
    }
    DriverCommand command;
    command.throttle = throttle_ ? 1.0F : 0.0F;
    command.brake = brake_ ? 1.0F : 0.0F;
    command.steer = std::clamp(steer, -1.0F, 1.0F);
    return command;
}

}  // namespace app::window
