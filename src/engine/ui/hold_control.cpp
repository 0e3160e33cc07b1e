#include "engine/ui/hold_control.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Closer to a wheel's centre than this (pixels) a finger's angle jumps with every pixel it moves,
// so there it turns nothing.
constexpr float still_radius = 8.0F;

float angle_round(glm::vec2 centre, glm::vec2 at) {
    const glm::vec2 d = at - centre;
    // y runs down the screen, so a growing angle is a clockwise turn: steering right.
    return glm::degrees(std::atan2(d.y, d.x));
}

// The shorter way from one angle to another, -180 .. 180 degrees.
float swept(float from, float to) {
    float d = std::fmod(to - from, 360.0F);
    if (d > 180.0F) {
        d -= 360.0F;
    } else if (d < -180.0F) {
        d += 360.0F;
    }
    return d;
}

}  // namespace

void HoldControl::describe(TypeBuilder<HoldControl>& t) {
    t.field("axis", &HoldControl::axis)
        .one_of({"throttle", "brake", "steer"})
        .about("the driving axis it moves: throttle, brake or steer")
        .field("kind", &HoldControl::kind)
        .one_of({"pedal", "wheel"})
        .about("pedal: at its push while a finger holds it; wheel: turned as the finger drags round its centre")
        .field("push", &HoldControl::push)
        .range(-1.0, 1.0)
        .about("a pedal's value while held: 1 for gas or brake, -1 or 1 for a steering button")
        .field("lock_angle", &HoldControl::lock_angle)
        .range(10.0, 720.0)
        .about("how far a wheel turns to full lock", "degrees")
        .field("input_mode", &HoldControl::input_mode)
        .one_of({"", "steering_wheel", "buttons", "tilt"})
        .about("the mobile input mode it is drawn and counts in (steering_wheel, buttons, tilt); empty: every mode")
        .property<float>("value", [](const HoldControl& c) { return c.value(); })
        .property<bool>("held", [](const HoldControl& c) { return c.held(); });
}

void HoldControl::grip(glm::vec2 centre, glm::vec2 at) {
    if (!held_) {
        turned_ = 0.0F;
    }
    held_ = true;
    last_angle_ = angle_round(centre, at);
    value_ = is_wheel() ? turned_ / std::max(lock_angle, 1.0F) : push;
}

void HoldControl::drag(glm::vec2 centre, glm::vec2 at) {
    if (!held_ || !is_wheel() || glm::length(at - centre) < still_radius) {
        return;
    }
    const float angle = angle_round(centre, at);
    const float lock = std::max(lock_angle, 1.0F);
    // Held at the lock, so a turn back answers at once however far the finger went past it.
    turned_ = std::clamp(turned_ + swept(last_angle_, angle), -lock, lock);
    last_angle_ = angle;
    value_ = turned_ / lock;
}

void HoldControl::let_go() {
    held_ = false;
    turned_ = 0.0F;
    value_ = 0.0F;
}

bool HoldControl::in_mode(const World& world) const {
    return input_mode.empty() || input_mode == world.state().input_mode;
}

const HoldControl* shown_hold(const SceneObject& object, const World& world) {
    const auto* control = object.get_component<HoldControl>();
    return control != nullptr && control->active_and_enabled() && control->in_mode(world) ? control : nullptr;
}

}  // namespace engine
