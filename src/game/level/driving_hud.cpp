/*
 * Turns the state of the bus, the coin balance and the level's stops into figures on the screen,
 * afresh each frame. start() collects the current level's stops once, so the level number has to
 * be set before it runs. late_update() keeps no tally: it counts the served stops again each time
 * and takes the first unserved one as the target for both the distance and the pointer.
 */
#include "game/level/driving_hud.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "game/common/level_no.h"
#include "game/common/refs.h"
#include "game/level/game_play.h"

namespace game {

namespace {

constexpr float km_per_hour_per_metre_per_second = 3.6F;

// A stop the level has put away (or that is gone) has been served.
bool served(const engine::ObjectRef& stop) {
    const engine::SceneObject* o = stop.get();
    return o == nullptr || o->is_destroyed() || !o->active_self();
}

// Height is left out, so a marker set above the road adds nothing: offsets of 3 along x and 4
// along z give 5 whatever y is.
float ground_distance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

}  // namespace

void DrivingHud::describe(engine::TypeBuilder<DrivingHud>& t) {
    t.field("bus", &DrivingHud::bus)
        .about("the bus: its rigid body gives the speed, its heading the pointer's straight ahead")
        .table("pickup_stops", &DrivingHud::pickup_stops, level_count)
        .about("the first stop of each level, where the passengers get on; one per level")
        .table("final_stops", &DrivingHud::final_stops, level_count)
        .about("the last stop of each level, where they get off; one per level")
        .field("speed_text", &DrivingHud::speed_text)
        .about("shows the bus's speed in km/h")
        .field("coins_text", &DrivingHud::coins_text)
        .about("shows the coin balance")
        .field("stops_text", &DrivingHud::stops_text)
        .about("shows how many stops are done and how many are left")
        .field("distance_text", &DrivingHud::distance_text)
        .about("shows the distance to the next stop in metres; empty once every stop is done")
        .field("arrow", &DrivingHud::arrow)
        .about("the pointer turned toward the next stop, 0 degrees straight ahead");
}

float DrivingHud::bearing(const engine::Vec3& from, const engine::Vec3& forward, const engine::Vec3& target) {
    const float dx = target.x - from.x;
    const float dz = target.z - from.z;
    // Right of the heading, on the ground: a heading along +z has +x at its right.
    const float ahead = dx * forward.x + dz * forward.z;
    // With a heading of (0, 0, 1), a target 10 along +x gives ahead 0 and right 10, so 90 degrees;
    // one 10 along -x gives -90. The heading's length cancels out, as it scales both values alike.
    const float right = dx * forward.z - dz * forward.x;
    // A target on the spot has no direction. Without this case atan2 could turn a negative zero in
    // `ahead` into 180.
    if (ahead == 0.0F && right == 0.0F) {
        return 0.0F;
    }
    return glm::degrees(std::atan2(right, ahead));
}

std::string DrivingHud::km_per_hour(float metres_per_second) {
    // The sign is dropped and the result rounded to the nearest whole number: 13.9 m/s is 50.04
    // km/h and shows as 50.
    return fmt::format("{}", std::lround(std::abs(metres_per_second) * km_per_hour_per_metre_per_second));
}

// Every reference is checked once here, so that a missing one is one error line, not one a frame.
void DrivingHud::start() {
    (void)live(*this, bus);
    (void)live(*this, speed_text);
    (void)live(*this, coins_text);
    (void)live(*this, stops_text);
    (void)live(*this, distance_text);
    (void)live(*this, arrow);
    // The pickup goes in before the final stop, because late_update() takes the first unserved
    // entry as the next one. A missing stop is left out and lowers the total.
    for (const auto* table : {&pickup_stops, &final_stops}) {
        if (const auto* stop = table_entry(*this, *table, Level_No)) {
            if (live(*this, *stop) != nullptr) {
                stops_.push_back(*stop);
            }
        }
    }
}

void DrivingHud::late_update() {
    const engine::SceneObject* vehicle = bus.get();
    if (engine::Text* text = speed_text.get(); text != nullptr && vehicle != nullptr) {
        const auto* body = vehicle->get_component<engine::Rigidbody>();
        text->show(km_per_hour(body != nullptr ? glm::length(body->velocity) : 0.0F));
    }
    if (engine::Text* text = coins_text.get()) {
        text->show(fmt::format("{}", GamePlay::coin));
    }

    const engine::SceneObject* next = nullptr;
    std::size_t done = 0;
    // With the pickup served and the final stop still active, done is 1 and next is the final
    // stop: "1 done, 1 left".
    for (const auto& stop : stops_) {
        if (served(stop)) {
            ++done;
        } else if (next == nullptr) {
            next = stop.get();
        }
    }
    if (engine::Text* text = stops_text.get()) {
        text->show(fmt::format("{} done, {} left", done, stops_.size() - done));
    }
    if (engine::Text* text = distance_text.get()) {
        text->show(next != nullptr && vehicle != nullptr
                       ? fmt::format("{} m", std::lround(ground_distance(vehicle->position(), next->position())))
                       : std::string());
    }
    // Once no stop is left the pointer keeps its last rotation, while the distance label is
    // emptied.
    if (engine::Image* pointer = arrow.get(); pointer != nullptr && next != nullptr && vehicle != nullptr) {
        pointer->rotation = bearing(vehicle->position(), vehicle->forward(), next->position());
    }
}

}  // namespace game
