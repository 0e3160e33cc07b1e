// The level controller's sequences that the bus starts run under the bus, yet work on the
// controller: when the controller goes, they go with it, and nothing of them runs afterwards.

#include <gtest/gtest.h>

#include <string>

#include "engine/components/animator.h"
#include "engine/core/scene_object.h"
#include "game/level/game_play.h"
#include "level_world.h"

namespace sequence_owner_test {

namespace {
using game_test::DrivingWorld;

constexpr const char* owner_test_pick_point = "/Levels/Level_1/Start_Parking_Point/Pick_Point";
}  // namespace

struct OwnerGoneCase {
    const char* name;
    void (*take_away)(DrivingWorld& w);
};
void PrintTo(const OwnerGoneCase& c, std::ostream* os) { *os << c.name; }

class PickupWhoseControllerGoes : public ::testing::TestWithParam<OwnerGoneCase> {};

// Under the address sanitizer this was a use after free: the pickup's frame went on with the
// controller it belongs to already freed.
TEST_P(PickupWhoseControllerGoes, EndsWithNothingMoreOfItRunning) {
    DrivingWorld w;
    engine::Scheduler& scheduler = w.world.scheduler();
    w.enter(w.at(owner_test_pick_point));
    ASSERT_EQ(scheduler.count(w.player()), 1U) << "the pickup runs under the bus";
    engine::Animator& door = *w.at("/Bus/Door").get_component<engine::Animator>();

    GetParam().take_away(w);
    w.run_seconds(10.0);

    EXPECT_EQ(scheduler.count(w.player()), 0U);
    EXPECT_FALSE(door.get_bool("DoorOpen")) << "the door would open at 7.5 s";
    EXPECT_EQ(w.sound("/Sounds/Door_sound").plays(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SequenceOwner, PickupWhoseControllerGoes,
    ::testing::Values(OwnerGoneCase{"controller_object_destroyed",
                                    [](DrivingWorld& w) { w.world.destroy(w.at("/GameController")); }},
                      OwnerGoneCase{"controller_component_destroyed",
                                    [](DrivingWorld& w) { w.world.destroy(w.game_play()); }},
                      OwnerGoneCase{"controller_object_deactivated",
                                    [](DrivingWorld& w) { w.at("/GameController").set_active(false); }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SequenceOwner, TheControllersStopAllLeavesThePickupItOwnsButDoesNotHostRunning) {
    DrivingWorld w;
    w.enter(w.at(owner_test_pick_point));
    w.game_play().stop_all_sequences();
    w.run_seconds(7.5);
    EXPECT_TRUE(w.door_open());
    EXPECT_EQ(w.world.scheduler().count(w.player()), 1U);
}

TEST(SequenceOwner, DisablingTheControllerLeavesThePickupRunning) {
    DrivingWorld w;
    w.enter(w.at(owner_test_pick_point));
    w.game_play().set_enabled(false);
    w.run_seconds(7.5);
    EXPECT_TRUE(w.door_open());
}

TEST(SequenceOwner, TheBusesOwnReactionsGoOnWhenTheControllerGoes) {
    DrivingWorld w;
    w.enter(w.at(owner_test_pick_point));
    engine::SceneObject& sad = w.volume("Sad", "Sad_Emoji");
    w.enter(sad);
    ASSERT_EQ(w.world.scheduler().count(w.player()), 2U);
    w.world.destroy(w.at("/GameController"));
    w.step();
    EXPECT_EQ(w.world.scheduler().count(w.player()), 1U) << "the sad emoji is the bus's own";
}

// Every controller operation the bus's table starts under the bus, not only the pickup.
TEST(SequenceOwner, EachControllerSequenceTheBusStartsEndsWithTheController) {
    for (const char* tag : {"Pick_Point", "End_Point", "Middle_TimeLine_1", "Middle_TimeLine_2", "Middle_TimeLine_3",
                            "Middle_TimeLine_4"}) {
        DrivingWorld w;
        w.enter(w.volume("Volume", tag));
        ASSERT_EQ(w.world.scheduler().count(w.player()), 1U) << tag;
        w.world.destroy(w.at("/GameController"));
        w.run_seconds(1.0);
        EXPECT_EQ(w.world.scheduler().count(w.player()), 0U) << tag;
    }
}

}  // namespace sequence_owner_test
