/*
 * Checks the shipped gameplay scene from two sides. The level rules run over the loaded scene data
 * and must report nothing, and a few tests build the world from that data and move the bus into
 * its trigger volumes. Those need start_driving before the bus is moved, and a step afterwards for
 * the entry to take effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_data/model.h"
#include "game/level/game_play.h"
#include "game/level/level_rules.h"
#include "level_world.h"

namespace level_content_test {

namespace {
using game_test::LevelWorld;
namespace level_rules = game::level_rules;

struct Content : LevelWorld {
    Content() { start_scene(game::scene_index::gameplay); }
};

// The shipped gameplay scene against one level rule: no line at all.
void expect_rule_holds(void (*rule)(const engine::scene_data::SceneModel&, engine::scene_data::Errors&)) {
    const engine::scene_data::SceneModel* scene = game_test::shipped_scenes()->model(game::scene_index::gameplay);
    // A failed ASSERT leaves this helper only, not the test that called it, so a test with two
    // rules still goes on to its second call.
    ASSERT_NE(scene, nullptr);
    engine::scene_data::Errors errors;
    rule(*scene, errors);
    for (const auto& e : errors.list()) {
        ADD_FAILURE() << e;
    }
}
}  // namespace

TEST(LevelContent, EveryTagIsKnownAndEveryTagOfTheTableAndWaterIsOnAVolume) {
    expect_rule_holds(&level_rules::tags_are_known);
    expect_rule_holds(&level_rules::every_trigger_is_placed);
}

TEST(LevelContent, EachLevelHasOnePickAndOneEndPointInsideItsOwnParkingPoints) {
    expect_rule_holds(&level_rules::each_level_has_its_stops);
}

TEST(LevelContent, TheExtraTriggerOfCutSceneThreeStandsOutsideEveryLevelAndIsOnAtTheStart) {
    expect_rule_holds(&level_rules::middle_trigger_3_stands_apart);
    // As built, too: the rule reads the data the world is built from.
    Content w;
    const engine::SceneObject* trigger = w.game_play().Middle_trigger_3.get();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->active_in_hierarchy());
}

TEST(LevelContent, TheSceneHasStreetLightsAndThePerLevelTablesOfTheBusHoldTenEntries) {
    expect_rule_holds(&level_rules::per_level_tables_are_complete);
    const engine::TypeInfo* player = game_test::registry().find("Player");
    ASSERT_NE(player, nullptr);
    for (const char* table : {"Dubai_Station_Character", "AbuDubai_station_character"}) {
        // One entry for each of the ten levels; the size is read from the registered type, not
        // from the scene.
        EXPECT_EQ(player->find_field(table)->required_entries, 10U) << table;
    }
}

TEST(LevelContent, EverySoundOfTheBusAndTheControllerHasAClip) { expect_rule_holds(&level_rules::sounds_exist); }

TEST(LevelContent, ACheckPointEnteredThroughPhysicsFiresOnce) {
    Content w;
    w.start_driving();
    engine::SceneObject& check_points = w.at("/Levels/Level_1/Check_Point");
    ASSERT_FALSE(check_points.children().empty());
    const engine::Vec3 at = check_points.children().front()->position();
    // Saved before the first move, so the bus can leave the volume and a real second entry can
    // follow.
    const engine::Vec3 away = w.bus().position();
    w.bus().set_position(at);
    w.step();
    EXPECT_TRUE(w.shown("/Bus/check_point_particle"));
    EXPECT_EQ(w.sound("/Sounds/check_point_sound").plays(), 1);
    w.bus().set_position(away);
    w.run_seconds(3.0);
    w.bus().set_position(at);
    w.step();
    // By now the particle of the first entry has gone off, and the second entry must not bring it
    // back; the sound's count stays at 1 instead of reaching 2.
    EXPECT_FALSE(w.shown("/Bus/check_point_particle"));
    EXPECT_EQ(w.sound("/Sounds/check_point_sound").plays(), 1);
}

TEST(LevelContent, ThePickupCannotBeEnteredTwiceByTheBusItHasJustParked) {
    Content w;
    w.start_driving();
    w.bus().set_position(w.at("/Levels/Level_1/Start_Parking_Point/Pick_Point").position());
    w.step();
    // One sequence is running for the player after the entry. The test leaves the bus where it is,
    // so a repeated pickup would show as a second sequence here or as one still running after 40
    // seconds.
    EXPECT_EQ(w.world.scheduler().count(w.player()), 1U);
    w.run_seconds(40.0);
    EXPECT_EQ(w.world.scheduler().count(w.player()), 0U) << "one pickup, run to its end";
    EXPECT_TRUE(w.shown("/Bus/Bus_Sit_Pessengers"));
}

}  // namespace level_content_test
