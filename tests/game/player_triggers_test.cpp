/*
 * Drives a bus into tagged volumes and other colliders and checks what the player component does
 * in return. A volume's tag selects a row of the trigger table, which decides the effect and
 * whether the volume is removed; rows() restates that table with a predicate for the visible or
 * audible result. Water is handled apart, on stay and exit, and collisions depend on the other
 * object's tag and components. Cases usually get a fresh world, since effects such as sounds,
 * skies and running sequences would otherwise carry over into the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/components/animator.h"
#include "engine/components/rendering.h"
#include "game/level/game_play.h"
#include "game/level/player.h"
#include "game/shell/level_selection.h"
#include "level_world.h"

namespace player_triggers_test {

namespace {
using game::GamePlay;
using game::Level_Selection;
using game::Player;
using game_test::LevelWorld;

struct Driving : game_test::DrivingWorld {
    using DrivingWorld::DrivingWorld;
    [[nodiscard]] bool playing(const std::string& voice) const { return sound("/Sounds/Voices/" + voice).playing(); }
    // Looks the path up afresh instead of keeping a pointer, which could dangle once the volume is
    // destroyed. The tests step one frame after an event before they expect a removal.
    [[nodiscard]] bool gone(const std::string& path) const { return world.find_path(path) == nullptr; }
};

using Happened = std::function<bool(Driving&)>;

// The name is captured by value because the predicate is stored in a Row and called long after
// this function has returned.
Happened voice(std::string name) {
    return [name](Driving& w) { return w.playing(name); };
}
Happened shows(std::string path) {
    return [path](Driving& w) { return w.shown(path); };
}
Happened sky(std::string name) {
    return [name](Driving& w) { return w.world.state().sky->name == name; };
}

// One expected table row. The predicate must be false in a freshly started level and true right
// after the bus enters, since both are checked; removed tells whether the volume is gone one frame
// later.
struct Row {
    std::string tag;
    bool removed;
    Happened happened;
};

// Every row of the table, with what a player would see or hear when the bus enters it in level
// index 0.
std::vector<Row> rows() {
    // Named flags keep the rows readable. The order of the rows matters too, because they are
    // compared with the trigger table index by index, and the tags must keep their odd spelling
    // and trailing blanks.
    const bool removed = true;
    const bool stays = false;
    return {
        {"Pick_Point", stays, shows("/Pic_Camera")},
        {"Sad_Emoji", stays, [](Driving& w) { return w.shown("/Canvas/sad_emoji") && w.playing("sad_sound"); }},
        {"Check_Point", removed,
         [](Driving& w) { return w.shown("/Bus/check_point_particle") && w.sound("/Sounds/check_point_sound").playing(); }},
        {"Middle_TimeLine_1", removed, shows("/Levels/Level_1/Middle_Time_Line_1")},
        {"Middle_TimeLine_2", removed, shows("/Levels/Level_1/Middle_Time_Line_2")},
        {"Middle_TimeLine_3", removed, shows("/Levels/Level_1/Middle_Time_Line_3")},
        {"Middle_TimeLine_4", removed, shows("/Levels/Level_1/Middle_Time_Line_4")},
        {"End_Point", stays, [](Driving& w) { return !w.shown("/Levels/Level_1/End_Parking_Point") && w.shown("/Pic_Camera"); }},
        {"Interpolation", removed, [](Driving& w) { return w.body().interpolated; }},
        {"Dubai_Station", removed, [](Driving& w) { return !w.shown("/Levels/Level_1/Dubai_Station_Character"); }},
        {"AbuDubai_Station", removed, shows("/Levels/Level_1/AbuDubai_station_character")},
        {"Toward_AbuDubai", stays, voice("Toward_AbuDubai_Sound")},
        {"Atlantis", removed, [](Driving& w) { return w.shown("/Canvas/Atlantis_Image") && w.playing("Atlantis_Sound"); }},
        {"Burj_Khalifa", removed,
         [](Driving& w) { return w.shown("/Canvas/Burj_Khalifa_Image") && w.playing("Burj_Khalifa_Sound"); }},
        {"Burj_Al_Arab", removed,
         [](Driving& w) { return w.shown("/Canvas/Burj_Al_Arab_img") && w.playing("Burj_Al_Arab_Sound"); }},
        {"Welcome AbuDubai", removed, voice("Welcome_AbuDuabi_Sound")},
        {"Al-Bashra", removed, [](Driving& w) { return w.playing("Al_Bashra") && w.shown("/Canvas/black_Screen"); }},
        {"Bus ha jahaz nhi ", removed, voice("Bus_ha_jahaz_nhi")},
        {"Music change", removed, voice("Drive_bhai_music_change")},
        {"Dubai_bhoul_ jay_ gha", removed, voice("Dubai_bhoul_jay_gha")},
        {"Dubai_Abu_Dubai_sat_sat", removed, voice("Dubai_Abu_Dubai_sat_sat")},
        {"Abu_Dubai_udas", removed, voice("Abu_Dubai_udas")},
        {"Lagta_Ha_Abu_dubai_agya_ha", removed, voice("Lagta_Ha_Abu_dubai_agya_ha")},
        {"pani_pila_do", removed, voice("pani_pila_do")},
        {"Abu_DUbai_5km", removed, voice("Abu_DUbai_5km")},
        {"Day", removed,
         [](Driving& w) {
             // Day has to change the sky and the light together. The exact float comparison works
             // because the intensity is an assigned constant and not the result of a calculation.
             return w.world.state().sky->name == "Day" &&
                    w.at("/Directional Light").get_component<engine::Light>()->intensity == 1.3F;
         }},
        {"Night", removed, sky("Night")},
        {"Rain", removed, [](Driving& w) { return w.world.state().sky->name == "Rain" && w.shown("/Rain_particles"); }},
        {"AC", removed, voice("AC_sound")},
        {"BusStopTakeFood", removed, voice("BusStopTakeFood_sound")},
        {"Safr_Lamba_Lag_Raha", removed, voice("Safr_Lamba_Lag_Raha_sound")},
        {"Lost_Ticket", removed, voice("Lost_Ticket_sound")},
        {"EndLess_Journey", removed, voice("EndLess_Journey_sound")},
        {"Enter_into_Dubai", removed, voice("Enter_into_Dubai_sound")},
        {"Sheikh_zayd_mosque", removed, voice("Sheikh_zayd_mosque_sound")},
        {"Eithad_tower", removed, voice("Eithad_tower_sound")},
        {"Enter_sharjah", removed, voice("Enter_sharjah_sound")},
        {"Air_port_Door ", stays,
         [](Driving& w) { return w.at("/Airport/Door").get_component<engine::Animator>()->get_bool("Airport_Door"); }},
        {"Wrong_way", stays, voice("Wrong_Way_Sound")},
    };
}
}  // namespace

TEST(TriggerTable, HasThirtyNineDistinctTagsInTheOrderTheyAreCompared) {
    const auto table = Player::trigger_table();
    // A fatal check, because the loop below uses the table's size to index the expected rows and a
    // longer table would read past their end.
    ASSERT_EQ(table.size(), 39U);
    std::set<std::string_view> tags;
    const auto expected = rows();
    for (std::size_t i = 0; i < table.size(); ++i) {
        tags.insert(table[i].tag);
        EXPECT_EQ(table[i].tag, expected[i].tag) << i;
        EXPECT_EQ(table[i].removed, expected[i].removed) << table[i].tag;
    }
    // Equal tags would collapse in the set, so a size of 39 proves that no tag appears twice.
    EXPECT_EQ(tags.size(), 39U);
}

TEST(TriggerTable, EachRowDoesItsEffectAndIsRemovedOrStays) {
    for (const Row& row : rows()) {
        SCOPED_TRACE("\"" + row.tag + "\"");
        Driving w;
        // Without this check a predicate that already holds at the start of the level would pass
        // even if the row did nothing.
        EXPECT_FALSE(row.happened(w)) << "not before the bus enters";
        engine::SceneObject& v = w.volume("Volume", row.tag);
        w.enter(v);
        EXPECT_TRUE(row.happened(w));
        // The effect is read at once, but the removal only after a frame has passed.
        w.step();
        EXPECT_EQ(w.gone("/Volume"), row.removed);
    }
}

// The host matters because stopping the sequences of one component leaves those hosted by the
// other running. Entering Al-Bashra must therefore add nothing to the bus's count and one sequence
// to the controller's.
TEST(TriggerTable, SequencesRunUnderTheBusExceptTheTollWhichRunsUnderTheController) {
    struct Case {
        const char* tag;
        std::size_t under_bus;
        std::size_t under_controller;
    };
    for (const Case c : {Case{"Pick_Point", 1, 0}, Case{"Middle_TimeLine_2", 1, 0}, Case{"End_Point", 1, 0},
                         Case{"Atlantis", 1, 0}, Case{"Al-Bashra", 0, 1}}) {
        SCOPED_TRACE(c.tag);
        Driving w;
        w.enter(w.volume("Volume", c.tag));
        EXPECT_EQ(w.world.scheduler().count(w.player()), c.under_bus);
        EXPECT_EQ(w.world.scheduler().count(w.game_play()), c.under_controller);
    }
}

TEST(TriggerTable, TowardAbuDubaiSpeaksByTheLevelAndStays) {
    struct Case {
        int level;
        const char* voice;  // null: nothing plays
    };
    // The position in this array is the level index that speaks the line. Indices 3 and 9 have no
    // line, and there none of the three may play.
    const char* voices[] = {"Toward_AbuDubai_Sound", "Toward_Abu_Dubai_TO_Sharjah", "Toward_Sharja_to_Dubai"};
    for (const Case c : {Case{0, voices[0]}, Case{1, voices[1]}, Case{2, voices[2]}, Case{3, nullptr}, Case{9, nullptr}}) {
        SCOPED_TRACE(c.level);
        Driving w(c.level);
        w.enter(w.volume("Volume", "Toward_AbuDubai"));
        for (const char* v : voices) {
            // The null test has to come first, since comparing a std::string with a null pointer
            // is undefined. For level 1 only the second voice may be playing, and the other two
            // must be silent.
            EXPECT_EQ(w.playing(v), c.voice != nullptr && std::string(v) == c.voice) << v;
        }
        w.step();
        EXPECT_FALSE(w.gone("/Volume"));
    }
}

// Level index 3 belongs to the object Level_4. One volume hides the Dubai character and the other
// shows the AbuDubai one, and the loop over ten levels proves that only Level_4 was touched. It
// reads active_self(), the flag of the character itself.
TEST(TriggerTable, StationCharactersAreTheLevelsOwn) {
    Driving w(3);
    w.enter(w.volume("Dubai", "Dubai_Station"));
    w.enter(w.volume("AbuDubai", "AbuDubai_Station"));
    for (int level = 1; level <= 10; ++level) {
        const std::string root = "/Levels/Level_" + std::to_string(level);
        EXPECT_EQ(w.at(root + "/Dubai_Station_Character").active_self(), level != 4) << level;
        EXPECT_EQ(w.at(root + "/AbuDubai_station_character").active_self(), level == 4) << level;
    }
}

// Near misses of real tags: a missing trailing blank, a lower case first letter, an underscore in
// place of a blank, and a blank too many. None may remove the volume, start a sequence or play a
// sound.
TEST(TriggerTable, TagsAreComparedExactlyTrailingBlanksAndCaseIncluded) {
    for (const char* tag : {"Bus ha jahaz nhi", "Air_port_Door", "pick_point", "Welcome_AbuDubai", "Water "}) {
        SCOPED_TRACE(std::string("\"") + tag + "\"");
        Driving w;
        // Remembers how many events the start of the level has already logged, so that only those
        // caused by this entry are searched for audio.
        const auto events_before = w.log.recorded().size();
        w.enter(w.volume("Volume", tag));
        w.step();
        EXPECT_FALSE(w.gone("/Volume"));
        EXPECT_FALSE(w.playing("Bus_ha_jahaz_nhi"));
        EXPECT_FALSE(w.at("/Airport/Door").get_component<engine::Animator>()->get_bool("Airport_Door"));
        EXPECT_EQ(w.world.scheduler().count(w.player()), 0U);
        for (std::size_t i = events_before; i < w.log.recorded().size(); ++i) {
            EXPECT_NE(w.log.recorded()[i]["ev"], "audio") << w.log.recorded()[i].dump();
        }
    }
}

// End_Point stays in the world, so it can be entered again, and nothing guards against a second
// run. Both finishes last the same 20 s and each starts its own win under the controller.
TEST(TriggerTable, EnteringTheEndPointTwiceStartsTheFinishTwice) {
    Driving w;
    engine::SceneObject& v = w.volume("Volume", "End_Point");
    w.enter(v);
    w.enter(v);
    EXPECT_EQ(w.world.scheduler().count(w.player()), 2U);
    w.run_seconds(20.0);
    EXPECT_EQ(w.world.scheduler().count(w.game_play()), 2U) << "two wins";
}

// The second entry comes 30 frames, or half a second, after the first. A play during playback
// counts as a new one and sets the clip back to its beginning, so it ends later than the first
// play alone would have.
TEST(TriggerTable, APlayWhileTheVoiceIsStillPlayingStartsItOver) {
    Driving w;
    w.enter(w.volume("First", "Wrong_way"));
    w.step(30);
    w.enter(w.volume("Second", "Wrong_way"));
    EXPECT_EQ(w.sound("/Sounds/Voices/Wrong_Way_Sound").plays(), 2);
    w.step(90);  // 2 s after the first play, 1.5 s after the second
    EXPECT_TRUE(w.playing("Wrong_Way_Sound"));
}

// Clearing the static instance takes the controller out of the bus's reach while its object stays
// in the scene. The event must then be skipped with a log line that names the operation.
TEST(TriggerTable, WithoutALevelControllerAnEventSaysWhatItSkipped) {
    Driving w;
    GamePlay::instance = {};
    w.enter(w.volume("Volume", "Middle_TimeLine_1"));
    bool said = false;
    for (const auto& line : w.log.lines()) {
        said = said || line.message == "Player: no level controller; Middle_TimeLine_1_Code skipped";
    }
    EXPECT_TRUE(said);
}

// Entering does nothing for this tag; the stay plays the sound and removes the volume. The sound
// belongs to another object, so it outlives the volume.
TEST(Water, AStayPlaysTheSplashAndRemovesTheVolumeSoNoExitFollows) {
    Driving w;
    engine::SceneObject& water = w.volume("Water", "Water");
    w.enter(water);
    EXPECT_FALSE(w.playing("Water_sound")) << "entering alone does nothing";
    w.stay(water);
    EXPECT_TRUE(w.playing("Water_sound"));
    w.step();
    EXPECT_TRUE(w.gone("/Water"));
    // One step has passed since the stay, so 238 more make 239 frames, the last one on which the
    // clip is heard. The step after that reaches 240.
    w.step(238);  // the clip lasts 4 s: 240 frames from the stay
    EXPECT_TRUE(w.playing("Water_sound")) << "it plays on until it ends";
    w.step();
    EXPECT_FALSE(w.playing("Water_sound"));
}

TEST(Water, LeavingAVolumeStopsTheSplashAndRemovesIt) {
    Driving w;
    // Started by hand, so the exit rule is tested without the stay, which would have removed the
    // volume first.
    w.sound("/Sounds/Voices/Water_sound").play();
    w.exit(w.volume("Water", "Water"));
    EXPECT_FALSE(w.playing("Water_sound"));
    w.step();
    EXPECT_TRUE(w.gone("/Water"));
}

// Check_Point does react to an entry, so calling only stay and exit shows that these two callbacks
// ignore its tag.
TEST(Water, OtherTagsHaveNoStayOrExitRule) {
    Driving w;
    engine::SceneObject& v = w.volume("Volume", "Check_Point");
    w.stay(v);
    w.exit(v);
    w.step();
    EXPECT_FALSE(w.gone("/Volume"));
    EXPECT_FALSE(w.shown("/Bus/check_point_particle"));
}

// A vehicle counts as another one if it is tagged exactly Player and has no Player component. The
// four cases vary one condition at a time: the bus has the tag but also the component, the wall
// has another tag, and the last car differs only in case.
TEST(Collision, AnotherVehicleMakesThePassengersAngry) {
    struct Case {
        const char* what;
        const char* tag;
        bool has_player;
        bool angry;
    };
    for (const Case c : {Case{"a car", "Player", false, true}, Case{"another bus", "Player", true, false},
                         Case{"a wall", "Untagged", false, false}, Case{"a car tagged in lower case", "player", false, false}}) {
        SCOPED_TRACE(c.what);
        Driving w;
        engine::SceneObject& other = w.volume("Other", c.tag);
        // volume() supplies a trigger box, which is turned into a solid one here because this is a
        // collision and not an entry.
        other.get_component<engine::BoxCollider>()->is_trigger = false;
        if (c.has_player) {
            // The batch is scoped to this block, so it has ended before the collision is sent.
            engine::World::Batch batch(w.world);
            other.add_component<Player>();
        }
        w.collide(other);
        EXPECT_EQ(w.shown("/Canvas/Angry_Emoji"), c.angry);
        EXPECT_EQ(w.playing("Angry_Sound"), c.angry);
    }
}

TEST(Collision, TheBusHittingItselfIsNoReason) {
    Driving w;
    auto* own = w.bus().get_component<engine::Collider>();
    // Sent straight through the physics call, with the bus's own collider on both sides.
    engine::Physics::send_collision(*own, *own);
    EXPECT_FALSE(w.shown("/Canvas/Angry_Emoji"));
}

// The reaction lasts 120 frames. The second hit comes at frame 60 and neither replaces nor extends
// the first, so at frame 120 the first one's end hides the emoji although the second still has 60
// frames to run.
TEST(Collision, TwoHitsRunTwoReactionsAndTheFirstOnesEndHidesTheEmoji) {
    Driving w;
    engine::SceneObject& car = w.volume("Car", "Player");
    w.collide(car);
    w.step(60);
    w.collide(car);
    EXPECT_EQ(w.world.scheduler().count(w.player()), 2U);
    w.step(60);
    EXPECT_FALSE(w.shown("/Canvas/Angry_Emoji")) << "the first reaction's end hides it";
    EXPECT_TRUE(w.playing("Angry_Sound")) << "the sound plays on";
}

}  // namespace player_triggers_test
