#include "platform/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "platform/ads/mobile_ads.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

namespace {

struct Route {
    std::vector<engine::Vec3> points;  // on the ground plane (y = 0)
    std::vector<float> starts;         // distance along the route at each point
    [[nodiscard]] float length() const { return starts.empty() ? 0.0F : starts.back(); }

    [[nodiscard]] engine::Vec3 at(float s) const {
        s = std::clamp(s, 0.0F, length());
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (s <= starts[i] || i + 1 == points.size()) {
                const float span = starts[i] - starts[i - 1];
                const float t = span > 0.0F ? (s - starts[i - 1]) / span : 0.0F;
                return points[i - 1] + (points[i] - points[i - 1]) * t;
            }
        }
        return points.front();
    }
    // Heading of the segment under distance s, as a unit vector.
    [[nodiscard]] engine::Vec3 direction(float s) const {
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (s < starts[i] || i + 1 == points.size()) {
                const engine::Vec3 d = points[i] - points[i - 1];
                const float n = glm::length(d);
                return n > 0.0F ? d / n : engine::Vec3{0.0F, 0.0F, 1.0F};
            }
        }
        return {0.0F, 0.0F, 1.0F};
    }
    // Distance along the route of the route's point nearest to p.
    [[nodiscard]] float project(const engine::Vec3& p) const {
        float best_s = 0.0F;
        float best_d = INFINITY;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const engine::Vec3 a = points[i - 1];
            const engine::Vec3 ab = points[i] - a;
            const float len2 = glm::dot(ab, ab);
            const float t = len2 > 0.0F ? std::clamp(glm::dot(p - a, ab) / len2, 0.0F, 1.0F) : 0.0F;
            const engine::Vec3 q = a + ab * t;
            const float d = glm::dot(p - q, p - q);
            if (d < best_d) {
                best_d = d;
                best_s = starts[i - 1] + t * (starts[i] - starts[i - 1]);
            }
        }
        return best_s;
    }
};

engine::Vec3 flat(engine::Vec3 v) {
    v.y = 0.0F;
    return v;
}

Route read_route(const engine::SceneObject& root) {
    Route r;
    for (const engine::SceneObject* point : root.children()) {
        const engine::Vec3 p = flat(point->position());
        r.starts.push_back(r.points.empty() ? 0.0F : r.starts.back() + glm::length(p - r.points.back()));
        r.points.push_back(p);
    }
    return r;
}

}  // namespace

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
        if (driving_) {
            let_go();
        }
        return;
    }
    hands.note_played();
    driving_ = true;
    drive();
    press();
}

void Autopilot::let_go() {
    driving_ = false;
    shown_for_.clear();
    pressed_.clear();
    if (auto* vehicle = object().get_component<VehicleController>()) {
        vehicle->throttle = 0.0F;
        vehicle->brake = 0.0F;
        vehicle->steer = 0.0F;
    }
}

void Autopilot::drive() {
    auto* vehicle = object().get_component<VehicleController>();
    if (vehicle == nullptr) {
        return;
    }
    const engine::SceneObject* shown = nullptr;
    for (const auto& ref : routes) {
        if (const engine::SceneObject* r = ref.get(); r != nullptr && r->active_in_hierarchy()) {
            shown = r;
            break;
        }
    }
    const Route route = shown != nullptr ? read_route(*shown) : Route{};
    if (route.points.size() < 2) {
        vehicle->throttle = 0.0F;
        vehicle->brake = 1.0F;
        vehicle->steer = 0.0F;
        return;
    }
    const engine::SceneObject& bus = object();
    const engine::Vec3 position = flat(bus.position());
    progress_ = route.project(position);
    const float remaining = route.length() - progress_;

    // Pure pursuit: steer along the arc that meets the route a little way ahead.
    const engine::Vec3 goal = route.at(progress_ + look_ahead);
    const engine::Vec3 local = glm::inverse(bus.rotation()) * (goal - position);
    const float reach = std::max(std::sqrt(local.x * local.x + local.z * local.z), 1.0F);
    const float alpha = std::atan2(local.x, local.z);
    const float wheel = std::atan(2.0F * vehicle->wheelbase * std::sin(alpha) / reach);
    vehicle->steer = std::clamp(wheel / glm::radians(vehicle->max_steer_angle), -1.0F, 1.0F);

    // Slow for the bend ahead and for the end of the road.
    const float bend = std::acos(std::clamp(
        glm::dot(route.direction(progress_), route.direction(progress_ + 3.0F * look_ahead)), -1.0F, 1.0F));
    float target = cruise_speed - (cruise_speed - corner_speed) * std::min(1.0F, bend / glm::radians(90.0F));
    if (std::abs(alpha) > glm::radians(60.0F)) {
        target = std::min(target, corner_speed * 0.5F);  // facing away from the road: creep round
    }
    target = std::min(target, std::sqrt(2.0F * 2.5F * std::max(remaining - 2.0F, 0.0F)));
    const float error = target - vehicle->speed();
    vehicle->throttle = std::clamp(error * 0.5F, 0.0F, 1.0F);
    vehicle->brake = error < -1.0F ? std::clamp(-error * 0.3F, 0.0F, 1.0F) : 0.0F;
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
            shown_for_[i] = 0.0F;
            pressed_[i] = false;
            continue;
        }
        if (pressed_[i]) {
            continue;
        }
        shown_for_[i] += engine::Clock::unscaled_delta_time();
        if (shown_for_[i] + 1e-4F >= press_delay) {
            pressed_[i] = true;
            button->click();
        }
    }
}

}  // namespace platform
