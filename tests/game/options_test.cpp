/*
 * Drives the level controller's options (pause, control mode, weather, music, side mirror, bus
 * texture, ad break) and the camera shake in the shipped gameplay scene, and reads the outcome
 * from scene objects, world state and the event log. Tests that need the bus under way start from
 * Driving, which has already run half a second of play; the others start from LevelWorld and load
 * the scene themselves. Waits are counted in frames, 60 to a second of game time. Level_No and
 * clickCounter are statics that outlive a scene, and LevelWorld resets them when it is built and
 * when it is destroyed, so no case inherits another's values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/rendering.h"
#include "engine/components/ui.h"
#include "game/level/camera_shake.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "level_world.h"

namespace options_test {

namespace {
using game::GamePlay;
using game::Level_Selection;
using game_test::LevelWorld;

using Driving = game_test::DrivingWorld;
}  // namespace

// Uses the Loading screen of Ad_Play as a probe for game time: it must outlast any number of
// paused frames and then go away after its usual wait.
TEST(Pause, StopsGameTimeAndSoundAndResumeBringsThemBack) {
    Driving w;
    w.game_play().Ad_Play();  // a game-time sequence: Loading for 4 s
    w.at("/Canvas/Controllers/Pause_Button").get_component<engine::Button>()->click();
    EXPECT_EQ(w.world.time_scale(), 0.0F);
    EXPECT_EQ(w.world.state().listener_volume, 0.0F);
    EXPECT_TRUE(w.shown("/Canvas/Pause_panel"));
    // 1800 frames are stepped, more than seven times what Loading needs, but at time scale 0 they
    // add nothing to its wait.
    w.run_seconds(30.0);
    EXPECT_TRUE(w.shown("/Canvas/Loading")) << "every game-time wait stands still";

    w.at("/Canvas/Pause_panel/Resume").get_component<engine::Button>()->click();
    EXPECT_EQ(w.world.time_scale(), 1.0F);
    EXPECT_EQ(w.world.state().listener_volume, 1.0F);
    EXPECT_FALSE(w.shown("/Canvas/Pause_panel"));
    // The full 4 s are still due, because no frame ran between Ad_Play and the pause.
    w.run_seconds(4.0);
    EXPECT_FALSE(w.shown("/Canvas/Loading"));
}

// The mode follows clickCounter, which goes up by one per call and wraps from 2 to 0: 1 is tilt, 2
// is buttons and 0 is steering_wheel.
TEST(ControlMode, TheButtonCyclesTiltButtonsSteeringFromLaunchWhateverWasChosen) {
    LevelWorld w;
    // The cycle ignores the mode already on: the counter starts at 0, so the first call moves it
    // to 1 and picks tilt again.
    w.world.state().input_mode = "tilt";  // the menu chose tilt already
    w.start_scene(game::scene_index::gameplay);
    const std::vector<std::string> expected{"tilt", "buttons", "steering_wheel", "tilt", "buttons"};
    const std::vector<int> counters{1, 2, 0, 1, 2};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        w.game_play().change_control();
        EXPECT_EQ(w.world.state().input_mode, expected[i]) << i;
        EXPECT_EQ(GamePlay::clickCounter, counters[i]) << i;
    }
    EXPECT_EQ(w.events("input_mode").size(), expected.size()) << "choosing the mode already on still counts";

    // The counter belongs to the process: the next level goes on from where this one left.
    w.game_play().Restart();
    w.run_seconds(4.0);
    w.step();
    // The counter stood at 2 before Restart, so this call wraps it to 0 and gives steering_wheel.
    // Had the restart reset it, the result would be tilt.
    w.game_play().change_control();
    EXPECT_EQ(w.world.state().input_mode, "steering_wheel");
}

TEST(ControlMode, EachModeCanBeChosenDirectly) {
    Driving w;
    struct Case {
        void (GamePlay::*op)();
        const char* mode;
    };
    for (const Case c : {Case{&GamePlay::Gyro_control, "tilt"}, Case{&GamePlay::Buttons_control, "buttons"},
                         Case{&GamePlay::Steering_control, "steering_wheel"}}) {
        (w.game_play().*c.op)();
        EXPECT_EQ(w.world.state().input_mode, c.mode);
    }
    // Still the 0 of a fresh launch, so choosing a mode directly does not shift where the cycle
    // goes on from.
    EXPECT_EQ(GamePlay::clickCounter, 0) << "only the cycling button moves the counter";
}

// Runs all nine ordered pairs, a call followed by itself included, and expects the state of the
// second call alone. Each call must therefore set all four things and not just its own: Day_Code
// after Rain_code has to put out the street lights, stop the rain, change the sky and raise the
// sun from 0.0 to 1.3.
TEST(Weather, EachCallSetsLightsRainSkyAndSun) {
    struct Row {
        const char* name;
        void (GamePlay::*op)();
        bool street_lights;
        bool rain;
        const char* sky;
        float sun;
    };
    const Row rows[] = {{"Day_Code", &GamePlay::Day_Code, false, false, "Day", 1.3F},
                        {"Night_code", &GamePlay::Night_code, true, false, "Night", 0.2F},
                        {"Rain_code", &GamePlay::Rain_code, true, true, "Rain", 0.0F}};
    for (const Row& first : rows) {
        for (const Row& then : rows) {
            SCOPED_TRACE(std::string(first.name) + " then " + then.name);
            // A new world for each pair, so that nothing but these two calls shapes the result.
            Driving w;
            (w.game_play().*first.op)();
            (w.game_play().*then.op)();
            for (int i = 1; i <= 4; ++i) {
                EXPECT_EQ(w.shown("/Street_Lights/Street_Light_" + std::to_string(i)), then.street_lights) << i;
            }
            EXPECT_EQ(w.shown("/Rain_particles"), then.rain);
            EXPECT_EQ(w.world.state().sky->name, then.sky);
            EXPECT_FLOAT_EQ(w.at("/Directional Light").get_component<engine::Light>()->intensity, then.sun);
        }
    }
}

TEST(Music, SongCodeStartsTheEngineThenTheLevelsTrackTwoAndAHalfSecondsLater) {
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        Driving w(level);
        // The level start can leave a flag set, as m1 is at level 0, so both are cleared to let
        // the last checks see what Song_code itself does.
        w.game_play().m1 = false;
        w.game_play().m2 = false;
        w.game_play().Song_code();
        EXPECT_TRUE(w.sound("/Sounds/Start_Engine_sound").playing());
        // Two and a half seconds are 150 frames: the track is still silent after 149 and starts on
        // the next one.
        w.step(149);
        EXPECT_FALSE(w.sound("/Sounds/Music_1").playing());
        w.step();
        EXPECT_EQ(w.sound("/Sounds/Music_1").playing(), level == 0);
        EXPECT_EQ(w.sound("/Sounds/Music_2").playing(), level == 1);
        EXPECT_EQ(w.game_play().m1, level == 0);
        EXPECT_EQ(w.game_play().m2, level == 1);
    }
}

// Level index 2 uses Music_1 and its flag m1, so m2 is the flag that Music_Stop must leave alone.
TEST(Music, PlayTwiceRestartsTheTrackAndStopClearsOnlyItsOwnFlag) {
    Driving w(2);
    w.game_play().Music_Play();
    w.game_play().Music_Play();
    EXPECT_EQ(w.sound("/Sounds/Music_1").plays(), 2) << "started over from its beginning";
    w.game_play().m2 = true;  // as if both were set
    w.game_play().Music_Stop();
    EXPECT_FALSE(w.sound("/Sounds/Music_1").playing());
    EXPECT_FALSE(w.game_play().m1);
    EXPECT_TRUE(w.game_play().m2);
}

TEST(Music, PastTheTenthLevelIndexPlayAndStopDoNothing) {
    Driving w;
    // Changed after the level has started, so the scene and its flags are those of level 0, while
    // Music_Play and Music_Stop go by the new index.
    Level_Selection::Level_No = 10;
    w.game_play().Music_Play();
    w.game_play().Music_Stop();
    EXPECT_EQ(w.sound("/Sounds/Music_1").plays(), 0);
    EXPECT_EQ(w.sound("/Sounds/Music_2").plays(), 0);
    EXPECT_TRUE(w.game_play().m1) << "the flags of the level start stand";
}

// The wish, sm, and the mirror object are separate: Mirror_On sets sm without showing anything,
// and Mirror_Off clears it without hiding a mirror already shown.
TEST(SideMirror, TheButtonsOnlySayWhetherItIsWanted) {
    Driving w;
    w.at("/Canvas/Controllers/Mirror_On").get_component<engine::Button>()->click();
    EXPECT_TRUE(w.game_play().sm);
    EXPECT_FALSE(w.shown("/Bus/side_mirror")) << "shown only by the mirror step";
    w.game_play().Side_mirror_code();
    EXPECT_TRUE(w.shown("/Bus/side_mirror"));
    w.at("/Canvas/Controllers/Mirror_Off").get_component<engine::Button>()->click();
    EXPECT_FALSE(w.game_play().sm);
    EXPECT_TRUE(w.shown("/Bus/side_mirror"));
}

TEST(BusTexture, TakesTheFirstMaterialSlotOnly) {
    Driving w;
    const std::pair<void (GamePlay::*)(), const char*> textures[] = {
        {&GamePlay::Bus_texture_1, "Bus_Texture_1"}, {&GamePlay::Bus_texture_2, "Bus_Texture_2"},
        {&GamePlay::Bus_texture_3, "Bus_Texture_3"}};
    // The textures are put on one after another in the same world, so each must replace the one
    // before it and leave the glass in the second slot.
    for (const auto& [op, name] : textures) {
        (w.game_play().*op)();
        const auto& materials = w.at("/Bus/Body").get_component<engine::Renderer>()->materials;
        // Asserted, not expected, because indexing the slots below would be undefined with fewer
        // materials.
        ASSERT_EQ(materials.size(), 2U);
        EXPECT_EQ(materials[0]->name, name);
        EXPECT_EQ(materials[1]->name, "Bus_Glass");
    }
}

// The sequence has two waits of 120 frames: the request goes out on the 120th frame and Loading is
// hidden on the 240th. Stopping one frame short of each pins the exact frame.
TEST(AdPlay, ShowsLoadingAsksForAnInterstitialAndHidesLoadingAgain) {
    Driving w;
    // Added before Ad_Play so that the ad facade is in place when the request falls due.
    w.add_facade();
    w.game_play().Ad_Play();
    EXPECT_TRUE(w.shown("/Canvas/Loading"));
    w.step(119);
    EXPECT_TRUE(w.ad_requests().empty());
    w.step();
    EXPECT_EQ(w.ad_requests(), (std::vector<std::string>{"ShowInterstitialAd_Admob"}));
    w.step(119);
    EXPECT_TRUE(w.shown("/Canvas/Loading"));
    w.step();
    EXPECT_FALSE(w.shown("/Canvas/Loading"));
}

namespace {
// The shake camera of the scene, shown and past its first frame.
struct Shaking : LevelWorld {
    // The resting place is read one frame after the camera is shown and before any shake, so it
    // can stand as the reference for off_rest.
    Shaking() {
        start_scene(game::scene_index::gameplay);
        game_play().Start_Skip_Code();  // shows the shake camera
        step();
        rest = camera().local_position();
    }
    [[nodiscard]] engine::SceneObject& camera() const { return at("/shake_camera"); }
    // Compares exactly, without a tolerance, so the shake has to put back the very position it
    // started from.
    [[nodiscard]] bool off_rest() const { return camera().local_position() != rest; }
    engine::Vec3 rest;
};
}  // namespace

// The shake's timer runs on game time but its jitter on frames: 10 frames before the pause and 20
// after it make the 30 of half a second, and the 120 paused ones move the camera without using any
// of it up.
TEST(CameraShake, APauseKeepsItJitteringAndItEndsHalfASecondOfPlayAfterItBegan) {
    Shaking w;
    EXPECT_EQ(w.camera().get_component<game::Camera_Shake>()->originalPosition, w.rest);
    w.camera().get_component<game::Camera_Shake>()->StartShake();
    for (int frame = 0; frame < 10; ++frame) {
        w.step();
        EXPECT_TRUE(w.off_rest()) << frame;
    }
    w.game_play().Pause_code();
    for (int frame = 0; frame < 120; ++frame) {
        w.step();
        EXPECT_TRUE(w.off_rest()) << "paused, frame " << frame;
    }
    w.game_play().Resume_code();
    // Goes on from 10, the frames of play already spent before the pause.
    for (int frame = 10; frame < 30; ++frame) {
        w.step();
        EXPECT_TRUE(w.off_rest()) << frame;
    }
    w.step();
    EXPECT_FALSE(w.off_rest()) << "30 frames of play make half a second";
}

// One step undoes a move of 3 units with no shake running, so other code cannot shift this camera
// by setting its local position once.
TEST(CameraShake, PinsTheCameraToItsRestingPlaceWheneverItDoesNotShake) {
    Shaking w;
    w.camera().set_local_position(w.rest + engine::Vec3{3.0F, 0.0F, 0.0F});
    w.step();
    EXPECT_FALSE(w.off_rest());
}

}  // namespace options_test
