// Copies of objects and templates: what a copy refers to, and that templates never take part.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/core/scene_object.h"

namespace engine::instantiate_test {

namespace {
using fixtures::Recorder;
using fixtures::TestWorld;
using ::testing::ElementsAre;
}  // namespace

// Refers to objects and components in every way a field can.
class Linker : public Component {
public:
    static constexpr const char* type_name = "Linker";
    // The handles are listed with field and count with state; the first test below expects both
    // kinds to reach a copy, the handles redirected and the number as it is.
    static void describe(TypeBuilder<Linker>& t) {
        t.field("target", &Linker::target)
            .field("partner", &Linker::partner)
            .field("targets", &Linker::targets)
            .field("partners", &Linker::partners)
            .state("count", &Linker::count);
    }
    Handle<SceneObject> target;
    Handle<Linker> partner;
    std::vector<Handle<SceneObject>> targets;
    std::vector<Handle<Linker>> partners;
    int count = 0;
};

class Copies : public ::testing::Test {
protected:
    Copies() { w.registry.add<Linker>(); }
    TestWorld w;
};

// The links run down the tree, up the tree, to the root itself and out of the tree, singly and in
// lists, so both redirected and kept handles are checked.
TEST_F(Copies, ReferencesIntoTheCopiedTreePointAtTheCopiesAndOthersStay) {
    SceneObject& outside = w.object("Outside");
    auto& outside_linker = outside.add_component<Linker>();
    SceneObject& root = w.world.create_template("Bus");
    SceneObject& door = w.world.create_template("Door", &root);
    auto& root_linker = root.add_component<Linker>();
    auto& door_linker = door.add_component<Linker>();
    root_linker.target = door.handle();
    root_linker.partner = door_linker.handle<Linker>();
    // An inside, an outside and an inside handle in a row: the copy must redirect element by
    // element and keep the order, giving copy, Outside, copied door.
    root_linker.targets = {root.handle(), outside.handle(), door.handle()};
    root_linker.partners = {outside_linker.handle<Linker>(), door_linker.handle<Linker>()};
    root_linker.count = 7;
    door_linker.target = outside.handle();
    // Root and door now refer to each other, so whichever of the two is copied first refers to one
    // that has no copy yet.
    door_linker.partner = root_linker.handle<Linker>();

    SceneObject& copy = w.world.instantiate(root);
    ASSERT_EQ(copy.children().size(), 1U);
    SceneObject& copy_door = *copy.child(0);
    auto* copy_linker = copy.get_component<Linker>();
    auto* copy_door_linker = copy_door.get_component<Linker>();
    ASSERT_NE(copy_linker, nullptr);
    ASSERT_NE(copy_door_linker, nullptr);

    EXPECT_EQ(copy.name(), "Bus(Clone)");
    EXPECT_EQ(copy_door.name(), "Door");
    EXPECT_EQ(copy_linker->target.get(), &copy_door);
    EXPECT_EQ(copy_linker->partner.get(), copy_door_linker);
    EXPECT_THAT(copy_linker->targets, ElementsAre(copy.handle(), outside.handle(), copy_door.handle()));
    EXPECT_THAT(copy_linker->partners, ElementsAre(outside_linker.handle<Linker>(), copy_door_linker->handle<Linker>()));
    EXPECT_EQ(copy_linker->count, 7);
    EXPECT_EQ(copy_door_linker->target.get(), &outside);
    EXPECT_EQ(copy_door_linker->partner.get(), copy_linker);
    // The template is untouched.
    EXPECT_EQ(root_linker.target.get(), &door);
    EXPECT_EQ(door_linker.partner.get(), &root_linker);
}

TEST_F(Copies, TemplatesAreNeverActiveAndNeverCalled) {
    SceneObject& prefab = w.world.create_template("Prefab");
    w.world.create_template("Part", &prefab).add_component<Recorder>();
    prefab.add_component<Recorder>();
    // Sets the template's own flag only: active_self turns true below while active_in_hierarchy
    // stays false, for the template and for its part.
    prefab.set_active(true);
    w.step(3);
    EXPECT_TRUE(w.take_calls().empty());
    EXPECT_TRUE(prefab.active_self());
    EXPECT_FALSE(prefab.active_in_hierarchy());
    EXPECT_FALSE(prefab.child(0)->active_in_hierarchy());
    EXPECT_EQ(prefab.scene(), template_scene);
    EXPECT_EQ(w.world.find_active_by_name("Prefab"), nullptr);
    EXPECT_EQ(w.world.find_path("/Prefab"), nullptr);
    EXPECT_EQ(w.world.find_component<Recorder>(), nullptr);
    EXPECT_TRUE(w.events("active").empty()) << "a template's flag is not news";
}

TEST_F(Copies, ACopyOfATemplateWakesAndStartsLikeAnyNewObject) {
    w.world.load_scene(0);
    w.step();
    SceneObject& prefab = w.world.create_template("Prefab");
    // With every_frame off the recorder leaves update and late_update out of the log, which keeps
    // the expected lists to lifecycle calls.
    prefab.add_component<Recorder>().every_frame = false;
    w.world.create_template("Hidden", &prefab).add_component<Recorder>().every_frame = false;
    prefab.child(0)->set_active(false);

    SceneObject& copy = w.world.instantiate(prefab);
    // awake and on_enable run inside instantiate, before it returns; start waits for the next
    // step. Hidden logs nothing, because its own flag was off when it was copied.
    EXPECT_THAT(w.take_calls(), ElementsAre("Prefab(Clone).awake", "Prefab(Clone).on_enable"));
    EXPECT_TRUE(copy.active_in_hierarchy());
    EXPECT_EQ(copy.scene(), 0);
    SceneObject& hidden = *copy.child(0);
    EXPECT_FALSE(hidden.active_self()) << "the copy keeps each object's own flag";
    EXPECT_FALSE(hidden.active_in_hierarchy());
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Prefab(Clone).start"));
    // Switching the object on for the first time runs its awake at once, with no step between.
    hidden.set_active(true);
    EXPECT_THAT(w.take_calls(), ElementsAre("Hidden.awake", "Hidden.on_enable"));
}

TEST_F(Copies, ACopyOfALiveObjectCarriesItsValuesButNotItsLifecycle) {
    Recorder& original = w.recorded("Live", nullptr, false);
    // The recorder logs under its label, so the copied label makes the copy's calls below read
    // Original and not Live(Clone).
    original.label = "Original";
    original.set_enabled(false);
    w.step();
    w.take_calls();
    SceneObject& parent = w.object("Parent");

    SceneObject& copy = w.world.instantiate(original.object(), &parent);
    auto* copied = copy.get_component<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->label, "Original");
    EXPECT_FALSE(copied->enabled());
    EXPECT_FALSE(copied->started());
    EXPECT_EQ(copy.parent(), &parent);
    // The copy wakes anew although the original woke before it; being disabled, it gets no
    // on_enable and no start until it is switched on.
    EXPECT_THAT(w.take_calls(), ElementsAre("Original.awake"));
    copied->set_enabled(true);
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Original.on_enable", "Original.start"));
}

