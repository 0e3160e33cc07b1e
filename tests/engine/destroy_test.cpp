// Destroying objects and components: deferred to the end of the frame, safe from inside callbacks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/physics/physics.h"
#include "engine/physics/colliders.h"
#include "engine/core/scene_object.h"

namespace engine::destroy_test {

namespace {
using fixtures::Recorder;
using fixtures::TestWorld;
using ::testing::ElementsAre;
}  // namespace

TEST(Destroy, TakesEffectAtTheEndOfTheFrameAndHandlesAnswerGoneOnlyThen) {
    TestWorld w;
    Recorder& victim = w.recorded("Victim", nullptr, false);
    Recorder& killer = w.recorded("Killer", nullptr, false);
    const Handle<SceneObject> object = victim.object().handle();
    const Handle<Component> component = victim.handle<Component>();
    bool alive_during_frame = false;
    // With the last argument of recorded() false, update and late_update stay out of the call list
    // but still reach react, so the killer can act in hooks that the expected list below does not
    // show.
    killer.react = [&](Recorder& self, std::string_view hook) {
        if (hook == "update") {
            self.world().destroy(victim.object());
        } else if (hook == "late_update") {
            // late_update comes after update in the same frame, so the victim is already queued
            // here, yet both handles must still resolve.
            alive_during_frame = object.alive() && component.alive();
            self.react = nullptr;
        }
    };
    w.step();
    EXPECT_TRUE(alive_during_frame);
    EXPECT_FALSE(object.alive());
    EXPECT_FALSE(component.alive());
    EXPECT_EQ(w.world.find_path("/Victim"), nullptr);
    // The victim still gets its start, because the start step runs before the update that dooms
    // it. Its on_disable and on_destroy come last, from the end of the frame.
    EXPECT_THAT(w.take_calls(), ElementsAre("Victim.awake", "Victim.on_enable", "Killer.awake", "Killer.on_enable",
                                            "Victim.start", "Killer.start", "Victim.on_disable", "Victim.on_destroy"));
}

TEST(Destroy, TakesTheWholeSubtreeChildrenFirst) {
    TestWorld w;
    SceneObject& root = w.recorded("Root", nullptr, false).object();
    SceneObject& child = w.recorded("Child", &root, false).object();
    w.recorded("Grandchild", &child, false);
    SceneObject& other = w.recorded("Other", nullptr, false).object();
    w.step();
    w.take_calls();
    const Handle<SceneObject> child_handle = child.handle();
    // Queueing the root marks its descendants as well. The two calls after it name objects already
    // on their way out, and the list below holds one on_disable and one on_destroy per object, so
    // repeats must not run the hooks again.
    w.world.destroy(root);
    w.world.destroy(child);  // already going with its root
    w.world.destroy(root);
    // The pending mark is set by the destroy call itself, before a frame has run; the object goes
    // only in the step that follows.
    EXPECT_TRUE(child.destroy_pending());
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Grandchild.on_disable", "Grandchild.on_destroy", "Child.on_disable",
                                            "Child.on_destroy", "Root.on_disable", "Root.on_destroy"));
    EXPECT_FALSE(child_handle.alive());
    EXPECT_FALSE(other.is_destroyed());
    // Four objects were made and three went with the root, which leaves Other.
    ASSERT_EQ(w.world.objects().size(), 1U);
}

TEST(Destroy, AChildDestroyedAloneLeavesItsParent) {
    TestWorld w;
    SceneObject& root = w.object("Root");
    SceneObject& child = w.object("Child", &root);
    w.world.destroy(child);
    w.step();
    // The parent outlives the child, so the child has to be taken out of its list, or the parent
    // would keep a pointer to a freed object.
    EXPECT_TRUE(root.children().empty());
    EXPECT_EQ(w.world.find_path("/Root/Child"), nullptr);
}

TEST(Destroy, AComponentAloneGoesAndItsObjectStays) {
    TestWorld w;
    Recorder& r = w.recorded("O", nullptr, false);
    SceneObject& o = r.object();
    const Handle<Recorder> handle = r.handle<Recorder>();
    w.step();
    w.take_calls();
    w.world.destroy(r);
    // Lookup by class still finds a component that is waiting to be destroyed; it stops doing so
    // after the flush, as the second lookup shows.
    EXPECT_EQ(o.get_component<Recorder>(), &r);
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("O.on_disable", "O.on_destroy"));
    EXPECT_FALSE(handle.alive());
    EXPECT_EQ(o.get_component<Recorder>(), nullptr);
    EXPECT_TRUE(o.components().empty());
    EXPECT_FALSE(o.is_destroyed());
}

TEST(Destroy, AComponentThatDestroysItsOwnObjectFromUpdateIsSafe) {
    TestWorld w;
    Recorder& r = w.recorded("Self", nullptr, false);
    w.recorded("Next", nullptr, true);
    r.react = [](Recorder& self, std::string_view hook) {
        if (hook == "update") {
            self.world().destroy(self.object());
            // The component is now queued both through its object and by itself, and must still be
            // torn down once. The object is freed at the end of the frame, so self stays valid for
            // the rest of this hook.
            self.world().destroy(self);  // twice over, through the component too
        }
    };
    w.step();
    w.step();
    // Next is updated in both frames, so the loss of the component before it neither skips it nor
    // calls it twice. Self shows nothing in the second frame.
    EXPECT_THAT(w.take_calls(),
                ElementsAre("Self.awake", "Self.on_enable", "Next.awake", "Next.on_enable", "Self.start", "Next.start",
                            "Next.update", "Next.late_update", "Self.on_disable", "Self.on_destroy", "Next.update",
                            "Next.late_update"));
}

