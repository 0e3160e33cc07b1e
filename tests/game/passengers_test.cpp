/*
 * Times the scripted sequences of a level controller frame by frame: the passengers' pickup, the
 * finish, the toll stop and the seat belt notice. The tests start the pickup and the finish on the
 * player and call the toll directly on the controller, then step the world at 60 frames a second
 * and read drag, control, door, sounds and visible objects. Held means a drag of 10, released a
 * drag of 0.01. Many checks come in pairs, one frame before an event is due and on the frame
 * itself, so a shift of a single frame fails.
 */
#include <gtest/gtest.h>

#include "engine/components/animator.h"
#include "engine/components/ui.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "level_world.h"
#include "platform/paths/path_mover.h"

namespace passengers_test {

namespace {
using game::GamePlay;
using game::Level_Selection;
using game_test::LevelWorld;

struct Driving : game_test::DrivingWorld {
    using DrivingWorld::DrivingWorld;
    // Takes a zero-based index while the scene counts from one, so mover(0) is Passenger_1. The
    // component is dereferenced unchecked, so the passenger must exist and carry a PathMover.
    [[nodiscard]] platform::PathMover& mover(int i) const {
        return *at("/Bus_Station/Passengers/Passenger_" + std::to_string(i + 1)).get_component<platform::PathMover>();
    }
};
}  // namespace

TEST(Pickup, ReturnsControlAtTwentyNineAndAHalfSecondsAndReleasesTheBusAFrameLater) {
    Driving w;
    w.player().start_sequence(w.game_play().Pick_Pessengers());
    EXPECT_EQ(w.bus().position(), w.at("/Levels/Level_1/Pic_Pos").position());
    EXPECT_EQ(w.body().drag, 10.0F);
    EXPECT_FALSE(w.has_control());
    EXPECT_TRUE(w.shown("/Pic_Camera"));
    EXPECT_TRUE(w.shown("/Pic_Camera_TimeLine"));
    EXPECT_FALSE(w.shown("/Levels/Level_1/Start_Parking_Point")) << "its Pick_Point goes with it";

    // At 60 frames a second 7.5 s is frame 450, so 449 steps stop one frame short and the door
    // must still be shut.
    w.step(449);
    EXPECT_FALSE(w.door_open());
    w.step();  // 7.5 s
    EXPECT_TRUE(w.door_open());
    EXPECT_EQ(w.sound("/Sounds/Door_sound").plays(), 1);
    EXPECT_FALSE(w.mover(0).enabled());
    w.step(150);  // 10 s: the passengers walk to the bus
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(w.mover(i).enabled()) << i;
    }
    EXPECT_TRUE(w.at("/Bus_Station/Passengers/Passenger_1").get_component<engine::Animator>()->get_bool("Walk"));
    w.step(960);  // 26 s: they are seated
    EXPECT_TRUE(w.mover(0).arrived());
    EXPECT_FALSE(w.shown("/Bus_Station/Passengers/Passenger_1"));
    EXPECT_TRUE(w.shown("/Bus/Bus_Sit_Pessengers"));
    w.step(60);  // 27 s: the door closes
    EXPECT_FALSE(w.door_open());
    EXPECT_EQ(w.sound("/Sounds/Door_sound").plays(), 2);
    // The steps so far make 450 + 150 + 960 + 60 = 1620 frames, or 27 s. Another 149 reach 1769,
    // one frame before control returns at 1770, which is 29.5 s.
    w.step(149);
    EXPECT_FALSE(w.has_control());
    w.step();  // 29.5 s
    EXPECT_TRUE(w.has_control());
    EXPECT_FALSE(w.shown("/Pic_Camera"));
    // Control is back on this frame but the drag still holds the bus. The release comes on the
    // next frame, so the two must not be checked together.
    EXPECT_EQ(w.body().drag, 10.0F);
    w.step();  // 29.51 s
    EXPECT_FLOAT_EQ(w.body().drag, 0.01F);
}

// The pickup silences both tracks at its start and at 29.5 s brings back at most one. Level index
// 0 gets Music_1 and index 3 gets Music_2, while a Music_Stop() before the pickup leaves both
// silent afterwards.
TEST(Pickup, MusicResumesOnlyForTheTrackWhoseFlagIsSet) {
    struct Case {
        int level;
        bool stopped_by_player;
        bool track_1;
        bool track_2;
    };
    for (const Case c : {Case{0, false, true, false}, Case{3, false, false, true}, Case{2, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.stopped_by_player ? ", music stopped" : ""));
        Driving w(c.level);
        w.game_play().Music_Play();
        if (c.stopped_by_player) {
            w.game_play().Music_Stop();
        }
        w.player().start_sequence(w.game_play().Pick_Pessengers());
        EXPECT_FALSE(w.sound("/Sounds/Music_1").playing());
        EXPECT_FALSE(w.sound("/Sounds/Music_2").playing());
        w.run_seconds(29.5);
        EXPECT_EQ(w.sound("/Sounds/Music_1").playing(), c.track_1);
        EXPECT_EQ(w.sound("/Sounds/Music_2").playing(), c.track_2);
    }
}

