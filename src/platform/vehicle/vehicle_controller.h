#pragma once
// The vehicle package's controller on the bus: throttle, brake and steering drive the rigid body
// through a simple single-track model on flat ground. The body's drag and kinematic flag are
// honoured, so the game can hold the bus (drag 10 stops it within about a second) or let it roll
// (drag 0.01). Input counts only while the on-screen controls are shown, as a player's fingers
// can only reach what is there.

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace platform {

class VehicleController : public engine::Component {
public:
    static constexpr const char* type_name = "VehicleController";
    static void describe(engine::TypeBuilder<VehicleController>& t) {
        t.field("max_speed", &VehicleController::max_speed)
            .about("the top speed", "m/s")
            .field("acceleration", &VehicleController::acceleration)
            .about("the acceleration at full throttle", "m/s²")
            .field("brake_deceleration", &VehicleController::brake_deceleration)
            .about("the deceleration at full brake", "m/s²")
            .field("max_steer_angle", &VehicleController::max_steer_angle)
            .about("the front wheels' angle at full lock", "degrees")
            .field("wheelbase", &VehicleController::wheelbase)
            .about("the distance between the axles; it sets the turning circle", "m")
            .field("controls", &VehicleController::controls)
            .about("the on-screen driving controls; input counts only while they are shown; none: always")
            .state("throttle", &VehicleController::throttle)
            .state("brake", &VehicleController::brake)
            .state("steer", &VehicleController::steer)
            .property<float>("speed", [](const VehicleController& v) { return v.speed(); });
    }

    float max_speed = 22.0F;          // m/s
    float acceleration = 3.5F;        // m/s² at full throttle
    float brake_deceleration = 8.0F;  // m/s² at full brake
    float max_steer_angle = 35.0F;    // degrees of the front wheels at full lock
    float wheelbase = 6.0F;           // m between the axles; sets the turning circle
    engine::ObjectRef controls;       // the on-screen driving controls; none: input always counts

    // The driver's input: throttle and brake 0..1, steer -1 (left) .. 1 (right).
    float throttle = 0.0F;
    float brake = 0.0F;
    float steer = 0.0F;

    // Signed speed along the bus's forward, m/s.
    [[nodiscard]] float speed() const { return speed_; }
    // Input reaches the wheels (the controls are shown).
    [[nodiscard]] bool has_control() const;

protected:
    void update() override;

private:
    float speed_ = 0.0F;
};

}  // namespace platform
