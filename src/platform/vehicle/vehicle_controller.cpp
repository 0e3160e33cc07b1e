#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "platform/vehicle/mobile_input.h"

namespace platform {

namespace {
// Below this the bus is standing: drag alone never reaches exactly zero.
constexpr float standstill = 0.01F;
}  // namespace

bool VehicleController::has_control() const {
    // No controls named: input always counts. Named but gone: nothing to press.
    const auto& named = controls.weak();
    const bool none_named = !named.owner_before(std::weak_ptr<engine::SceneObject>{}) &&
                            !std::weak_ptr<engine::SceneObject>{}.owner_before(named);
    if (none_named) {
        return true;
    }
    const engine::SceneObject* panel = controls.get();
    return panel != nullptr && panel->active_in_hierarchy();
}

void VehicleController::update() {
    engine::SceneObject& bus = object();
    auto* body = bus.get_component<engine::Rigidbody>();
    if (body == nullptr || body->kinematic) {
        // A kinematic body is moved by nobody but its owner; the wheels do nothing to it.
        speed_ = 0.0F;
        return;
    }
    const float dt = world().clock().delta_time();
    if (dt <= 0.0F) {
        return;
    }
    const bool driven = has_control();
    // A finger on an on-screen control rules its axis; the others keep what was set (keys, a script, the autopilot).
    const TouchAxes touch = driven ? touch_axes(world()) : TouchAxes{};
    const float gas = driven ? std::clamp(touch.throttle.value_or(throttle), 0.0F, 1.0F) : 0.0F;
    const float stop = driven ? std::clamp(touch.brake.value_or(brake), 0.0F, 1.0F) : 0.0F;
    const float wheel = driven ? std::clamp(touch.steer.value_or(steer), -1.0F, 1.0F) : 0.0F;

    // The body's velocity is the one truth: whatever set it last (a script, a collision) counts.
    const engine::Vec3 forward = bus.forward();
    float v = glm::dot(body->velocity, forward);
    v += gas * acceleration * dt;
    if (stop > 0.0F) {
        const float slowed = stop * brake_deceleration * dt;
        v = std::abs(v) <= slowed ? 0.0F : v - std::copysign(slowed, v);
    }
    v = std::clamp(v, -max_speed, max_speed);
    // Linear drag, integrated implicitly so that no drag value can make the bus overshoot.
    v /= 1.0F + std::max(body->drag, 0.0F) * dt;
    if (std::abs(v) < standstill && gas == 0.0F) {
        v = 0.0F;
    }
    speed_ = v;

    if (v != 0.0F && wheel != 0.0F) {
        const float angle = glm::radians(wheel * max_steer_angle);
        const float yaw_rate = v * std::tan(angle) / std::max(wheelbase, 0.5F);
        // A positive turn about +y swings forward (+z) towards right (+x): positive steer is right.
        const engine::Quat turn = glm::angleAxis(yaw_rate * dt, engine::Vec3{0.0F, 1.0F, 0.0F});
        bus.set_rotation(glm::normalize(turn * bus.rotation()));
    }
    const engine::Vec3 heading = bus.forward();
    bus.set_position(bus.position() + heading * (v * dt));
    body->velocity = heading * v;
}

}  // namespace platform
