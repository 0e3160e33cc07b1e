/*
 * Drives the bus and presses buttons while the world's AutopilotSwitch is on and no full-screen ad
 * is up. Each update either lets go of the controls or runs `drive` and then `press`. `drive`
 * takes the first shown route, has `followed` turn it into a cached Route, and writes throttle,
 * brake and steer to the VehicleController on the same object. `press` works from its own timers
 * and does not depend on the route.
 */
#include "platform/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "platform/ads/mobile_ads.h"
#include "platform/autopilot/route.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

void AutopilotSwitch::set(bool on) {
    if (on != on_) {
        on_ = on;
        world_.log().emit("autopilot", engine::Json{{"on", on}});
    }
}

bool AutopilotSwitch::covered_by_ad() const { return world_.service<ads::MobileAds>().full_screen_ad_on_screen(); }

void Autopilot::update() {
    auto& hands = world().service<AutopilotSwitch>();
    if (!hands.on() || hands.covered_by_ad()) {
        // Letting go happens once, on the first idle update; after that the vehicle's inputs are
        // left alone for whoever else sets them.
        if (driving_) {
            let_go();
        }
        return;
    }
    // MenuAutopilot reads this flag to head for the exit instead of choosing another level.
    hands.note_played();
    driving_ = true;
    drive();
    press();
}

void Autopilot::let_go() {
    driving_ = false;
    // With both lists emptied, a button still up when driving resumes waits the full delay again
    // and can be pressed a second time.
    shown_for_.clear();
    pressed_.clear();
    if (auto* vehicle = object().get_component<VehicleController>()) {
        vehicle->throttle = 0.0F;
        vehicle->brake = 0.0F;
        vehicle->steer = 0.0F;
    }
}

const Route& Autopilot::followed(const engine::ObjectRef* shown) {
    // A level's route stands still while it is driven: it is read again only when another one
    // is shown (the next level's) or the shown one gains or loses waypoints.
    if (shown == nullptr) {
        // Forgetting the root makes the same route be read afresh if it is shown again.
        route_root_ = {};
        route_ = Route{};
    } else if (const engine::SceneObject& root = *shown->get();
               route_root_.get() != &root || route_points_ != root.children().size()) {
        route_root_ = *shown;
        route_points_ = root.children().size();
        route_ = Route(root);
        if (route_.size() < 2) {
            // A route it cannot follow leaves the bus standing: said once, when it is shown.
            world().log().warning(fmt::format("Autopilot: the route {} has {} waypoint(s); the bus needs two to "
                                              "drive and stands still",
                                              root.path(), route_.size()));
        }
    }
    return route_;
}

void Autopilot::drive() {
    auto* vehicle = object().get_component<VehicleController>();
    if (vehicle == nullptr) {
        return;
    }
    const engine::ObjectRef* shown = nullptr;
    for (const auto& ref : routes) {
        if (const engine::SceneObject* r = ref.get(); r != nullptr && r->active_in_hierarchy()) {
            shown = &ref;
            break;
        }
    }
    const Route& route = followed(shown);
    if (route.size() < 2) {
        vehicle->throttle = 0.0F;
        vehicle->brake = 1.0F;
        vehicle->steer = 0.0F;
        return;
    }
    const engine::SceneObject& bus = object();
    // Height is dropped to match the flattened waypoints, so distances are measured on the ground.
    const engine::Vec3 position = Route::flat(bus.position());
    progress_ = route.project(position);
    const float remaining = route.length() - progress_;

    // Pure pursuit: steer along the arc that meets the route a little way ahead.
    const engine::Vec3 goal = route.at(progress_ + look_ahead);
    // In the bus's own frame z points ahead and x sideways, so `alpha` below is 0 when the goal is
    // straight ahead.
    const engine::Vec3 local = glm::inverse(bus.rotation()) * (goal - position);
    // The floor of 1 m keeps the division below finite when the goal is right at the bus.
    const float reach = std::max(std::sqrt(local.x * local.x + local.z * local.z), 1.0F);
    const float alpha = std::atan2(local.x, local.z);
    // The arc's curvature is 2 sin(alpha) / reach, and its product with the wheelbase is the
    // tangent of the wheel angle. A 5 m wheelbase, 30 degrees and 14 m give atan(0.357), about 20
    // degrees.
    const float wheel = std::atan(2.0F * vehicle->wheelbase * std::sin(alpha) / reach);
    vehicle->steer = std::clamp(wheel / glm::radians(vehicle->max_steer_angle), -1.0F, 1.0F);

    // Slow for the bend ahead and for the end of the road.
    const float bend = std::acos(std::clamp(
        glm::dot(route.direction(progress_), route.direction(progress_ + 3.0F * look_ahead)), -1.0F, 1.0F));
    // With the default speeds a 45 degree bend gives 16 - 9 * 0.5 = 11.5 m/s; anything sharper
    // than 90 degrees stays at `corner_speed`.
    float target = cruise_speed - (cruise_speed - corner_speed) * std::min(1.0F, bend / glm::radians(90.0F));
    if (std::abs(alpha) > glm::radians(60.0F)) {
        target = std::min(target, corner_speed * 0.5F);  // facing away from the road: creep round
    }
    // The speed from which braking at 2.5 m/s² stops the bus 2 m short of the end: with 22 m left,
    // sqrt(5 * 20) = 10 m/s.
    target = std::min(target, std::sqrt(2.0F * 2.5F * std::max(remaining - 2.0F, 0.0F)));
    const float error = target - vehicle->speed();
    vehicle->throttle = std::clamp(error * 0.5F, 0.0F, 1.0F);
    // Up to 1 m/s too fast the bus just coasts, which keeps it from flicking between throttle and
    // brake; 2 m/s too fast brakes at 0.6.
    vehicle->brake = error < -1.0F ? std::clamp(-error * 0.3F, 0.0F, 1.0F) : 0.0F;
    // Near the end the target is 0, yet a slow roll falls in the coasting band above, so the brake
    // is forced on here.
    if (remaining < 1.0F) {
        vehicle->throttle = 0.0F;
        vehicle->brake = 1.0F;
    }
}

void Autopilot::press() {
    shown_for_.resize(presses.size(), 0.0F);
    pressed_.resize(presses.size(), false);
    for (std::size_t i = 0; i < presses.size(); ++i) {
        engine::Button* button = presses[i].get();
        const bool usable = button != nullptr && button->object().active_in_hierarchy() && button->interactable &&
                            button->enabled();
        if (!usable) {
            // A button that goes away is re-armed, so its next appearance gets a new wait and a
            // new press.
            shown_for_[i] = 0.0F;
            pressed_[i] = false;
            continue;
        }
        if (pressed_[i]) {
            continue;
        }
        shown_for_[i] += engine::Clock::unscaled_delta_time();
        // The small tolerance stops rounding in the summed frame times from delaying the press by
        // a frame.
        if (shown_for_[i] + 1e-4F >= press_delay) {
            pressed_[i] = true;
            button->click();
        }
    }
}

}  // namespace platform
