#pragma once
// The driver's hands on a desktop: the keys held, the on-screen pedals and steering of the mode the
// game chose (a wheel dragged with the mouse, touch buttons, or the phone tilted with Q / E), and
// the throttle, brake and steer they add up to. Knows nothing of drawing, so it is tested alone.

#include "platform/vehicle/mobile_input.h"

namespace app::window {

// What the on-screen controls hold this frame.
struct ScreenHands {
    bool gas = false;
    bool brake = false;
    bool left = false;   // the touch buttons
    bool right = false;
    float wheel = 0.0F;  // the wheel's turn, -1 (full left) .. 1 (full right)
};

struct DriverCommand {
    float throttle = 0.0F;
    float brake = 0.0F;
    float steer = 0.0F;

    [[nodiscard]] bool idle() const { return throttle == 0.0F && brake == 0.0F && steer == 0.0F; }
    friend bool operator==(const DriverCommand&, const DriverCommand&) = default;
};

class DrivingInput {
public:
    enum class Control { throttle, brake, left, right, tilt_left, tilt_right };

    void hold(Control control, bool held);
    // The command for a frame `seconds` long: the keys count in every mode, the screen's hands
    // only in theirs. The phone's tilt follows Q / E at a hand's pace and levels out when neither
    // is held, so the bus coasts straight on.
    [[nodiscard]] DriverCommand step(float seconds, const ScreenHands& hands, platform::MobileInputMode mode);
    [[nodiscard]] float tilt() const { return tilt_; }

    static constexpr float tilt_rate = 3.0F;  // full tilt from level in a third of a second

private:
    bool throttle_ = false;
    bool brake_ = false;
    bool left_ = false;
    bool right_ = false;
    bool tilt_left_ = false;
    bool tilt_right_ = false;
    float tilt_ = 0.0F;
};

}  // namespace app::window
