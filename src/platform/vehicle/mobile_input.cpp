#include "platform/vehicle/mobile_input.h"

#include "engine/core/world.h"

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

}  // namespace platform
