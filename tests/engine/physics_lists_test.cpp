// What the physics step's lists of bodies and volumes must keep right as colliders, rigid bodies
// and parents change between steps: the events, their order and their frames stay as a test of
// every volume against every body would give them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"

namespace engine::physics_lists_test {

namespace {
using fixtures::TestWorld;
using ::testing::ElementsAre;

// A recorded object with a two-unit box at `at`; a body when `moving`, a trigger when `trigger`.
BoxCollider& lists_box(TestWorld& w, const char* name, Vec3 at, bool trigger, bool moving = false,
                       SceneObject* parent = nullptr) {
    SceneObject& o = w.recorded(name, parent, false).object();
    o.set_position(at);
    if (moving) {
        o.add_component<Rigidbody>();
    }
    auto& box = o.add_component<BoxCollider>();
    box.size = Vec3{2.0F};
    box.is_trigger = trigger;
    return box;
}

// Steps once and gives the calls of that step without the lifecycle of objects made for it.
std::vector<std::string> lists_step(TestWorld& w) {
    w.step();
    std::vector<std::string> calls = w.take_calls();
    std::erase_if(calls, [](const std::string& c) { return c.ends_with(".awake") || c.ends_with(".start"); });
    return calls;
}
}  // namespace

TEST(PhysicsLists, AVolumeAddedDisabledReEnabledAndDestroyedMidContactKeepsItsPlace) {
    TestWorld w;
    lists_box(w, "Bus", Vec3{0.0F}, false, true);
    BoxCollider& gate = lists_box(w, "Gate", Vec3{0.0F}, true);
    w.step();
    w.take_calls();

    BoxCollider& late = lists_box(w, "Late", {0.5F, 0.0F, 0.0F}, true);
    EXPECT_THAT(lists_step(w), ElementsAre("Late.on_enable", "Gate.trigger_stay:Bus", "Bus.trigger_stay:Gate",
                                           "Late.trigger_enter:Bus", "Bus.trigger_enter:Late"));
    // The first volume leaves and comes back: it is registered again, so now it comes last.
    gate.set_enabled(false);
    EXPECT_THAT(lists_step(w), ElementsAre("Late.trigger_stay:Bus", "Bus.trigger_stay:Late"));
    gate.set_enabled(true);
    EXPECT_THAT(lists_step(w), ElementsAre("Late.trigger_stay:Bus", "Bus.trigger_stay:Late",
                                           "Gate.trigger_enter:Bus", "Bus.trigger_enter:Gate"));
    w.world.destroy(late.object());
    EXPECT_THAT(lists_step(w), ElementsAre("Late.trigger_stay:Bus", "Bus.trigger_stay:Late", "Gate.trigger_stay:Bus",
                                           "Bus.trigger_stay:Gate", "Late.on_disable", "Late.on_destroy"));
    EXPECT_THAT(lists_step(w), ElementsAre("Gate.trigger_stay:Bus", "Bus.trigger_stay:Gate"));
}

TEST(PhysicsLists, SceneryDisabledAndReEnabledMidTouchIsTouchedAgain) {
    TestWorld w;
    BoxCollider& wall = lists_box(w, "Wall", Vec3{0.0F}, false);
    lists_box(w, "Bus", {1.5F, 0.0F, 0.0F}, false, true);
    EXPECT_THAT(lists_step(w), ElementsAre("Wall.on_enable", "Bus.on_enable", "Wall.collision_enter:Bus",
                                           "Bus.collision_enter:Wall"));
    EXPECT_THAT(lists_step(w), ElementsAre());
    wall.set_enabled(false);
    EXPECT_THAT(lists_step(w), ElementsAre());
    wall.set_enabled(true);
    EXPECT_THAT(lists_step(w), ElementsAre("Wall.collision_enter:Bus", "Bus.collision_enter:Wall"));
    w.world.destroy(wall);
    lists_step(w);
    EXPECT_THAT(lists_step(w), ElementsAre());
}

// Bodies and volumes registered interleaved: events still go volume by volume, and within a
// volume body by body, each in the order they joined; scenery and triggers take turns likewise.
TEST(PhysicsLists, EventsComeVolumeByVolumeThenBodyByBody) {
    TestWorld w;
    lists_box(w, "B1", Vec3{0.0F}, false, true);
    lists_box(w, "V1", Vec3{0.0F}, true);
    lists_box(w, "Wall", Vec3{0.0F}, false);
    lists_box(w, "B2", {0.5F, 0.0F, 0.0F}, false, true);
    lists_box(w, "V2", Vec3{0.0F}, true);
    w.take_calls();
    EXPECT_THAT(lists_step(w),
                ElementsAre("V1.trigger_enter:B1", "B1.trigger_enter:V1", "V1.trigger_enter:B2", "B2.trigger_enter:V1",
                            "Wall.collision_enter:B1", "B1.collision_enter:Wall", "Wall.collision_enter:B2",
                            "B2.collision_enter:Wall", "V2.trigger_enter:B1", "B1.trigger_enter:V2",
                            "V2.trigger_enter:B2", "B2.trigger_enter:V2"));
}

TEST(PhysicsLists, ATriggerFollowsItsParentAsItMovesAndTurns) {
    TestWorld w;
    lists_box(w, "Bus", {0.0F, 0.0F, -5.0F}, false, true);
    SceneObject& gantry = w.object("Gantry");
    gantry.set_position({-20.0F, 0.0F, 0.0F});
    BoxCollider& sensor = lists_box(w, "Sensor", Vec3{0.0F}, true, false, &gantry);
    sensor.object().set_local_position({5.0F, 0.0F, 0.0F});
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Bus.awake", "Bus.on_enable", "Sensor.awake", "Sensor.on_enable",
                                            "Bus.start", "Sensor.start"));
    gantry.set_position(Vec3{0.0F});  // the sensor stands at x = 5, the bus at z = -5
    EXPECT_THAT(lists_step(w), ElementsAre());
    gantry.set_rotation(euler_degrees({0.0F, 90.0F, 0.0F}));  // turning the gantry swings it to z = -5
    EXPECT_THAT(lists_step(w), ElementsAre("Sensor.trigger_enter:Bus", "Bus.trigger_enter:Sensor"));
    gantry.set_position({0.0F, 10.0F, 0.0F});
    EXPECT_THAT(lists_step(w), ElementsAre("Sensor.trigger_exit:Bus", "Bus.trigger_exit:Sensor"));
}

