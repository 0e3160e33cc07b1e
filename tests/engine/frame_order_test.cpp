// The order of callbacks within a frame, and when components wake and start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"

namespace engine::frame_order_test {

namespace {
using fixtures::Recorder;
using fixtures::TestWorld;
using ::testing::ElementsAre;

// The text is taken by value because a coroutine keeps its own copy of such a parameter; a
// reference to the caller's temporary string would dangle after the first suspension. The world is
// held by reference and has to outlive the sequence.
Sequence mark_every_frame(TestWorld& w, std::string what) {
    for (;;) {
        co_await next_frame();
        w.mark(what);
    }
}
}  // namespace

TEST(FrameOrder, OneFrameRunsItsStepsInTheWrittenOrder) {
    TestWorld w;
    // Kept across the load, and already started, so that it updates in the frame of the load.
    Recorder& keeper = w.recorded("Keeper");
    w.world.keep_alive(keeper.object());
    keeper.start_sequence(mark_every_frame(w, "sequence"));
    w.step();

    w.world.set_scene_builder([&](World& world, int) {
        w.mark("build");
        SceneObject& volume = world.create_object("Volume");
        // Volume and Body are both left at their default position, so they overlap from the start
        // and the first physics step reports the contact to each of them.
        volume.add_component<BoxCollider>().is_trigger = true;
        volume.add_component<Recorder>().every_frame = false;
        SceneObject& body = world.create_object("Body");
        body.add_component<Rigidbody>();
        body.add_component<BoxCollider>();
        body.add_component<Recorder>();
        world.create_object("Doomed").add_component<Recorder>().every_frame = false;
        return true;
    });
    keeper.react = [&](Recorder& self, std::string_view hook) {
        if (hook == "update") {
            // Doomed was built by the load at the top of this same frame, so the path resolves. It
            // and the task below are queued from one update, which shows that the destroy queue is
            // emptied before the main queue.
            self.world().destroy(*self.world().find_path("/Doomed"));
            self.world().post([&] { w.mark("post"); });
            self.react = nullptr;
        }
    };
    // The load is only requested here and the builder runs inside the next step, so the take_calls
    // below clears the keeper's earlier calls without losing "build".
    w.world.load_scene(1);
    w.take_calls();
    w.step();

    // The keeper has no start here because it had one in the frame before. It is older than Body,
    // so it comes first in both passes.
    EXPECT_THAT(w.take_calls(),
                ElementsAre("build",                                                    // 1. scene load
                            "Volume.awake", "Volume.on_enable", "Body.awake", "Body.on_enable",
                            "Doomed.awake", "Doomed.on_enable",                         //    ...woken together
                            "Volume.start", "Body.start", "Doomed.start",               // 2. start
                            "Volume.trigger_enter:Body", "Body.trigger_enter:Volume",   // 3. physics
                            "Keeper.update", "Body.update",                             // 4. update
                            "sequence",                                                 // 5. sequences
                            "Keeper.late_update", "Body.late_update",                   // 6. late update
                            "Doomed.on_disable", "Doomed.on_destroy",                   // 7. destroy queue
                            "post"));                                                   // 8. main queue
}

TEST(FrameOrder, EveryComponentOfALoadedSceneIsWokenBeforeAnyStarts) {
    TestWorld w;
    w.world.set_scene_builder([](World& world, int) {
        world.create_object("A").add_component<Recorder>().every_frame = false;
        SceneObject& b = world.create_object("B");
        b.add_component<Recorder>().every_frame = false;
        world.create_object("C", &b).add_component<Recorder>().every_frame = false;
        SceneObject& asleep = world.create_object("Asleep");
        asleep.add_component<Recorder>().every_frame = false;
        // Switched off before the scene is woken, so it gets no hook at all, not even awake.
        asleep.set_active(false);
        return true;
    });
    w.world.load_scene(0);
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("A.awake", "A.on_enable", "B.awake", "B.on_enable", "C.awake",
                                            "C.on_enable", "A.start", "B.start", "C.start"));
    // Starts are not repeated, and update calls are not listed with every_frame off, so three more
    // frames must stay silent.
    w.step(3);
    EXPECT_TRUE(w.take_calls().empty());

    // Woken when it first becomes active, started on the next frame's start step, and only once.
    SceneObject* asleep = w.world.find_path("/Asleep");
    asleep->set_active(true);
    EXPECT_THAT(w.take_calls(), ElementsAre("Asleep.awake", "Asleep.on_enable"));
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Asleep.start"));
    // Both switches call their hooks at once. Awake and start have already run for this component
    // and must not come again.
    asleep->set_active(false);
    asleep->set_active(true);
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Asleep.on_disable", "Asleep.on_enable"));
}

