// The time a level took, as the win panel shows it: counted only while the driving screen shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/components/ui.h"
#include "engine/core/event_log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"
#include "game/level/level_time.h"

namespace level_time_test {

namespace {
// Sixty frames make one second of game time here, so the waits below are frame counts: 120 is two
// seconds.
void step(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        world.step();
    }
}
}  // namespace

TEST(LevelTime, TheTimeTakenReadsAsMinutesAndSecondsOrHours) {
    struct Case {
        double seconds;
        std::string text;
    };
    // Fractions are dropped, not rounded, so 59.99 stays 0:59. 205 is 3 * 60 + 25. 3725 is 3600 +
    // 2 * 60 + 5, and once there are hours the minutes take two digits. A negative time reads as
    // zero.
    for (const Case& c : std::vector<Case>{{0.0, "Time 0:00"},
                                           {59.99, "Time 0:59"},
                                           {205.0, "Time 3:25"},
                                           {3725.0, "Time 1:02:05"},
                                           {-3.0, "Time 0:00"}}) {
        EXPECT_EQ(game::time_taken_text(c.seconds), c.text) << c.seconds;
    }
}

TEST(LevelTime, OnlyTheTimeTheDrivingScreenShowsCountsAndItWritesNoEvent) {
    const auto store = engine::make_memory_store();
    engine::EventLog log;
    log.record_events(true);
    engine::World world{game::registry(), log, *store};
    engine::SceneObject& driving = world.create_object("Controllers");
    engine::Text& label = world.create_object("Time_Taken").add_component<engine::Text>();
    auto& time = world.create_object("Clock").add_component<game::LevelTime>();
    time.driving = driving.handle();
    time.shown = label.handle<engine::Text>();
    // Hidden before the first step, so no counted frame slips in ahead of the cut-scene.
    driving.set_active(false);
    step(world, 120);  // a cut-scene: not counted
    EXPECT_EQ(label.text(), "Time 0:00");
    driving.set_active(true);
    step(world, 60 * 65);
    driving.set_active(false);
    step(world, 600);  // the win panel's wait
    // The tolerance is three frames at 60 a second: enough for a frame gained or lost at a switch,
    // far too little for the 2 s before or the 10 s after to have counted.
    EXPECT_NEAR(time.seconds(), 65.0, 0.05);
    EXPECT_EQ(label.text(), "Time 1:05");
    // Recording has been on since before the world was made, so a label logging its changes would
    // show up here. An event without "ev" reads as an empty string and passes.
    for (const auto& event : log.recorded()) {
        EXPECT_NE(event.value("ev", ""), "text") << "a readout, not an event";
    }
}

}  // namespace level_time_test
