/*
 * Drives the bus, its camera, the path mover and the autopilot through simulated time and checks
 * where things end up. Time advances only when a test steps the world, and sixty steps count as
 * one second, so distances and speeds can be worked out by hand. The vehicle and path tests use a
 * bare world holding one bus, while the autopilot tests load the real gameplay scene. Objects are
 * created inside a batch whose scope closes before the first step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/event_log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "level_world.h"
#include "platform/autopilot/autopilot.h"
#include "platform/paths/path_mover.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace stand_ins_test {

namespace {
using game_test::LevelWorld;

// A flat world with one bus: a rigid body driven by the vehicle controller.
struct Road {
    // The world is built on the log and the store, so both must be declared before it. Members are
    // initialised in declaration order and destroyed in reverse, which keeps the two alive for as
    // long as the world refers to them.
    Road() : store(engine::make_memory_store()), world(game::registry(), log, *store) {
        log.record_events(true);
        engine::World::Batch batch(world);
        bus = &world.create_object("Bus");
        body = &bus->add_component<engine::Rigidbody>();
        vehicle = &bus->add_component<platform::VehicleController>();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step();
        }
    }
    // Sets the velocity once, along the way the bus faces at that moment. Drag, throttle and brake
    // act on it from the next step.
    void roll_at(float speed) { body->velocity = bus->forward() * speed; }

    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store;
    engine::World world;
    engine::SceneObject* bus = nullptr;
    engine::Rigidbody* body = nullptr;
    platform::VehicleController* vehicle = nullptr;
};
}  // namespace

TEST(Vehicle, DragTenBringsTheBusToAStopWithinAboutASecond) {
    Road r;
    r.step();
    r.body->drag = 10.0F;
    r.roll_at(15.0F);
    r.step(60);
    // Decay alone would leave about 15 * e^-10, or 0.0007, after a second. The exact zero
    // therefore needs small speeds to be cut off, and the unchanged position below depends on that
    // too.
    EXPECT_EQ(r.vehicle->speed(), 0.0F);
    const engine::Vec3 stopped = r.bus->position();
    // With drag 10 the bus rolls about 15 / 10 = 1.5 m, so 2.5 leaves room for the step size.
    EXPECT_LT(stopped.z, 2.5F) << "it comes to a stop, it does not coast on";
    r.step(60);
    EXPECT_EQ(r.bus->position(), stopped);
}

TEST(Vehicle, DragOfAHundredthLetsTheBusRoll) {
    Road r;
    r.step();
    r.body->drag = 0.01F;
    r.roll_at(15.0F);
    r.step(60);
    // One second at drag 0.01 leaves 15 * e^-0.01, about 14.85, just above the bound.
    EXPECT_GT(r.vehicle->speed(), 14.8F);
    EXPECT_NEAR(r.bus->position().z, 15.0F, 0.2F);
}

TEST(Vehicle, AKinematicBodyIsNotMovedByTheWheels) {
    Road r;
    r.step();
    r.body->kinematic = true;
    // Both a velocity and full throttle are given, so neither may move a kinematic body.
    r.roll_at(10.0F);
    r.vehicle->throttle = 1.0F;
    r.step(60);
    EXPECT_EQ(r.bus->position(), engine::Vec3(0.0F));
}

TEST(Vehicle, ThrottleAcceleratesUpToTheTopSpeedAndTheBrakeStopsIt) {
    Road r;
    r.step();
    r.vehicle->throttle = 1.0F;
    r.step(60);
    // From rest, one second of full throttle gives a speed equal in number to the acceleration.
    EXPECT_NEAR(r.vehicle->speed(), r.vehicle->acceleration, 0.1F);
    r.step(60 * 20);
    // The speed is held at the limit itself, so twenty more seconds of throttle do not overshoot
    // it.
    EXPECT_FLOAT_EQ(r.vehicle->speed(), r.vehicle->max_speed);
    r.vehicle->throttle = 0.0F;
    r.vehicle->brake = 1.0F;
    r.step(60 * 3);
    EXPECT_EQ(r.vehicle->speed(), 0.0F);
}

TEST(Vehicle, SteeringRightTurnsTheBusTowardsItsRight) {
    Road r;
    r.step();
    r.vehicle->throttle = 0.5F;
    r.vehicle->steer = 1.0F;
    r.step(120);
    // The bus starts out facing +z, so its right is +x. Both the place and the heading must have
    // moved that way.
    EXPECT_GT(r.bus->position().x, 0.5F);
    EXPECT_GT(r.bus->forward().x, 0.1F);
}

TEST(Vehicle, InputCountsOnlyWhileTheControlsAreShown) {
    Road r;
    engine::SceneObject* controls = nullptr;
    {
        engine::World::Batch batch(r.world);
        controls = &r.world.create_object("Controllers");
    }
    r.vehicle->controls = controls->handle();
    controls->set_active(false);
    r.vehicle->throttle = 1.0F;
    r.step(60);
    EXPECT_EQ(r.vehicle->speed(), 0.0F);
    // The throttle is still 1 from before, so showing the controls is enough to start the bus.
    controls->set_active(true);
    r.step(60);
    EXPECT_GT(r.vehicle->speed(), 3.0F);
}

TEST(Vehicle, TheDrivingCameraFollowsBehindTheBus) {
    Road r;
    engine::SceneObject* camera = nullptr;
    {
        engine::World::Batch batch(r.world);
        camera = &r.world.create_object("Drive_camera");
        camera->add_component<platform::FollowCamera>().target = r.bus->handle();
    }
    r.vehicle->throttle = 1.0F;
    r.step(120);
    const auto& follow = *camera->get_component<platform::FollowCamera>();
    // The offset is in the bus's own space and is turned into a world point here. The tolerance is
    // a millimetre, so the camera must be placed after the bus has moved in the same step: at 3
    // m/s one step of lag would already be 5 cm.
    EXPECT_NEAR(glm::distance(camera->position(), r.bus->transform_point(follow.offset)), 0.0F, 1e-3F);
    EXPECT_GT(glm::dot(camera->forward(), r.bus->forward()), 0.9F) << "it looks the way the bus goes";
}

TEST(PathMover, EnablingItWalksItsPassengerAlongThePathAndStopsAtTheEnd) {
    Road r;
    engine::SceneObject* walker = nullptr;
    {
        engine::World::Batch batch(r.world);
        engine::SceneObject& a = r.world.create_object("A");
        a.set_position({2.0F, 0.0F, 0.0F});
        engine::SceneObject& b = r.world.create_object("B");
        b.set_position({2.0F, 0.0F, 3.0F});
        walker = &r.world.create_object("Passenger");
        auto& mover = walker->add_component<platform::PathMover>();
        mover.waypoints = {a.handle(), b.handle()};
        mover.speed = 1.0F;
        // Disabled within the batch, so the mover is already off when the first step runs.
        mover.set_enabled(false);
    }
    r.step(60);
    EXPECT_EQ(walker->position(), engine::Vec3(0.0F)) << "a disabled mover stands";
    walker->get_component<platform::PathMover>()->set_enabled(true);
    r.step(120);  // 2 m: at the first waypoint
    EXPECT_NEAR(walker->position().x, 2.0F, 1e-3F);
    EXPECT_NEAR(walker->position().z, 0.0F, 1e-3F);
    // The second leg is 3 m, or 180 steps at 1 m/s. The 60 spare steps show that the walker stays
    // at the end and that the arrival is logged once rather than on each step.
    r.step(240);
    EXPECT_TRUE(walker->get_component<platform::PathMover>()->arrived());
    EXPECT_NEAR(glm::distance(walker->position(), engine::Vec3(2.0F, 0.0F, 3.0F)), 0.0F, 1e-4F);
    int arrived = 0;
    for (const auto& e : r.log.recorded()) {
        arrived += e["ev"] == "path" && e["action"] == "arrived" ? 1 : 0;
    }
    EXPECT_EQ(arrived, 1);
}

TEST(Autopilot, PlaysALevelFromItsStartCutSceneToTheWinAndGoesOnWithNext) {
    LevelWorld w;
    w.world.service<platform::AutopilotSwitch>().set(true);
    // The level number is static and outlives each world, so it is set before the scene starts.
    // Number 0 plays Level_1.
    game::Level_Selection::Level_No = 0;
    w.start_scene(game::scene_index::gameplay);
    // Gives up after 300 simulated seconds, so a bus that gets stuck fails the assertion below
    // instead of looping forever.
    for (int frame = 0; frame < 60 * 300 && !w.shown("/Canvas/Win_Panel"); ++frame) {
        w.step();
    }
    ASSERT_TRUE(w.shown("/Canvas/Win_Panel"));
    EXPECT_EQ(w.world.settings().get_int("coin", 0), 1000);
    EXPECT_EQ(w.world.settings().get_int("Levels", 0), 1);
    // Every volume of the route that fires once was driven through.
    for (const engine::SceneObject* v : w.at("/Levels/Level_1/Triggers").children()) {
        for (const auto& row : game::Player::trigger_table()) {
            // A volume still in the scene whose tag the table marks as removed was never entered.
            EXPECT_FALSE(row.tag == v->tag() && row.removed) << "not driven through: " << v->path();
        }
    }
    EXPECT_TRUE(w.at("/Levels/Level_1/Check_Point").children().empty());
    w.run_seconds(5.0);
    EXPECT_EQ(game::Level_Selection::Level_No, 1) << "Next was pressed once";
    EXPECT_EQ(w.log.analytics_events().back(), "user_Enter_In_Game_Play");
    std::size_t next_presses = 0;
    for (const auto& name : w.log.analytics_events()) {
        next_presses += name == "user_Move_To_Next_Level" ? 1 : 0;
    }
    EXPECT_EQ(next_presses, 1U);
}

TEST(Autopilot, SwitchedOffItLeavesTheBusStanding) {
    LevelWorld w;
    w.start_scene(game::scene_index::gameplay);
    w.run_seconds(30.0);
    EXPECT_TRUE(w.shown("/Canvas/Start_eng")) << "nobody pressed start";
    // The exact comparison means that not even a slight drift from the start position is accepted
    // in 30 seconds.
    EXPECT_EQ(w.bus().position(), w.at("/Levels/Level_1/Start_Pos").position());
}

}  // namespace stand_ins_test