TEST_F(Copies, ACopyMadeFromAnUpdateStartsOnTheNextFrame) {
    SceneObject& prefab = w.world.create_template("Shot");
    prefab.add_component<Recorder>();
    Recorder& gun = w.recorded("Gun", nullptr, false);
    int shots = 0;
    gun.react = [&](Recorder& self, std::string_view hook) {
        // The hook test comes first, so shots counts updates only, and the copy is made on the
        // first of them.
        if (hook == "update" && shots++ == 0) {
            self.world().instantiate(prefab);
        }
    };
    w.step();
    // Gun's update is kept out of the log by the false passed above, yet react still sees it. The
    // copy wakes within that update, but its start and first update wait for the second step.
    EXPECT_THAT(w.take_calls(), ElementsAre("Gun.awake", "Gun.on_enable", "Gun.start", "Shot(Clone).awake",
                                            "Shot(Clone).on_enable"));
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Shot(Clone).start", "Shot(Clone).update", "Shot(Clone).late_update"));
}

TEST_F(Copies, ACopyPlacedInsideItsOwnOriginalCopiesTheOriginalTreeOnce) {
    SceneObject& root = w.object("Root");
    SceneObject& child = w.object("Child", &root);
    w.object("Leaf", &child);
    // The copy goes under Child, which is itself being copied. A walk that followed children added
    // on the way would copy the copy; the tree must be taken as it stood before.
    SceneObject& copy = w.world.instantiate(root, &child);
    EXPECT_EQ(copy.parent(), &child);
    ASSERT_EQ(copy.children().size(), 1U);
    EXPECT_EQ(copy.child(0)->name(), "Child");
    ASSERT_EQ(copy.child(0)->children().size(), 1U);
    EXPECT_EQ(copy.child(0)->child(0)->name(), "Leaf");
    EXPECT_TRUE(copy.child(0)->child(0)->children().empty());
    // Three originals and three copies: Root, Child and Leaf once each.
    EXPECT_EQ(w.world.objects().size(), 6U);
}

// A copy of a tree whose child was made before its parent (and placed under it later) is as active
// as its original, wherever the objects happen to live in memory.
TEST(Instantiate, EveryObjectOfACopyUnderAnActiveParentIsActiveWhateverTheOrderTheyWereMadeIn) {
    TestWorld w;
    // Four rounds in one world give the objects differing places in memory, so a result that hangs
    // on address order has more chances to show.
    for (int i = 0; i < 4; ++i) {
        SceneObject& child = w.object("Child" + std::to_string(i));
        SceneObject& parent = w.object("Parent" + std::to_string(i));
        child.set_parent(&parent);
        w.recorded("Grandchild" + std::to_string(i), &child, false);

        SceneObject& copy = w.world.instantiate(parent, nullptr);
        ASSERT_EQ(copy.children().size(), 1U);
        SceneObject& child_copy = *copy.children()[0];
        EXPECT_TRUE(copy.active_in_hierarchy());
        EXPECT_TRUE(child_copy.active_in_hierarchy()) << "copy of " << child.name();
        EXPECT_TRUE(child_copy.children()[0]->active_in_hierarchy());
    }
}

}  // namespace engine::instantiate_test
