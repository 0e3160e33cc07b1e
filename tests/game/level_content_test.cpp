#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/physics/colliders.h"
#include "game/level/game_play.h"
#include "game/level/player.h"
#include "game/shell/level_selection.h"
#include "level_world.h"

namespace {

using game::GamePlay;
using game::Level_Selection;
using game::Player;
using game_test::LevelWorld;

constexpr int gameplay_scene = 2;

void walk(engine::SceneObject& o, const std::function<void(engine::SceneObject&)>& fn) {
    fn(o);
    for (engine::SceneObject* c : o.children()) {
        walk(*c, fn);
    }
}

bool is_volume(const engine::SceneObject& o) {
    const auto* c = o.get_component<engine::Collider>();
    return c != nullptr && c->is_trigger;
}

bool inside(const engine::SceneObject& o, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* p = o.parent(); p != nullptr; p = p->parent()) {
        if (p == &ancestor) {
            return true;
        }
    }
    return false;
}

struct Content : LevelWorld {
    Content() { start_scene(gameplay_scene); }
    // Trigger volumes by tag: under each level root, and the scene's own outside them.
    std::map<std::string, int> tags_of(engine::SceneObject& root) {
        std::map<std::string, int> tags;
        walk(root, [&](engine::SceneObject& o) {
            if (is_volume(o)) {
                ++tags[o.tag()];
            }
        });
        return tags;
    }
};

TEST(LevelContent, EveryTagOfTheTableAndWaterIsUsedSomewhereInTheTenLevels) {
    Content w;
    std::set<std::string> used;
    for (int level = 1; level <= 10; ++level) {
        for (const auto& [tag, n] : w.tags_of(w.at("/Levels/Level_" + std::to_string(level)))) {
            used.insert(tag);
        }
    }
    for (const auto& [tag, n] : w.tags_of(w.at("/Middle_trigger_3"))) {
        used.insert(tag);
    }
    for (const auto& row : Player::trigger_table()) {
        EXPECT_TRUE(used.contains(std::string(row.tag))) << "\"" << row.tag << "\"";
    }
    EXPECT_TRUE(used.contains("Water"));
    std::set<std::string> known{"Water"};
    for (const auto& row : Player::trigger_table()) {
        known.insert(std::string(row.tag));
    }
    for (const auto& tag : used) {
        EXPECT_TRUE(known.contains(tag)) << "a volume tagged \"" << tag << "\" does nothing";
    }
}

TEST(LevelContent, EachLevelHasOnePickAndOneEndPointInsideItsOwnParkingPoints) {
    Content w;
    const GamePlay& g = w.game_play();
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        engine::SceneObject& root = w.at("/Levels/Level_" + std::to_string(level + 1));
        const auto tags = w.tags_of(root);
        EXPECT_EQ(tags.count("Pick_Point") ? tags.at("Pick_Point") : 0, 1);
        EXPECT_EQ(tags.count("End_Point") ? tags.at("End_Point") : 0, 1);
        EXPECT_GE(tags.count("Check_Point") ? tags.at("Check_Point") : 0, 1);
        walk(root, [&](engine::SceneObject& o) {
            if (o.tag() == "Pick_Point") {
                EXPECT_TRUE(inside(o, *g.Start_Parking_Point[static_cast<std::size_t>(level)].get()));
            }
            if (o.tag() == "End_Point") {
                EXPECT_TRUE(inside(o, *g.End_Parking_Point[static_cast<std::size_t>(level)].get()));
            }
        });
    }
}

TEST(LevelContent, TheExtraTriggerOfCutSceneThreeStandsOutsideEveryLevelAndIsOnAtTheStart) {
    Content w;
    const engine::SceneObject* trigger = w.game_play().Middle_trigger_3.get();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->active_in_hierarchy());
    EXPECT_FALSE(inside(*trigger, w.at("/Levels")));
    EXPECT_EQ(w.tags_of(w.at("/Middle_trigger_3")).at("Middle_TimeLine_3"), 1);
}

TEST(LevelContent, TheSceneHasStreetLightsAndThePerLevelTablesOfTheBusHoldTenEntries) {
    Content w;
    EXPECT_GE(w.game_play().Street_Lights.size(), 1U);
    const engine::TypeInfo* player = w.world.registry().find("Player");
    ASSERT_NE(player, nullptr);
    for (const char* table : {"Dubai_Station_Character", "AbuDubai_station_character"}) {
        EXPECT_EQ(player->find_field(table)->required_entries, 10U) << table;
    }
}

TEST(LevelContent, ACheckPointEnteredThroughPhysicsFiresOnce) {
    Content w;
    w.start_driving();
    engine::SceneObject& check_points = w.at("/Levels/Level_1/Check_Point");
    ASSERT_FALSE(check_points.children().empty());
    const engine::Vec3 at = check_points.children().front()->position();
    const engine::Vec3 away = w.bus().position();
    w.bus().set_position(at);
    w.step();
    EXPECT_TRUE(w.shown("/Bus/check_point_particle"));
    EXPECT_EQ(w.sound("/Sounds/check_point_sound").plays(), 1);
    w.bus().set_position(away);
    w.run_seconds(3.0);
    w.bus().set_position(at);
    w.step();
    EXPECT_FALSE(w.shown("/Bus/check_point_particle"));
    EXPECT_EQ(w.sound("/Sounds/check_point_sound").plays(), 1);
}

TEST(LevelContent, ThePickupCannotBeEnteredTwiceByTheBusItHasJustParked) {
    Content w;
    w.start_driving();
    w.bus().set_position(w.at("/Levels/Level_1/Start_Parking_Point/Pick_Point").position());
    w.step();
    EXPECT_EQ(w.world.scheduler().count(w.player()), 1U);
    w.run_seconds(40.0);
    EXPECT_EQ(w.world.scheduler().count(w.player()), 0U) << "one pickup, run to its end";
    EXPECT_TRUE(w.shown("/Bus/Bus_Sit_Pessengers"));
}

}  // namespace
