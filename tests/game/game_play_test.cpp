/*
 * Plays levels in the gameplay scene from the start cut-scene to winning or leaving, and checks
 * scene objects, settings, ad requests and analytics on the way. A test first sets the static
 * level index, coin balance and stored settings, because start_scene reads them while it runs
 * frame 0. Buttons or direct GamePlay calls then start timed sequences, and steps of 60 frames per
 * second carry them on. Deadlines are checked one frame early and again on the frame itself. The
 * statics live outside the scene, so they carry over when it is loaded again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/components/audio_source.h"
#include "engine/components/rendering.h"
#include "engine/components/ui.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "level_world.h"

namespace game_play_test {

namespace {
using game::GamePlay;
using game::Level_Selection;
using game_test::LevelWorld;

// Indices count from 0 but the scene's objects from 1: index 3 with "Start_Pos" gives
// "/Levels/Level_4/Start_Pos". Without a part the path is that of the level's root.
std::string level_path(int index, std::string_view part = {}) {
    std::string p = "/Levels/Level_" + std::to_string(index + 1);
    return part.empty() ? p : p + "/" + std::string(part);
}

// The objects the start cut-scene hands over at its end (or at a skip).
void expect_route_guidance(const LevelWorld& w, int level, bool shown) {
    // All four are hidden during the cut-scene and shown together, so a single flag describes
    // them; a failure names the part.
    for (const char* part : {"Arrows", "Check_Point", "Start_Parking_Point", "End_Parking_Point"}) {
        EXPECT_EQ(w.shown(level_path(level, part)), shown) << part;
    }
}
}  // namespace

TEST(LevelStart, PutsTheBusOnTheLevelsMarkerAndSetsTheWorldUp) {
    LevelWorld w;
    Level_Selection::Level_No = 3;
    GamePlay::coin = 700;
    // A stopped clock and a muted listener, as a pause or a win could leave them behind; the start
    // has to set both back to 1.
    w.world.set_time_scale(0.0F);
    w.world.state().listener_volume = 0.0F;
    w.start_scene(game::scene_index::gameplay);

    const engine::SceneObject& marker = w.at(level_path(3, "Start_Pos"));
    EXPECT_EQ(w.at("/Bus").position(), marker.position());
    // Goes through all ten levels, since showing the chosen one is not enough: the other nine must
    // be hidden.
    for (int level = 0; level < 10; ++level) {
        EXPECT_EQ(w.shown(level_path(level)), level == 3) << level;
    }
    EXPECT_EQ(w.world.state().listener_volume, 1.0F);
    EXPECT_EQ(w.world.time_scale(), 1.0F);
    EXPECT_EQ(w.world.state().sleep_timeout, -1);
    // The label counts from 1, so index 3 reads "4".
    EXPECT_EQ(w.at("/Canvas/Level_Text").get_component<engine::Text>()->text(), "4");
    EXPECT_EQ(GamePlay::coin, 700) << "with no saved balance the current one stands";

    const auto& materials = w.at("/Bus/Body").get_component<engine::Renderer>()->materials;
    // Ends the test before the two slots are indexed if the body has fewer materials.
    ASSERT_EQ(materials.size(), 2U);
    EXPECT_EQ(materials[0]->name, "Bus_Level_4");
    EXPECT_EQ(materials[1]->name, "Bus_Glass") << "only the first slot takes the level's material";

    // The start cut-scene is running, with the driving camera and controls off.
    EXPECT_TRUE(w.shown(level_path(3, "Start_Time_Line")));
    EXPECT_TRUE(w.shown("/Canvas/Start_Skip_Btn"));
    EXPECT_FALSE(w.shown("/Drive_camera"));
    EXPECT_FALSE(w.shown("/Canvas/Controllers"));
    expect_route_guidance(w, 3, false);
    EXPECT_FALSE(w.shown("/Bus/side_mirror"));
    ASSERT_EQ(w.log.analytics_events().size(), 1U);
    EXPECT_EQ(w.log.analytics_events()[0], "user_Enter_In_Game_Play");
}

TEST(LevelStart, LoadsTheSavedCoinBalance) {
    LevelWorld w;
    // The static balance and the saved one differ on purpose. A saved 2500 replaces the 700 in
    // memory, whereas the test above shows the 700 staying when nothing is saved.
    GamePlay::coin = 700;
    w.world.settings().set_int("coin", 2500);
    w.start_scene(game::scene_index::gameplay);
    EXPECT_EQ(GamePlay::coin, 2500);
}

// Even indices set m1 and odd ones m2. Checking both flags at each level shows that exactly one of
// them is on.
TEST(LevelStart, ChoosesTheMusicTrackByTheLevelsParity) {
    for (int level = 0; level < 10; ++level) {
        LevelWorld w;
        Level_Selection::Level_No = level;
        w.start_scene(game::scene_index::gameplay);
        EXPECT_EQ(w.game_play().m1, level % 2 == 0) << level;
        EXPECT_EQ(w.game_play().m2, level % 2 == 1) << level;
    }
}

TEST(LevelStart, KeepsThePlayersVolumesAndWritesTheSlidersBack) {
    LevelWorld w;
    // Just the sound volume is stored, so one start shows both paths: a saved value moves the
    // slider, and with no saved music volume the slider's own value is written to the settings.
    w.world.settings().set_float("Sound", 0.25F);
    w.start_scene(game::scene_index::gameplay);

    auto* sound_slider = w.at("/Canvas/Pause_panel/Sound_Slider").get_component<engine::Slider>();
    auto* music_slider = w.at("/Canvas/Pause_panel/Music_Slider").get_component<engine::Slider>();
    EXPECT_EQ(sound_slider->value(), 0.25F) << "a stored volume survives the restart";
    // The fallback of -1 is no volume the sliders show here, so a missing key can't pass for a
    // stored one.
    EXPECT_EQ(w.world.settings().get_float("Sound", -1.0F), 0.25F);
    EXPECT_EQ(w.at("/Sounds/Sound").get_component<engine::AudioSource>()->volume, 0.25F);
    EXPECT_EQ(music_slider->value(), 1.0F) << "with nothing stored the slider's own value stands";
    EXPECT_EQ(w.world.settings().get_float("Music", -1.0F), 1.0F);

    // Moving the slider must save the value and reach both music tracks at once, not just the one
    // chosen for this level.
    music_slider->set_value(0.5F);
    EXPECT_EQ(w.world.settings().get_float("Music", -1.0F), 0.5F);
    for (const char* track : {"/Sounds/Music_1", "/Sounds/Music_2"}) {
        EXPECT_EQ(w.at(track).get_component<engine::AudioSource>()->volume, 0.5F) << track;
    }
}

TEST(LevelStart, AsksForBothBannersThroughTheRegisteredFacade) {
    LevelWorld w;
    // Registered before the scene starts, because the start itself asks for the banners.
    w.add_facade();
    w.start_scene(game::scene_index::gameplay);
    EXPECT_EQ(w.ad_requests(), (std::vector<std::string>{"ShowBannerAd_Admob(0)", "ShowBannerAd_Admob(1)"}));
}

TEST(LevelStart, GoesOnWithoutAFacadeAndSaysWhatItSkipped) {
    LevelWorld w;
    w.start_scene(game::scene_index::gameplay);
    EXPECT_TRUE(w.ad_requests().empty());
    bool said = false;
    // Searches all lines for the exact message, since other lines may be logged around it during
    // the start.
    for (const auto& line : w.log.lines()) {
        said = said || line.message == "AdsController: no ad facade is registered; ShowBannerAd_Admob skipped";
    }
    EXPECT_TRUE(said);
    w.game_play().Start_Skip_Ad();  // no facade: skipped, never dereferenced
    EXPECT_TRUE(w.shown("/Canvas/Start_Skip_Btn"));
}

TEST(StartCutScene, HandsOverTheRouteAtItsDurationAndTheEngineControlOneSecondLater) {
    LevelWorld w;
    Level_Selection::Level_No = 0;  // its start cut-scene lasts 8 seconds
    w.start_scene(game::scene_index::gameplay);  // frame 0
    // Frame 0 ran in start_scene, so this ends on frame 479, one short of 8 seconds times 60. The
    // next step is the hand-over.
    w.step(479);
    expect_route_guidance(w, 0, false);
    EXPECT_TRUE(w.shown(level_path(0, "Start_Time_Line")));
    w.step();  // frame 480
    expect_route_guidance(w, 0, true);
    EXPECT_FALSE(w.shown(level_path(0, "Start_Time_Line")));
    EXPECT_FALSE(w.shown("/Canvas/Start_Skip_Btn"));
    EXPECT_TRUE(w.shown("/shake_camera"));
    EXPECT_FALSE(w.shown("/Canvas/Start_eng"));
    // Frames 481 to 539. The engine control is due 60 frames after the hand-over, on frame 540.
    w.step(59);
    EXPECT_FALSE(w.shown("/Canvas/Start_eng"));
    w.step();  // frame 540
    EXPECT_TRUE(w.shown("/Canvas/Start_eng"));
    EXPECT_FALSE(w.shown("/Drive_camera")) << "only camera_Active starts driving";
}

// A skip does in one click what the cut-scene spreads over nine seconds, the engine control
// included. It also stops whatever else runs under the controller, here the win sequence, and
// leaves the scheduler with no sequence for it.
TEST(StartCutScene, ASkipShowsEverythingAtOnceAndEndsTheControllersSequences) {
    LevelWorld w;
    w.start_scene(game::scene_index::gameplay);
    w.step(60);
    w.game_play().Win();  // a second sequence under the controller
    w.at("/Canvas/Start_Skip_Btn").get_component<engine::Button>()->click();

    expect_route_guidance(w, 0, true);
    EXPECT_TRUE(w.shown("/Canvas/Start_eng"));
    EXPECT_TRUE(w.shown("/shake_camera"));
    EXPECT_FALSE(w.shown("/Canvas/Start_Skip_Btn"));
    EXPECT_FALSE(w.shown(level_path(0, "Start_Time_Line")));
    EXPECT_EQ(w.world.scheduler().count(w.game_play()), 0U);

    // Nothing of the ended cut-scene comes back later.
    w.at("/Canvas/Start_eng").set_active(false);
    // Long enough for both ended sequences: the cut-scene would have shown the control at nine
    // seconds and the win its panel after two.
    w.run_seconds(10.0);
    EXPECT_FALSE(w.shown("/Canvas/Start_eng"));
    EXPECT_FALSE(w.shown("/Canvas/Win_Panel")) << "the win sequence ended with the skip";
}

// The facade takes the request but no ad comes of it. The request is the last one recorded, while
// the cut-scene and its skip button stay, so asking for an ad is not enough to skip.
TEST(StartCutScene, ASkipByAdWithNoAdChangesNothing) {
    LevelWorld w;
    w.add_facade();
    w.start_scene(game::scene_index::gameplay);
    w.game_play().Start_Skip_Ad();
    w.step();
    EXPECT_TRUE(w.shown("/Canvas/Start_Skip_Btn"));
    EXPECT_TRUE(w.shown(level_path(0, "Start_Time_Line")));
    EXPECT_EQ(w.ad_requests().back(), "ShowRewardedAd_Admob");
}

TEST(Driving, BeginsHalfASecondAfterTheCameraHandOver) {
    LevelWorld w;
    w.start_scene(game::scene_index::gameplay);
    // Skips the eight seconds of cut-scene so that the engine button is there to click. From the
    // click the hand-over takes 30 frames: after 29 the driving camera is still off, after one
    // more it is on.
    w.game_play().Start_Skip_Code();
    w.at("/Canvas/Start_eng").get_component<engine::Button>()->click();  // bound to camera_Active
    w.step(29);
    EXPECT_FALSE(w.shown("/Drive_camera"));
    w.step();
    EXPECT_FALSE(w.shown("/shake_camera"));
    EXPECT_TRUE(w.shown("/Drive_camera"));
    EXPECT_TRUE(w.shown("/Canvas/Controllers"));
}

// A saved 2500 plus the bonus of 1000 gives 3500, and winning index 4 stores 5 as the progress.
// All of it is checked before any step, so the saving happens inside Win and does not wait for the
// panels.
TEST(Win, AddsTheBonusSavesProgressAndShowsTheWholeBalance) {
    LevelWorld w;
    w.add_facade();
    Level_Selection::Level_No = 4;
    w.world.settings().set_int("coin", 2500);
    w.start_scene(game::scene_index::gameplay);
    w.game_play().Win();

    EXPECT_EQ(w.world.state().listener_volume, 0.0F);
    EXPECT_EQ(GamePlay::coin, 3500);
    EXPECT_EQ(w.world.settings().get_int("coin", 0), 3500);
    EXPECT_EQ(w.world.settings().get_int("Levels", 0), 5);
    EXPECT_TRUE(w.shown("/Canvas/Victory_Panel"));
    // The victory panel stays for 120 frames, two seconds, and gives way to the win panel on the
    // last of them.
    w.step(119);
    EXPECT_TRUE(w.shown("/Canvas/Victory_Panel"));
    EXPECT_FALSE(w.shown("/Canvas/Win_Panel"));
    w.step();
    EXPECT_FALSE(w.shown("/Canvas/Victory_Panel"));
    EXPECT_TRUE(w.shown("/Canvas/Win_Panel"));
    // The text shows the balance of 3500, not the 1000 just won.
    EXPECT_EQ(w.at("/Canvas/Win_Panel/Win_Coin_Text").get_component<engine::Text>()->text(), "3500");
    EXPECT_EQ(w.ad_requests().back(), "ShowInterstitialAd_Admob");
}

// Winning index 1 would store 2; the 5 already reached is higher and must stay.
TEST(Win, NeverLowersTheProgress) {
    LevelWorld w;
    w.world.settings().set_int("Levels", 5);
    Level_Selection::Level_No = 1;
    w.start_scene(game::scene_index::gameplay);
    w.game_play().Win();
    EXPECT_EQ(w.world.settings().get_int("Levels", 0), 5);
}

TEST(LeavingALevel, HomeFromThePausePanelStillReachesTheMenu) {
    LevelWorld w;
    w.start_scene(game::scene_index::gameplay);
    // At scale 0 a wait in game time would not end. The click therefore has to bring the scale
    // back to 1 at once, which is checked before the 240 frames to the menu are counted.
    w.world.set_time_scale(0.0F);  // paused
    w.at("/Canvas/Pause_panel").set_active(true);
    w.at("/Canvas/Pause_panel/Home").get_component<engine::Button>()->click();
    EXPECT_TRUE(w.shown("/Canvas/Loading"));
    EXPECT_EQ(w.world.time_scale(), 1.0F);
    EXPECT_EQ(w.world.state().listener_volume, 1.0F);
    w.step(239);
    EXPECT_EQ(w.world.active_scene(), game::scene_index::gameplay);
    w.step();
    EXPECT_EQ(w.world.active_scene(), game::scene_index::menu);
}

// The restart loads the scene anew, so the controller is another object and the win panel is
// hidden again. Level index, coins and click counter are statics and keep their values: the 1000
// coins are the bonus from the win before it.
TEST(LeavingALevel, RestartStartsTheSameLevelAfreshAndTheStaticsCarryOver) {
    LevelWorld w;
    Level_Selection::Level_No = 6;
    w.start_scene(game::scene_index::gameplay);
    w.game_play().Win();
    // Lets the win sequence finish, as the restart button sits on the win panel that appears after
    // 120 frames.
    w.step(120);
    GamePlay::clickCounter = 2;
    // Kept for comparing addresses; it must not be dereferenced after the restart, when the old
    // controller is gone.
    const GamePlay* before = &w.game_play();
    w.at("/Canvas/Win_Panel/Restart").get_component<engine::Button>()->click();
    // The four seconds are the wait before the scene changes; the extra step runs the new scene's
    // start, which shows the level.
    w.run_seconds(4.0);
    w.step();  // the new scene's first frame

    EXPECT_EQ(w.world.active_scene(), game::scene_index::gameplay);
    EXPECT_NE(&w.game_play(), before);
    EXPECT_EQ(Level_Selection::Level_No, 6);
    EXPECT_EQ(GamePlay::coin, 1000);
    EXPECT_EQ(GamePlay::clickCounter, 2);
    EXPECT_TRUE(w.shown(level_path(6)));
    EXPECT_FALSE(w.shown("/Canvas/Win_Panel"));
}

// Moves the static index from 3 to 4 and loads the gameplay scene again, whose start then shows
// level 4 by that index.
TEST(LeavingALevel, NextStartsTheFollowingLevel) {
    LevelWorld w;
    Level_Selection::Level_No = 3;
    w.start_scene(game::scene_index::gameplay);
    w.game_play().Next();
    EXPECT_EQ(w.log.analytics_events().back(), "user_Move_To_Next_Level");
    w.run_seconds(4.0);
    w.step();
    EXPECT_EQ(Level_Selection::Level_No, 4);
    EXPECT_EQ(w.world.active_scene(), game::scene_index::gameplay);
    EXPECT_TRUE(w.shown(level_path(4)));
}

TEST(LeavingALevel, NextAfterTheLastLevelGoesToTheMenuAndKeepsTheIndex) {
    LevelWorld w;
    // The highest index of the ten levels. Next must not raise it to 10, for which no level
    // exists, but go to the menu and leave it at 9.
    Level_Selection::Level_No = 9;
    w.start_scene(game::scene_index::gameplay);
    // A scale other than 1 shows that it is reset on the way to the menu. At half speed four
    // seconds of game time would take eight, so the run below is long enough whenever the reset
    // happens.
    w.world.set_time_scale(0.5F);
    w.game_play().Next();
    w.run_seconds(8.0);
    EXPECT_EQ(w.world.active_scene(), game::scene_index::menu);
    EXPECT_EQ(Level_Selection::Level_No, 9);
    EXPECT_EQ(w.world.time_scale(), 1.0F);
}

}  // namespace game_play_test
