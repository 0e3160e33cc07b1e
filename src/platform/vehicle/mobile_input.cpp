/*
 * Keeps the chosen input mode in the world's state as a name, and turns the held on-screen
 * controls into driving axes. touch_axes() starts with every axis empty and lets each control that
 * is both held and shown add its value, so an axis left empty tells the caller that no finger
 * rules it.
 */
#include "platform/vehicle/mobile_input.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/hold_control.h"

namespace platform {

std::string_view to_string(MobileInputMode mode) {
    switch (mode) {
        case MobileInputMode::steering_wheel: return "steering_wheel";
        case MobileInputMode::buttons: return "buttons";
        case MobileInputMode::tilt: return "tilt";
    }
    return "steering_wheel";
}

std::optional<MobileInputMode> mobile_input_mode_from(std::string_view name) {
    // Matching goes through to_string(), so both directions share one set of names; the match is
    // exact, and any other text gives no mode.
    for (const auto mode : {MobileInputMode::steering_wheel, MobileInputMode::buttons, MobileInputMode::tilt}) {
        if (to_string(mode) == name) {
            return mode;
        }
    }
    return std::nullopt;
}

// Selecting the mode that is already on still counts as a choice: it is logged all the same.
void set_mobile_input_mode(engine::World& world, MobileInputMode mode) {
    world.state().input_mode = std::string(to_string(mode));
    world.log().emit("input_mode", engine::Json{{"mode", to_string(mode)}});
}

namespace {

// Two fingers on one axis (both steering buttons, say) add up, as far as the axis goes.
void add(std::optional<float>& axis, float value, float low) {
    // Values of 0.7 and 0.6 give 1, not 1.3. Steering values of -1 and 1 give 0, but the axis is
    // then present, so it still overrides other input.
    axis = std::clamp(axis.value_or(0.0F) + value, low, 1.0F);
}

}  // namespace

TouchAxes touch_axes(const engine::World& world) {
    TouchAxes axes;
    const engine::TypeInfo* type = world.registry().find<engine::HoldControl>();
    if (type == nullptr) {
        return axes;
    }
    for (const engine::Component* component : world.components_of(*type)) {
        const auto& control = static_cast<const engine::HoldControl&>(*component);
        if (!control.held() || engine::shown_hold(control.object(), world) == nullptr) {
            continue;
        }
        if (control.axis == "throttle") {
            add(axes.throttle, control.value(), 0.0F);
        } else if (control.axis == "brake") {
            add(axes.brake, control.value(), 0.0F);
        } else if (control.axis == "steer") {
            // Steering alone may go below zero; a control with any other axis name is ignored.
            add(axes.steer, control.value(), -1.0F);
        }
    }
    return axes;
}

}  // namespace platform
