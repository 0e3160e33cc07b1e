// Active flags of nested objects: an object's own flag against its place in the hierarchy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/core/scene_object.h"

namespace engine::activation_test {

namespace {
using fixtures::Recorder;
using fixtures::TestWorld;
using ::testing::ElementsAre;

// References to objects living in a TestWorld, so a Tree must not be used after its world is gone.
struct Tree {
    SceneObject& parent;
    SceneObject& child;
    SceneObject& grandchild;
};

// The step lets every start run and take_calls() throws the set-up calls away, so a test's first
// take holds only what the test itself caused.
Tree make_tree(TestWorld& w) {
    SceneObject& parent = w.recorded("Parent", nullptr, false).object();
    SceneObject& child = w.recorded("Child", &parent, false).object();
    SceneObject& grandchild = w.recorded("Grandchild", &child, false).object();
    w.step();
    w.take_calls();
    return {parent, child, grandchild};
}
}  // namespace

// A parent's switch leaves the descendants' own flags alone and changes only
// active_in_hierarchy(). No step comes between the switch and the take, so the calls must happen
// inside set_active().
TEST(Activation, DeactivatingAParentDisablesEveryComponentBelowItParentsFirst) {
    TestWorld w;
    Tree t = make_tree(w);
    t.parent.set_active(false);
    EXPECT_THAT(w.take_calls(), ElementsAre("Parent.on_disable", "Child.on_disable", "Grandchild.on_disable"));
    EXPECT_TRUE(t.child.active_self());
    EXPECT_FALSE(t.child.active_in_hierarchy());
    EXPECT_FALSE(t.grandchild.active_in_hierarchy());

    t.parent.set_active(true);
    EXPECT_THAT(w.take_calls(), ElementsAre("Parent.on_enable", "Child.on_enable", "Grandchild.on_enable"));
    EXPECT_TRUE(t.grandchild.active_in_hierarchy());
    w.step();
    EXPECT_TRUE(w.take_calls().empty()) << "started components do not start again";
}

// The child's own flag is cleared while the parent is already off, so the parent's return stops at
// the child. The grandchild's flag stays set, and it wakes together with the child.
TEST(Activation, AChildSwitchedOffItselfStaysAsleepWhenItsParentComesBack) {
    TestWorld w;
    Tree t = make_tree(w);
    t.parent.set_active(false);
    t.child.set_active(false);
    w.take_calls();
    t.parent.set_active(true);
    EXPECT_THAT(w.take_calls(), ElementsAre("Parent.on_enable"));
    EXPECT_FALSE(t.child.active_in_hierarchy());
    EXPECT_FALSE(t.grandchild.active_in_hierarchy());
    EXPECT_TRUE(t.grandchild.active_self());

    t.child.set_active(true);
    EXPECT_THAT(w.take_calls(), ElementsAre("Child.on_enable", "Grandchild.on_enable"));
}

// The child's own flag goes off and on, but it is inactive in the hierarchy throughout, so neither
// change reaches its component.
TEST(Activation, SwitchingAChildOffUnderAnInactiveParentCallsNothing) {
    TestWorld w;
    Tree t = make_tree(w);
    t.parent.set_active(false);
    w.take_calls();
    t.child.set_active(false);
    t.child.set_active(true);
    EXPECT_TRUE(w.take_calls().empty());
    EXPECT_FALSE(t.child.active_in_hierarchy());
}

TEST(Activation, AnObjectMadeUnderAnInactiveParentWakesWhenTheParentComesBack) {
    TestWorld w;
    SceneObject& parent = w.recorded("Parent", nullptr, false).object();
    parent.set_active(false);
    w.step();
    w.take_calls();
    // Creation alone gives no awake here, and neither do two steps: it is put off until the object
    // is active in the hierarchy.
    SceneObject& late = w.recorded("Late", &parent, false).object();
    w.step(2);
    EXPECT_TRUE(w.take_calls().empty());
    EXPECT_TRUE(late.active_self());
    EXPECT_FALSE(late.active_in_hierarchy());

    parent.set_active(true);
    // awake and on_enable run at once, while start waits for the next step. Parent still owes its
    // start because it was off during the earlier step.
    EXPECT_THAT(w.take_calls(), ElementsAre("Parent.on_enable", "Late.awake", "Late.on_enable"));
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Parent.start", "Late.start"));
}

TEST(Activation, AnObjectDeactivatedAndReactivatedBeforeItsFirstFrameStartsOnce) {
    TestWorld w;
    SceneObject& o = w.recorded("O", nullptr, false).object();
    o.set_active(false);
    o.set_active(true);
    w.step(2);
    // Two enables give two on_enable calls, yet awake and start come once each. The first two
    // calls were made by recorded(), before the switch off.
    EXPECT_THAT(w.take_calls(), ElementsAre("O.awake", "O.on_enable", "O.on_disable", "O.on_enable", "O.start"));
}

TEST(Activation, DisablingAComponentLeavesItsNeighboursAlone) {
    TestWorld w;
    SceneObject& o = w.recorded("O", nullptr, false).object();
    auto& second = o.add_component<Recorder>();
    // Both recorders share one object and would write the same name without this label.
    second.label = "Second";
    second.every_frame = false;
    w.step();
    w.take_calls();
    second.set_enabled(false);
    EXPECT_THAT(w.take_calls(), ElementsAre("Second.on_disable"));
    EXPECT_TRUE(o.active_in_hierarchy());
    EXPECT_FALSE(second.active_and_enabled());
    // A disabled component stays disabled while its object goes off and on.
    o.set_active(false);
    o.set_active(true);
    EXPECT_THAT(w.take_calls(), ElementsAre("O.on_disable", "O.on_enable"));
}

TEST(Activation, MovingAnObjectUnderAnInactiveParentPutsItToSleep) {
    TestWorld w;
    SceneObject& off = w.recorded("Off", nullptr, false).object();
    SceneObject& mover = w.recorded("Mover", nullptr, false).object();
    off.set_active(false);
    w.step();
    w.take_calls();
    // Mover's own flag is never touched; the new parent's state alone puts it to sleep.
    mover.set_parent(&off);
    EXPECT_THAT(w.take_calls(), ElementsAre("Mover.on_disable"));
    EXPECT_FALSE(mover.active_in_hierarchy());
    mover.set_parent(nullptr);
    EXPECT_THAT(w.take_calls(), ElementsAre("Mover.on_enable"));
    EXPECT_TRUE(mover.active_in_hierarchy());
}

TEST(Activation, ChangesToALiveObjectAreLoggedWithItsPath) {
    TestWorld w;
    SceneObject& parent = w.object("Canvas");
    SceneObject& panel = w.object("Win_Panel", &parent);
    panel.set_active(false);
    panel.set_active(false);  // no change, no line
    const auto lines = w.events("active");
    // A count of one also shows that creating the two objects writes no "active" event.
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0]["obj"], "/Canvas/Win_Panel");
    EXPECT_EQ(lines[0]["value"], false);
}

TEST(Activation, FindsByNameOrTagOnlyObjectsActiveInTheHierarchy) {
    TestWorld w;
    SceneObject& parent = w.object("Parent");
    SceneObject& child = w.object("Child", &parent);
    child.set_tag("Player");
    EXPECT_EQ(w.world.find_active_by_name("Child"), &child);
    EXPECT_EQ(w.world.find_active_by_tag("Player"), &child);
    // The child keeps its own flag and its tag; the parent's switch alone hides it from both
    // lookups.
    parent.set_active(false);
    EXPECT_EQ(w.world.find_active_by_name("Child"), nullptr);
    EXPECT_EQ(w.world.find_active_by_tag("Player"), nullptr);
    EXPECT_EQ(w.world.find_path("/Parent/Child"), &child) << "paths find inactive objects too";
}

}  // namespace engine::activation_test
