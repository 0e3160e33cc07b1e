#pragma once
// The driver's hands on a keyboard: the keys held (arrows or WASD in every mode, and in the tilt
// mode the phone tilted with Q / E), and the throttle, brake and steer they add up to. The screen's
// own driving controls are the engine's (fingers on HoldControls), not these.

#include "platform/vehicle/mobile_input.h"

namespace app::window {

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
    // The command for a frame `seconds` long: the steering keys count in every mode, the tilt only
    // in its own. The phone's tilt follows Q / E at a hand's pace and levels out when neither is
    // held, so the bus coasts straight on.
    [[nodiscard]] DriverCommand step(float seconds, platform::MobileInputMode mode);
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