// Runs the four combinations of the sm flag and the mirror's earlier state. The result must follow
// sm alone: a mirror shown before the pickup stays hidden if sm is false, and a hidden one appears
// if sm is true.
TEST(Pickup, ShowsTheMirrorAfterwardsOnlyIfItIsWantedWhateverItsStateBefore) {
    for (const bool wanted : {true, false}) {
        for (const bool shown_before : {true, false}) {
            SCOPED_TRACE(testing::Message() << "wanted " << wanted << ", shown before " << shown_before);
            Driving w;
            w.at("/Bus/side_mirror").set_active(shown_before);
            w.game_play().sm = wanted;
            w.player().start_sequence(w.game_play().Pick_Pessengers());
            EXPECT_FALSE(w.shown("/Bus/side_mirror"));
            w.run_seconds(29.5);
            EXPECT_FALSE(w.shown("/Bus/side_mirror")) << "not before the release";
            w.step();
            EXPECT_EQ(w.shown("/Bus/side_mirror"), wanted);
        }
    }
}

TEST(Finish, StartsTheWinTwentySecondsAfterTheTriggerAndKeepsTheBusHeld) {
    Driving w;
    w.player().start_sequence(w.game_play().Finished_point());
    EXPECT_EQ(w.bus().position(), w.at("/Levels/Level_1/End_Pos").position());
    EXPECT_FALSE(w.shown("/Levels/Level_1/End_Parking_Point")) << "its End_Point goes with it";
    EXPECT_FALSE(w.has_control());
    w.step(600);  // 10 s
    EXPECT_TRUE(w.door_open());
    EXPECT_FALSE(w.shown("/Bus/Bus_Sit_Pessengers"));
    EXPECT_TRUE(w.shown("/Levels/Level_1/Drop_Pessengers"));
    // 600 + 599 = 1199 frames, one short of the 1200 that make 20 s.
    w.step(599);
    EXPECT_FALSE(w.shown("/Canvas/Victory_Panel"));
    w.step();  // 20 s
    EXPECT_TRUE(w.shown("/Canvas/Victory_Panel"));
    EXPECT_EQ(w.world.scheduler().count(w.game_play()), 1U) << "the win runs under the controller";
    // Two seconds into the win the bus is still held with its door open, so the finish has no
    // counterpart to the pickup's release.
    w.run_seconds(2.0);
    EXPECT_TRUE(w.shown("/Canvas/Win_Panel"));
    EXPECT_EQ(w.body().drag, 10.0F);
    EXPECT_TRUE(w.door_open());
    EXPECT_FALSE(w.has_control());
}

TEST(Toll, HoldsTheBusUntilThePanelIsConfirmed) {
    Driving w;
    w.game_play().Al_Bashra_Code();
    EXPECT_EQ(w.body().drag, 10.0F);
    EXPECT_FALSE(w.shown("/Canvas/Controllers"));
    EXPECT_TRUE(w.shown("/Drive_camera")) << "the driving camera stays on";
    EXPECT_TRUE(w.shown("/Canvas/black_Screen"));
    // The black screen lasts 120 frames, or 2 s, and the toll panel takes its place on the same
    // frame.
    w.step(120);
    EXPECT_FALSE(w.shown("/Canvas/black_Screen"));
    EXPECT_TRUE(w.shown("/Canvas/Tool_Plaza_Panel"));
    w.run_seconds(20.0);
    EXPECT_EQ(w.body().drag, 10.0F) << "nothing but the confirm lets the bus go";
    EXPECT_FALSE(w.shown("/Canvas/Controllers"));

    w.at("/Canvas/Tool_Plaza_Panel/OK").get_component<engine::Button>()->click();
    EXPECT_FALSE(w.shown("/Canvas/Tool_Plaza_Panel"));
    EXPECT_TRUE(w.shown("/check_point_particles"));
    EXPECT_EQ(w.sound("/Sounds/joy_sound").plays(), 1);
    // The confirm has its own delay of 2 s, counted from the click: the bus is still held at frame
    // 119 and let go at 120.
    w.step(119);
    EXPECT_EQ(w.body().drag, 10.0F);
    w.step();
    EXPECT_FALSE(w.shown("/check_point_particles"));
    EXPECT_FLOAT_EQ(w.body().drag, 0.01F);
    EXPECT_TRUE(w.shown("/Canvas/Controllers"));
}

// The confirms are 10 frames apart and last 120 each, so they end at frames 120 and 130. Hiding
// the controls by hand between the two ends shows that the second confirm runs to its own end and
// is not swallowed by the first.
TEST(Toll, TwoQuickConfirmsBothEndWithTheControlsOn) {
    Driving w;
    w.game_play().Al_Bashra_Code();
    w.run_seconds(2.0);
    w.game_play().Tool_plaza_ok();
    w.step(10);
    w.game_play().Tool_plaza_ok();
    w.step(110);
    EXPECT_TRUE(w.shown("/Canvas/Controllers"));
    w.at("/Canvas/Controllers").set_active(false);
    w.step(10);
    EXPECT_TRUE(w.shown("/Canvas/Controllers")) << "the second confirm ends the same way";
    EXPECT_FALSE(w.shown("/check_point_particles"));
}

TEST(SeatBelt, StopsTheWarningAndShowsTheNoticeForOneAndAHalfSeconds) {
    Driving w;
    auto& warning = w.sound("/Sounds/Seat_belt_sound");
    ASSERT_TRUE(warning.playing()) << "the scene starts the warning with the level";
    w.at("/Canvas/Controllers/Seat_Belt").get_component<engine::Button>()->click();
    EXPECT_FALSE(warning.playing());
    EXPECT_TRUE(w.shown("/Canvas/Seat_belt_panel"));
    // The notice lasts 90 frames, so it is still up after 89 and gone after one more.
    w.step(89);
    EXPECT_TRUE(w.shown("/Canvas/Seat_belt_panel"));
    w.step();
    EXPECT_FALSE(w.shown("/Canvas/Seat_belt_panel"));
    EXPECT_EQ(warning.plays(), 1) << "the code never starts the warning";
}

}  // namespace passengers_test
