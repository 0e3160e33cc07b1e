// The autopilot reads a level's route once and keeps it, so it must notice when the route it
// follows is no longer the one shown, or when the shown one gains waypoints.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"
#include "platform/autopilot/autopilot.h"
#include "platform/vehicle/vehicle_controller.h"

namespace autopilot_route_test {

namespace {
using engine::Vec3;

// A bus at the origin facing +z, its autopilot switched on, and routes made on demand.
struct AutopilotRouteWorld {
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    engine::World world{game::registry(), log, *store};
    engine::SceneObject& bus = world.create_object("Bus");
    platform::VehicleController& vehicle = bus.add_component<platform::VehicleController>();
    platform::Autopilot& pilot = bus.add_component<platform::Autopilot>();

    AutopilotRouteWorld() { world.service<platform::AutopilotSwitch>().set(true); }

    engine::SceneObject& route(const std::string& name, const std::vector<Vec3>& points) {
        engine::SceneObject& root = world.create_object(name);
        for (const Vec3& p : points) {
            add_point(root, p);
        }
        pilot.routes.push_back(root.handle());
        return root;
    }
    void add_point(engine::SceneObject& root, const Vec3& p) {
        world.create_object("Point_" + std::to_string(root.children().size()), &root).set_position(p);
    }
};
}  // namespace

TEST(AutopilotRoute, FollowsTheRouteShownNowAndAWaypointAddedToIt) {
    AutopilotRouteWorld w;
    engine::SceneObject& ahead = w.route("Ahead", {Vec3{0.0F}, Vec3{0.0F, 0.0F, 200.0F}});
    engine::SceneObject& right = w.route("Right", {Vec3{0.0F}});
    right.set_active(false);
    w.world.step();
    EXPECT_EQ(w.vehicle.steer, 0.0F);
    EXPECT_GT(w.vehicle.throttle, 0.0F);

    ahead.set_active(false);
    right.set_active(true);
    w.world.step();
    EXPECT_EQ(w.vehicle.brake, 1.0F) << "a route of one waypoint leads nowhere";
    w.world.step();
    const auto said = std::count_if(w.log.lines().begin(), w.log.lines().end(), [](const engine::LogLine& line) {
        return line.message == "Autopilot: the route /Right has 1 waypoint(s); the bus needs two to drive and stands still";
    });
    EXPECT_EQ(said, 1) << "said once, when the route is shown";

    w.add_point(right, Vec3{200.0F, 0.0F, 30.0F});
    w.world.step();
    EXPECT_GT(w.vehicle.steer, 0.5F) << "steers for the waypoint added to the shown route";
    EXPECT_LT(w.vehicle.brake, 1.0F);
}

}  // namespace autopilot_route_test
