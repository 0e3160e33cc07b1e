/*
 * Passes the held keys' command to the first active vehicle controller in the world, writing to it
 * only while the keys command something and once more when they stop.
 */
#include "app/window/ui/driving_controls.h"

#include "engine/core/world.h"
#include "platform/vehicle/mobile_input.h"
#include "platform/vehicle/vehicle_controller.h"

namespace app::window {

namespace {

platform::VehicleController* driven_bus(const engine::World& world) {
    const engine::TypeInfo* type = world.registry().find<platform::VehicleController>();
    if (type == nullptr) {
        return nullptr;
    }
    for (auto* component : world.components_of(*type)) {
        if (component->active_and_enabled()) {
            return static_cast<platform::VehicleController*>(component);
        }
    }
    return nullptr;
}

}  // namespace

void DrivingControls::step(engine::World& world, float seconds) {
    platform::VehicleController* bus = driven_bus(world);
    const auto mode = platform::mobile_input_mode_from(world.state().input_mode)
                          .value_or(platform::MobileInputMode::steering_wheel);
    // Stepped even when there is no bus, so the tilt goes on following its keys.
    const DriverCommand command = input_.step(seconds, mode);
    // The first idle command after a busy one is still written: it sets throttle, brake and steer
    // to 0, where the bus would otherwise keep the last values.
    if (bus == nullptr || (command.idle() && !commanding_)) {
        commanding_ = false;
        return;
    }
    bus->throttle = command.throttle;
    bus->brake = command.brake;
    bus->steer = command.steer;
    commanding_ = !command.idle();
}

}  // namespace app::window
