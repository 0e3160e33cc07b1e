/*
 * Runs the four middle cut-scenes of the shipped gameplay scene frame by frame and checks the bus,
 * camera, controls, music and mirror when a cut-scene ends by its duration, is skipped, or is
 * offered a skip by ad. A table of member pointers lets the same checks run over each start and
 * skip pair. The cut-scenes are started on the player component while the skips are called on the
 * level controller, so which component a sequence runs under matters to the results. Each case
 * builds its own world, whose constructor and destructor reset the process-wide statics.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/components/audio_source.h"
#include "engine/components/ui.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "level_world.h"

namespace middle_cut_scene_test {

namespace {
using game::GamePlay;
using game::Level_Selection;
using game_test::LevelWorld;

// The four middle cut-scenes of level index 0, as the player meets them.
struct Member {
    // Also builds the path of the marker the bus is held at, as in Middle_Pos_3, and picks the
    // cases that differ: only 2 shows the beach character, and 1 and 2 differ from 3 and 4 in what
    // their skips end.
    int k;
    engine::Sequence (GamePlay::*start)();
    void (GamePlay::*skip)();
    const char* scene;
    const char* button;
    // Counted at 60 frames a second, so 7 * 60 is 420 steps.
    int duration_frames;  // of level index 0
};
const std::array<Member, 4> family{{
    {1, &GamePlay::Middle_TimeLine_1_Code, &GamePlay::Middle_1_Skip_Btn, "/Levels/Level_1/Middle_Time_Line_1",
     "/Canvas/Middle_Skip_btn_1", 6 * 60},
    {2, &GamePlay::Middle_TimeLine_2_Code, &GamePlay::Middle_2_skip_btn, "/Levels/Level_1/Middle_Time_Line_2",
     "/Canvas/Middle_Skip_Btn_2", 7 * 60},
    {3, &GamePlay::Middle_3_TimeLine, &GamePlay::Middle_3_skip_btn, "/Levels/Level_1/Middle_Time_Line_3",
     "/Canvas/Middle_Skip_Btn_3", 8 * 60},
    {4, &GamePlay::Middle_4_TimeLine, &GamePlay::Middle_4_skip_btn, "/Levels/Level_1/Middle_Time_Line_4",
     "/Canvas/Middle_Skip_Btn_4", 6 * 60},
}};

// A level being driven, the music on and the mirror wanted.
struct Driving : LevelWorld {
    // The base constructor resets the statics before this body runs, so the level is set here, and
    // ahead of start_scene so that the scene starts on it.
    explicit Driving(int level = 0) {
        Level_Selection::Level_No = level;
        start_scene(game::scene_index::gameplay);
        start_driving();
        game_play().Music_Play();
        game_play().sm = true;
        // Setting sm alone shows nothing; this call applies it, so a cut-scene has a visible
        // mirror to hide.
        game_play().Side_mirror_code();
    }
    // A count of starts, not a state: comparing it before and after catches a second restart that
    // playing() would miss.
    [[nodiscard]] int music_plays() { return sound("/Sounds/Music_1").plays(); }
    void begin(const Member& m) { player().start_sequence((game_play().*m.start)()); }
};
}  // namespace

TEST(MiddleCutScene, HoldsTheBusGivesControlBackAtItsDurationAndReleasesItASecondLater) {
    for (const Member& m : family) {
        SCOPED_TRACE(m.k);
        Driving w;
        // No step follows before the checks below, so the sequence must do its opening work inside
        // start_sequence itself.
        w.begin(m);
        const std::string marker = "/Levels/Level_1/Middle_Pos_" + std::to_string(m.k);
        EXPECT_EQ(w.bus().position(), w.at(marker).position());
        EXPECT_EQ(w.body().drag, 10.0F);
        EXPECT_FALSE(w.has_control());
        EXPECT_TRUE(w.shown(m.scene));
        EXPECT_TRUE(w.shown(m.button));
        EXPECT_EQ(w.shown("/Beach_Character"), m.k == 2);
        EXPECT_FALSE(w.shown("/Levels/Level_1/Arrows"));
        EXPECT_FALSE(w.shown("/Levels/Level_1/Check_Point"));
        EXPECT_FALSE(w.sound("/Sounds/Music_1").playing());
        EXPECT_FALSE(w.shown("/Bus/side_mirror"));

        // One frame short of the end: for the first cut-scene 359 steps still hold the bus, and
        // the 360th gives control back.
        w.step(m.duration_frames - 1);
        EXPECT_FALSE(w.has_control());
        EXPECT_TRUE(w.shown(m.scene));
        const int plays = w.music_plays();
        w.step();
        EXPECT_TRUE(w.has_control());
        EXPECT_FALSE(w.shown(m.scene));
        EXPECT_FALSE(w.shown(m.button));
        EXPECT_FALSE(w.shown("/Beach_Character"));
        EXPECT_TRUE(w.shown("/Levels/Level_1/Arrows"));
        EXPECT_TRUE(w.shown("/Levels/Level_1/Check_Point"));
        EXPECT_EQ(w.music_plays(), plays + 1) << "the level's track comes back";
        EXPECT_EQ(w.body().drag, 10.0F) << "still held for a second";
        EXPECT_FALSE(w.shown("/Bus/side_mirror"));

        // The drag outlasts the cut-scene by 60 frames: for the first one control returns at frame
        // 360 and the drag drops at frame 420.
        w.step(59);
        EXPECT_EQ(w.body().drag, 10.0F);
        w.step();
        EXPECT_FLOAT_EQ(w.body().drag, 0.01F);
        EXPECT_TRUE(w.shown("/Bus/side_mirror")) << "the mirror step shows the wanted mirror";
    }
}

TEST(MiddleSkip, ReturnsControlAtOnceAndNothingOfTheSkippedSequenceRunsAfterwards) {
    for (const Member& m : family) {
        SCOPED_TRACE(m.k);
        Driving w;
        w.begin(m);
        // One second in, well inside the shortest cut-scene of 360 frames.
        w.step(60);
        const int plays = w.music_plays();
        w.at(m.button).get_component<engine::Button>()->click();  // the skip button is bound to the skip

        EXPECT_TRUE(w.has_control());
        EXPECT_FALSE(w.shown(m.scene));
        EXPECT_FALSE(w.shown(m.button));
        EXPECT_FALSE(w.shown("/Beach_Character"));
        EXPECT_FLOAT_EQ(w.body().drag, 0.01F) << "no second of holding after a skip";
        EXPECT_TRUE(w.shown("/Bus/side_mirror"));
        EXPECT_EQ(w.music_plays(), plays + 1);

        // What the natural end would have done must not happen now.
        w.body().drag = 0.05F;
        // Both values are markers: a late release would set the drag to 0.01, and a late mirror
        // step would now hide the mirror. The 12 seconds outlast the longest case, 8 seconds of
        // cut-scene and one of holding.
        w.game_play().sm = false;
        w.run_seconds(12.0);
        EXPECT_EQ(w.music_plays(), plays + 1) << "the music is not restarted a second time";
        EXPECT_EQ(w.body().drag, 0.05F);
        EXPECT_TRUE(w.shown("/Bus/side_mirror"));
    }
}

TEST(MiddleSkip, SkipsOneAndTwoEndTheControllersSequencesThreeAndFourDoNot) {
    for (const Member& m : family) {
        SCOPED_TRACE(m.k);
        Driving w;
        w.begin(m);
        w.player().start_sequence(w.player().Sad_emoji_code());  // beside it under the bus's component
        w.game_play().Ad_Play();                                   // and one under the controller
        // Makes sure there is a controller sequence to end; otherwise the count of 0 expected for
        // skips 1 and 2 would prove nothing.
        ASSERT_EQ(w.world.scheduler().count(w.game_play()), 1U);
        (w.game_play().*m.skip)();
        EXPECT_EQ(w.world.scheduler().count(w.game_play()), m.k <= 2 ? 0U : 1U);
        EXPECT_EQ(w.world.scheduler().count(w.player()), 1U) << "only the skipped cut-scene ends";
        // No frame has passed since the emoji started, so its full 120 frames are still ahead;
        // ending on exactly the last one shows the skip left its timing alone.
        w.step(119);
        EXPECT_TRUE(w.shown("/Canvas/sad_emoji"));
        w.step();
        EXPECT_FALSE(w.shown("/Canvas/sad_emoji"));
    }
}

TEST(MiddleSkip, ASkipLeavesThePickupRunning) {
    Driving w;
    w.player().start_sequence(w.game_play().Pick_Pessengers());
    // Both sequences run under the player, so a skip that ended everything on that component would
    // stop the pickup too.
    w.player().start_sequence(w.game_play().Middle_TimeLine_1_Code());
    w.game_play().Middle_1_Skip_Btn();
    w.run_seconds(29.5);
    EXPECT_TRUE(w.shown("/Bus/Bus_Sit_Pessengers"));
    EXPECT_FALSE(w.shown("/Pic_Camera")) << "the pickup ran to its end";
}

TEST(MiddleSkip, SkipThreeRemovesTheExtraTriggerInLevelIndexOneOnly) {
    struct Case {
        int level;
        bool skip;
        bool trigger_stays;
    };
    // Only the first case loses the trigger: the second shows that the natural end in the same
    // level keeps it, the last two that the same skip keeps it in other levels.
    for (const Case c : {Case{1, true, false}, Case{1, false, true}, Case{0, true, true}, Case{4, true, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.skip ? " skipped" : " natural end"));
        Driving w(c.level);
        EXPECT_TRUE(w.shown("/Middle_trigger_3")) << "active at the start of every level";
        w.player().start_sequence(w.game_play().Middle_3_TimeLine());
        w.step(60);
        if (c.skip) {
            w.game_play().Middle_3_skip_btn();
        } else {
            // The frame counts in the table hold for level index 0 only, so a roomy wait stands in
            // for an exact one.
            w.run_seconds(10.0);
        }
        EXPECT_EQ(w.shown("/Middle_trigger_3"), c.trigger_stays);
    }
}

TEST(MiddleSkip, RunsEveryStepAlsoAfterTheCutSceneEndedByItself) {
    Driving w;
    w.begin(family[0]);
    // Past both the 6 seconds of the cut-scene and the second of holding, so nothing of the
    // sequence is left to run.
    w.run_seconds(8.0);
    // Control is already back, so it is taken away by hand; only a skip that still does its work
    // can restore it.
    w.at("/Canvas/Controllers").set_active(false);
    const int plays = w.music_plays();
    w.game_play().Middle_1_Skip_Btn();  // a reward that arrives late
    EXPECT_TRUE(w.has_control());
    EXPECT_EQ(w.music_plays(), plays + 1);
}

TEST(MiddleSkip, ByAdAsksForARewardedAdAndTheCutSceneGoesOn) {
    Driving w;
    w.add_facade();
    w.begin(family[1]);
    // The button waits for a ready rewarded ad, which this facade without a manager never has.
    EXPECT_FALSE(w.at("/Canvas/Middle_Skip_Btn_2/Skip_Ad").get_component<engine::Button>()->click());
    // Called directly because the button refuses the click, so the request itself can still be
    // checked.
    w.game_play().Middle_2_Skip_Ad();
    ASSERT_FALSE(w.ad_requests().empty());
    EXPECT_EQ(w.ad_requests().back(), "ShowRewardedAd_Admob");
    w.step();
    EXPECT_TRUE(w.shown(family[1].scene));
    EXPECT_FALSE(w.has_control());
    w.step(family[1].duration_frames);
    EXPECT_TRUE(w.has_control()) << "with no reward the cut-scene ends by its duration";
}

TEST(MiddleCutScene, ItsDirectorPlaysWhileTheObjectIsShownAndTheLogSaysSo) {
    Driving w;
    w.begin(family[0]);
    // Exactly the 360 frames of this cut-scene, so the stop must be logged no later than its last
    // frame.
    w.run_seconds(6.0);
    std::vector<std::string> actions;
    for (const auto& e : w.events("cutscene")) {
        if (e["obj"] == family[0].scene) {
            actions.push_back(e["action"].get<std::string>());
        }
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"play", "stop"}));
}

TEST(MiddleCutScene, PlayerOriginalDragHandsTheBusBackToPhysics) {
    Driving w;
    // Set by hand, so that the call has something to undo.
    w.body().kinematic = true;
    w.game_play().player_original_drag();
    EXPECT_FALSE(w.body().kinematic);
}

}  // namespace middle_cut_scene_test
