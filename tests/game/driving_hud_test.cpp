/*
 * Drives a bus through a small hand-made world and checks what DrivingHud writes to its four texts
 * and its arrow. A test builds a Road, calls wire() to attach the HUD component and point it at
 * the bus, the stops and the readouts, then steps the world and reads the results. The current
 * level and the coin balance are static state that outlives a test, so Road resets the registry's
 * statics when it is made and again when it goes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/components/ui.h"
#include "engine/core/event_log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/image.h"
#include "game/common/level_no.h"
#include "game/game_types.h"
#include "game/level/driving_hud.h"
#include "game/level/game_play.h"

namespace driving_hud_test {

namespace {
using engine::Vec3;

// A bus on open ground heading along +z, its two stops of level 2 and the HUD's readouts. The
// level's tables hold nothing for the other levels: only the current one is read.
struct Road {
    // Members initialise in declaration order: world takes log and store, and the text() calls
    // need world and hud, so a line moved above what it uses would read an unbuilt member.
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    engine::EventLog log;
    engine::World world{game::registry(), log, *store};
    engine::SceneObject& bus = world.create_object("Bus");
    engine::SceneObject& pickup = world.create_object("Pickup");
    engine::SceneObject& final_stop = world.create_object("Final");
    engine::SceneObject& hud = world.create_object("Hud");
    engine::Text& speed = text("Speed");
    engine::Text& coins = text("Coins");
    engine::Text& stops = text("Stops");
    engine::Text& distance = text("Distance");
    engine::Image& arrow = world.create_object("Arrow", &hud).add_component<engine::Image>();
    engine::Rigidbody& body = bus.add_component<engine::Rigidbody>();

    explicit Road(Vec3 pickup_at = {0.0F, 0.0F, 100.0F}, Vec3 final_at = {-300.0F, 0.0F, 400.0F}) {
        // The reset comes before the level is set, or it could undo the assignment. The number
        // must match the table entries that wire() fills.
        game::registry().reset_statics();
        game::Level_No = 2;
        log.record_events(true);
        pickup.set_position(pickup_at);
        final_stop.set_position(final_at);
    }
    // The members refer to objects in this Road's own world, so a copy would still point into the
    // original.
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;
    ~Road() { game::registry().reset_statics(); }

    engine::Text& text(const std::string& name) {
        return world.create_object(name, &hud).add_component<engine::Text>();
    }

    // Returns the component so that a test can take a reference away again before the first step.
    // The stop tables are indexed by level number, hence entry 2.
    game::DrivingHud& wire() {
        auto& h = hud.add_component<game::DrivingHud>();
        h.bus = bus.handle();
        h.pickup_stops.resize(game::level_count);
        h.final_stops.resize(game::level_count);
        h.pickup_stops[2] = pickup.handle();
        h.final_stops[2] = final_stop.handle();
        h.speed_text = speed.handle<engine::Text>();
        h.coins_text = coins.handle<engine::Text>();
        h.stops_text = stops.handle<engine::Text>();
        h.distance_text = distance.handle<engine::Text>();
        h.arrow = arrow.handle<engine::Image>();
        return h;
    }

    // The bus moves as its controller moves it: its body's velocity, a frame at a time.
    void drive(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The bus moves before the step, so the frame under test already has the new position.
            // At 12.5 m/s that is about 0.21 m a frame.
            bus.set_position(bus.position() + body.velocity * (1.0F / 60.0F));
            world.step();
        }
    }

    [[nodiscard]] std::size_t errors() const {
        std::size_t n = 0;
        for (const auto& line : log.lines()) {
            n += line.level == engine::LogLevel::error ? 1 : 0;
        }
        return n;
    }
};
}  // namespace

TEST(DrivingHud, ABusDrivingTowardItsStopReadsItsSpeedAndTheShrinkingDistanceWithoutAnEvent) {
    Road road;
    road.wire();
    game::GamePlay::coin = 4500;
    road.body.velocity = Vec3{0.0F, 0.0F, 12.5F};  // 45 km/h
    road.world.step();
    // Counted after the first step, so that whatever start-up records is left out of the
    // comparison.
    const std::size_t events = road.log.recorded().size();

    road.drive(60);  // a second: 12.5 m nearer
    EXPECT_EQ(road.speed.text(), "45");
    EXPECT_EQ(road.coins.text(), "4500");
    EXPECT_EQ(road.stops.text(), "0 done, 2 left");
    // 100 m less 12.5 m leaves 87.5 m, which reads as 88 and is not cut down to 87.
    EXPECT_EQ(road.distance.text(), "88 m");
    EXPECT_FLOAT_EQ(road.arrow.rotation, 0.0F);
    // A gauge's figures are not the game's decisions: nothing of them reaches the log.
    EXPECT_EQ(road.log.recorded().size(), events);
    EXPECT_EQ(road.errors(), 0U);

    road.body.velocity = Vec3{0.0F, 0.0F, -2.0F};  // reversing reads as a speed, not below zero
    road.drive(1);
    // 2 m/s is 7.2 km/h, shown as a whole number.
    EXPECT_EQ(road.speed.text(), "7");
}

TEST(DrivingHud, ThePointerTurnsClockwiseTowardTheStopAsSeenFromTheDriversSeat) {
    struct Case {
        Vec3 stop;
        float yaw;  // the bus's heading, degrees clockwise from +z
        float expected;
    };
    // The bus stands at the origin, so the expected angle is the stop's bearing less the yaw: a
    // stop at +z seen from a bus facing +x gives 0 - 90 = -90. A stop straight behind reads +180,
    // not -180.
    const Case cases[] = {
        {{0, 0, 50}, 0, 0},        {{50, 0, 50}, 0, 45},    {{-50, 0, 0}, 0, -90},
        {{0, 0, -50}, 0, 180},     {{-50, 0, -50}, 0, -135}, {{50, 0, 0}, 90, 0},
        {{0, 0, 50}, 90, -90},     {{0, 30, 50}, 0, 0},  // height does not count
    };
    for (const Case& c : cases) {
        Road road(c.stop);
        road.wire();
        road.bus.set_rotation(glm::angleAxis(glm::radians(c.yaw), Vec3{0.0F, 1.0F, 0.0F}));
        road.drive(1);
        EXPECT_NEAR(road.arrow.rotation, c.expected, 1e-3F) << "stop " << c.stop.x << "," << c.stop.z << " yaw " << c.yaw;
    }
}

TEST(DrivingHud, AStopTheLevelHasPutAwayIsDoneAndThePointerMovesOnToTheNext) {
    // The final stop makes a 3-4-5 triangle with the origin: 300 and 400 give exactly 500 m, at
    // about 36.9 degrees to the right.
    Road road({0.0F, 0.0F, 100.0F}, {300.0F, 0.0F, 400.0F});
    road.wire();
    road.drive(1);
    road.pickup.set_active(false);  // the bus pulled in: the level hides the parking point
    road.drive(1);
    EXPECT_EQ(road.stops.text(), "1 done, 1 left");
    EXPECT_EQ(road.distance.text(), "500 m");
    EXPECT_NEAR(road.arrow.rotation, glm::degrees(std::atan2(300.0F, 400.0F)), 1e-3F);

    road.final_stop.set_active(false);
    road.drive(1);
    EXPECT_EQ(road.stops.text(), "2 done, 0 left");
    EXPECT_EQ(road.distance.text(), "");
}

TEST(DrivingHud, AMissingReferenceIsOneErrorLineAndTheOtherReadoutsStillRead) {
    Road road;
    game::DrivingHud& hud = road.wire();
    hud.arrow = {};
    // Leaves entries 0 and 1, so the current level's index lies past the end of the table.
    hud.final_stops.resize(2);  // level 2 has no entry
    road.body.velocity = Vec3{0.0F, 0.0F, 10.0F};
    // 120 frames with two references missing: an error told every frame would give far more than
    // the two lines expected.
    road.drive(120);
    EXPECT_EQ(road.errors(), 2U);
    EXPECT_EQ(road.speed.text(), "36");
    // The final stop that has no entry is not counted as left; the pickup alone remains.
    EXPECT_EQ(road.stops.text(), "0 done, 1 left");
}

}  // namespace driving_hud_test