// What a shape is (a body, scenery or a trigger) changes with its parent, its rigid body and its
// trigger flag; each change counts from the next step.
TEST(PhysicsLists, AShapeChangesRoleWithItsParentItsRigidBodyAndItsTriggerFlag) {
    TestWorld w;
    lists_box(w, "Gate", Vec3{0.0F}, true);
    BoxCollider& crate = lists_box(w, "Crate", {0.5F, 0.0F, 0.0F}, false);
    SceneObject& bus = w.recorded("Bus", nullptr, false).object();
    bus.set_position({50.0F, 0.0F, 0.0F});
    bus.add_component<Rigidbody>();
    bus.add_component<BoxCollider>();
    w.step();
    w.take_calls();
    EXPECT_THAT(lists_step(w), ElementsAre()) << "a crate without a rigid body is scenery";

    crate.object().set_parent(&bus);
    EXPECT_THAT(lists_step(w),
                ElementsAre("Gate.trigger_enter:Crate", "Crate.trigger_enter:Gate", "Bus.trigger_enter:Gate"));
    crate.object().set_parent(nullptr);
    EXPECT_THAT(lists_step(w), ElementsAre("Gate.trigger_exit:Crate", "Crate.trigger_exit:Gate"));

    auto& own = crate.object().add_component<Rigidbody>();
    EXPECT_THAT(lists_step(w), ElementsAre("Gate.trigger_enter:Crate", "Crate.trigger_enter:Gate"));
    w.world.destroy(own);
    EXPECT_THAT(lists_step(w), ElementsAre("Gate.trigger_stay:Crate", "Crate.trigger_stay:Gate"))
        << "the rigid body goes at the end of the frame";
    EXPECT_THAT(lists_step(w), ElementsAre("Gate.trigger_exit:Crate", "Crate.trigger_exit:Gate"));

    // Scenery set as a trigger: the bus brought into it now enters instead of colliding.
    crate.is_trigger = true;
    bus.set_position({1.8F, 0.0F, 0.0F});  // into the crate, not the gate
    EXPECT_THAT(lists_step(w), ElementsAre("Crate.trigger_enter:Bus", "Bus.trigger_enter:Crate"));
    crate.is_trigger = false;
    // Touches are found before the pairs that ended are told.
    EXPECT_THAT(lists_step(w), ElementsAre("Crate.collision_enter:Bus", "Bus.collision_enter:Crate",
                                           "Crate.trigger_exit:Bus", "Bus.trigger_exit:Crate"));
}

