#pragma once
// The vehicle package's global input mode on a phone: a steering wheel on screen, touch buttons,
// or tilting the phone. The game selects it; the package reads it for every vehicle.

#include <optional>
#include <string_view>

namespace engine {
class World;
}

namespace platform {

enum class MobileInputMode { steering_wheel, buttons, tilt };

// "steering_wheel", "buttons" or "tilt": what World::state().input_mode holds.
[[nodiscard]] std::string_view to_string(MobileInputMode mode);
[[nodiscard]] std::optional<MobileInputMode> mobile_input_mode_from(std::string_view name);

void set_mobile_input_mode(engine::World& world, MobileInputMode mode);

// What the fingers hold on the screen's driving controls (HoldControl) shown in the current mode:
// each axis is there only while a finger holds a control of it, and then it rules that axis.
struct TouchAxes {
    std::optional<float> throttle;  // 0 .. 1
    std::optional<float> brake;     // 0 .. 1
    std::optional<float> steer;     // -1 (left) .. 1 (right)
};
[[nodiscard]] TouchAxes touch_axes(const engine::World& world);

}  // namespace platform
