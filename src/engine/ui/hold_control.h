#pragma once
// A control a finger holds rather than taps: a pedal, which stands at its push while held and at
// 0 once let go, or a steering wheel, turned by dragging round its centre and back at 0 once let
// go. The axis it drives (throttle, brake or steer) is read by whatever drives (the vehicle's
// mobile input); a control that names an input mode is shown, and counts, only in that mode.

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace engine {

class World;

class HoldControl : public Component {
public:
    static constexpr const char* type_name = "HoldControl";
    static void describe(TypeBuilder<HoldControl>& t);

    std::string axis = "throttle";  // "throttle", "brake" or "steer"
    std::string kind = "pedal";     // "pedal" or "wheel"
    float push = 1.0F;              // a pedal's value while held (-1 for a steer-left button)
    float lock_angle = 90.0F;       // degrees a wheel turns to full lock
    std::string input_mode;         // the mobile input mode it belongs to; empty: every mode

    // A finger takes hold at `at` of a control whose rectangle's centre is `centre` (surface
    // pixels). A wheel already held keeps its turn: the new finger turns it on from there.
    void grip(glm::vec2 centre, glm::vec2 at);
    // The holding finger is now at `at`: a wheel turns by the angle it swept round `centre`.
    void drag(glm::vec2 centre, glm::vec2 at);
    void let_go();

    [[nodiscard]] bool held() const { return held_; }
    // The axis value: a pedal's push while held, a wheel's turn over its lock (-1 .. 1), else 0.
    [[nodiscard]] float value() const { return value_; }
    [[nodiscard]] bool is_wheel() const { return kind == "wheel"; }
    // Shown in the world's current input mode.
    [[nodiscard]] bool in_mode(const World& world) const;

protected:
    // A control hidden while held would otherwise stand held when it shows again.
    void on_disable() override { let_go(); }

private:
    bool held_ = false;
    float value_ = 0.0F;
    float turned_ = 0.0F;      // degrees, clockwise on the screen
    float last_angle_ = 0.0F;  // degrees, of the finger round the centre
};

// The HoldControl that makes `object` a control a finger holds, when it is shown in the current mode.
[[nodiscard]] const HoldControl* shown_hold(const SceneObject& object, const World& world);

}  // namespace engine