// A rigid body that is destroyed before it ever woke says nothing as it goes; the lists must
// still stop counting its shape as a body.
TEST(PhysicsLists, ARigidBodyThatNeverWokeStillStopsMakingABody) {
    TestWorld w;
    lists_box(w, "Gate", Vec3{0.0F}, true);
    SceneObject& cart = w.recorded("Cart", nullptr, false).object();
    cart.set_active(false);
    auto& wheels = cart.add_component<Rigidbody>();
    cart.add_component<BoxCollider>();
    w.world.destroy(wheels);
    cart.set_active(true);  // the shape wakes, the rigid body, already on its way out, does not
    w.take_calls();
    EXPECT_THAT(lists_step(w), ElementsAre("Gate.trigger_enter:Cart", "Cart.trigger_enter:Gate"));
    EXPECT_THAT(lists_step(w), ElementsAre("Gate.trigger_exit:Cart", "Cart.trigger_exit:Gate"));
    EXPECT_THAT(lists_step(w), ElementsAre());
}

// A rigid body destroyed by a hook that runs after its collider joined the lists but before the
// rigid body itself woke never wakes, so it goes without a word: its collider is scenery after.
TEST(PhysicsLists, ARigidBodyDestroyedBeforeItWokeLeavesItsColliderScenery) {
    TestWorld w;
    SceneObject& gate = w.recorded("Gate", nullptr, false).object();
    gate.add_component<BoxCollider>().is_trigger = true;
    w.step();  // the lists are sorted once before the cart comes

    SceneObject& cart = w.object("Cart");
    cart.set_active(false);
    cart.add_component<BoxCollider>();  // wakes first: enlisted while the rigid body is still there
    auto& breaker = cart.add_component<fixtures::Recorder>();
    breaker.every_frame = false;
    breaker.react = [](fixtures::Recorder& self, std::string_view hook) {
        if (hook == "awake") {
            if (auto* body = self.object().get_component<Rigidbody>()) {
                self.world().destroy(*body);
            }
        }
    };
    cart.add_component<Rigidbody>();  // never wakes: destroyed before its turn
    cart.set_active(true);
    w.take_calls();
    const auto step_events = [&w] {
        w.step();
        std::vector<std::string> calls = w.take_calls();
        std::erase_if(calls, [](const std::string& c) { return c.ends_with(".awake") || c.ends_with(".start"); });
        return calls;
    };

    EXPECT_THAT(step_events(), ElementsAre("Gate.trigger_enter:Cart", "Cart.trigger_enter:Gate"));
    ASSERT_EQ(cart.get_component<Rigidbody>(), nullptr);
    EXPECT_THAT(step_events(), ElementsAre("Gate.trigger_exit:Cart", "Cart.trigger_exit:Gate"));
    EXPECT_THAT(step_events(), ElementsAre());
}

}  // namespace engine::physics_lists_test