TEST(FrameOrder, ObjectsBuiltInABatchWakeWhenItCloses) {
    TestWorld w;
    w.step();
    {
        // While the batch is open nothing wakes, as the empty list inside the block shows. Its
        // destructor at the closing brace wakes the objects in the order they were made.
        World::Batch batch(w.world);
        SceneObject& a = w.object("A");
        a.add_component<Recorder>().every_frame = false;
        w.object("B", &a).add_component<Recorder>().every_frame = false;
        EXPECT_TRUE(w.take_calls().empty());
    }
    EXPECT_THAT(w.take_calls(), ElementsAre("A.awake", "A.on_enable", "B.awake", "B.on_enable"));
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("A.start", "B.start"));
}

TEST(FrameOrder, ACopyMadeWhileASceneIsBuiltWakesWithTheRestOfTheScene) {
    TestWorld w;
    w.world.set_scene_builder([&](World& world, int) {
        SceneObject& original = world.create_template("Prefab");
        auto& r = original.add_component<Recorder>();
        r.every_frame = false;
        r.react = [&](Recorder& self, std::string_view hook) {
            if (hook == "awake") {
                // Later is created after the copy, so the copy can find it only if its awake is
                // held back until the builder has returned. The reaction is set on the template
                // and carried over to the copy, while the template itself never wakes and so adds
                // no calls.
                w.mark(self.world().find_path("/Later") != nullptr ? "sees Later" : "Later missing");
            }
        };
        world.instantiate(original);
        world.create_object("Later");
        return true;
    });
    w.world.load_scene(0);
    w.step();
    EXPECT_THAT(w.take_calls(),
                ElementsAre("Prefab(Clone).awake", "sees Later", "Prefab(Clone).on_enable", "Prefab(Clone).start"));
}

TEST(FrameOrder, ObjectsAddedDuringAPassStartAndUpdateOnTheNextFrame) {
    TestWorld w;
    Recorder& spawner = w.recorded("Spawner");
    int spawned = 0;
    spawner.react = [&](Recorder& self, std::string_view hook) {
        // The counter limits this to one child; otherwise the second step would spawn another and
        // change its list.
        if (hook == "update" && spawned == 0) {
            ++spawned;
            self.world().create_object("Child").add_component<Recorder>();
        }
    };
    w.step();
    // The child wakes inside the update pass, between the spawner's two hooks, but gets no start,
    // update or late_update this frame.
    EXPECT_THAT(w.take_calls(), ElementsAre("Spawner.awake", "Spawner.on_enable", "Spawner.start", "Spawner.update",
                                            "Child.awake", "Child.on_enable", "Spawner.late_update"));
    w.step();
    // The start step comes before the update pass, so the child has started by the time it is
    // first updated.
    EXPECT_THAT(w.take_calls(),
                ElementsAre("Child.start", "Spawner.update", "Child.update", "Spawner.late_update", "Child.late_update"));
}

TEST(FrameOrder, AComponentWokenDisabledStartsOnlyOnceEnabled) {
    TestWorld w;
    Recorder* r = nullptr;
    {
        // Outside a batch the component would wake already enabled, and on_enable would run before
        // it could be switched off. The batch leaves room to disable it first.
        World::Batch batch(w.world);
        r = &w.recorded("Late", nullptr, false);
        r->set_enabled(false);
    }
    w.step(2);
    // Being disabled holds back on_enable and start but not awake, however many frames go by.
    EXPECT_THAT(w.take_calls(), ElementsAre("Late.awake"));
    // on_enable runs at once, while the start waits for the start step of the next frame.
    r->set_enabled(true);
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Late.on_enable", "Late.start"));
    r->set_enabled(false);
    r->set_enabled(true);
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Late.on_disable", "Late.on_enable"));
}

TEST(FrameOrder, PostedTasksRunAtTheEndOfTheFrameAndTasksTheyPostWaitForTheNext) {
    TestWorld w;
    w.world.post([&] {
        w.mark("first");
        // Posted while the queue is being emptied, this must not join the same run; otherwise a
        // task that posts itself again would keep the frame from ever ending.
        w.world.post([&] { w.mark("second"); });
    });
    w.recorded("A", nullptr, false);
    // A woke as soon as it was made, so this clears its awake and on_enable. The posted task has
    // not run yet and is not lost.
    w.take_calls();
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("A.start", "first"));
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("second"));
}

}  // namespace engine::frame_order_test