TEST(Destroy, ADestroyHookThatDestroysMoreIsHandledInTheSameFlush) {
    TestWorld w;
    Recorder& first = w.recorded("First", nullptr, false);
    Recorder& second = w.recorded("Second", nullptr, false);
    first.react = [&](Recorder& self, std::string_view hook) {
        if (hook == "on_destroy") {
            // This only queues Second. The hook runs to its end first, which is why the Heir's
            // wake calls come before Second.on_disable in the list, and the flush must go on until
            // the objects queued during it are gone too.
            self.world().destroy(second.object());
            self.world().destroy(self.object());  // itself again, mid-destroy
            // Created outside a batch, the Heir wakes on the spot, in the middle of the flush. The
            // start step of this frame has already run, so its start waits for the next step.
            self.world().create_object("Heir").add_component<Recorder>().every_frame = false;
        }
    };
    const Handle<SceneObject> second_handle = second.object().handle();
    w.step();
    w.take_calls();
    w.world.destroy(first.object());
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("First.on_disable", "First.on_destroy", "Heir.awake", "Heir.on_enable",
                                            "Second.on_disable", "Second.on_destroy"));
    EXPECT_FALSE(second_handle.alive());
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Heir.start"));
}

TEST(Destroy, AComponentThatSpawnsFromItsOwnUpdateEveryFrameIsSafe) {
    TestWorld w;
    Recorder& spawner = w.recorded("Spawner", nullptr, false);
    spawner.react = [](Recorder& self, std::string_view hook) {
        if (hook == "update") {
            // Enough new components to move the world's list in memory while it is being walked.
            for (int i = 0; i < 64; ++i) {
                // Each component wakes as it is added, so the world's lists grow inside the very
                // pass that is calling this update. A pass that held iterators or references into
                // such a list across the call would break here.
                self.world().create_object("Spawn").add_component<Recorder>().every_frame = false;
            }
        }
    };
    w.step(3);
    // One spawner and three frames of 64 make 193 objects.
    EXPECT_EQ(w.world.objects().size(), 1U + 3U * 64U);
    auto calls = w.take_calls();
    // What a frame spawns starts on the next one, so the 64 made in the third frame have not
    // started yet: 2 * 64 = 128 starts.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Spawn.start"), 2 * 64);
}

TEST(Destroy, AnObjectSpawnedAndDestroyedInTheSameUpdateNeverStarts) {
    TestWorld w;
    Recorder& spawner = w.recorded("Spawner", nullptr, false);
    spawner.react = [](Recorder& self, std::string_view hook) {
        if (hook == "update") {
            SceneObject& brief = self.world().create_object("Brief");
            brief.add_component<Recorder>();
            // Adding the Recorder has already woken it, so it is owed on_disable and on_destroy.
            // It is gone at the end of this frame, before the next start step could reach it; the
            // second step shows that no start arrives late.
            self.world().destroy(brief);
            self.react = nullptr;
        }
    };
    w.step(2);
    EXPECT_THAT(w.take_calls(), ElementsAre("Spawner.awake", "Spawner.on_enable", "Spawner.start", "Brief.awake",
                                            "Brief.on_enable", "Brief.on_disable", "Brief.on_destroy"));
}

TEST(Destroy, ATemplateNeverWokenIsDestroyedWithoutCallbacks) {
    TestWorld w;
    SceneObject& t = w.world.create_template("Prefab");
    t.add_component<Recorder>();
    w.world.destroy(t);
    // on_disable and on_destroy answer an earlier on_enable and awake. The template had neither,
    // so it leaves in silence.
    w.step();
    EXPECT_TRUE(w.take_calls().empty());
    EXPECT_TRUE(w.world.objects().empty());
}

// A component a destroy hook adds to the object being destroyed goes with the object, or the
// physics would keep a collider of a freed object.
TEST(Destroy, AComponentAddedByADestroyHookGoesWithItsObject) {
    TestWorld w;
    Recorder& doomed = w.recorded("Doomed", nullptr, false);
    doomed.react = [](Recorder& self, std::string_view hook) {
        if (hook == "on_destroy") {
            // By now the teardown of the object is under way, so a component list gathered before
            // the hooks ran would miss this collider.
            self.object().add_component<SphereCollider>();
        }
    };
    w.step();
    w.world.destroy(doomed.object());
    w.step();  // the object goes at the end of this frame
    ASSERT_EQ(w.world.find_path("/Doomed"), nullptr);
    EXPECT_TRUE(w.world.physics().colliders().empty()) << "a collider of a freed object is still listed";
    // One more frame runs physics after the object is gone, which would touch freed memory if a
    // collider had been left behind.
    w.step();
}

}  // namespace engine::destroy_test
