// Loading scenes: what survives, when the new scene arrives, and which scene is active.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/core/scene_object.h"

namespace engine::scene_load_test {

namespace {
using fixtures::Recorder;
using fixtures::TestWorld;
using ::testing::ElementsAre;

// Every scene holds one object named after its index, with a recorder.
void build_numbered_scenes(TestWorld& w) {
    // The lambda captures nothing and uses only the world and index it is given, so it stays valid
    // after this helper returns. Returning true reports that the scene was built.
    w.world.set_scene_builder([](World& world, int index) {
        world.create_object("Scene" + std::to_string(index)).add_component<Recorder>().every_frame = false;
        return true;
    });
}

// Pulls the "f" field, the frame number, out of each event in log order, so a test can match whole
// lists of frames.
std::vector<std::int64_t> frames_of(const std::vector<Json>& events) {
    std::vector<std::int64_t> frames;
    for (const auto& e : events) {
        frames.push_back(e["f"].get<std::int64_t>());
    }
    return frames;
}
}  // namespace

TEST(SceneLoad, KeptObjectsSurviveAndEverythingElseIsDestroyed) {
    TestWorld w;
    build_numbered_scenes(w);
    w.world.load_scene(0);
    w.step();
    SceneObject& kept = w.recorded("Kept", nullptr, false).object();
    SceneObject& kept_child = w.recorded("KeptChild", &kept, false).object();
    SceneObject& other = w.recorded("Other", nullptr, false).object();
    w.world.keep_alive(kept_child);  // keeping any object keeps its whole root
    // Handles, not references, are taken to the objects about to be destroyed, because alive() can
    // still be asked after the load.
    const Handle<SceneObject> scene0 = w.world.find_path("/Scene0")->handle();
    const Handle<SceneObject> other_handle = other.handle();
    w.step();
    // Drops the calls logged during setup, so the next list starts with the load itself.
    w.take_calls();

    w.world.load_scene(1);
    w.step();
    // The old scene is torn down completely before the new one wakes, and kept objects get no
    // calls at all. The load applies early enough in the step for Scene1 to start in it too.
    EXPECT_THAT(w.take_calls(), ElementsAre("Scene0.on_disable", "Scene0.on_destroy", "Other.on_disable",
                                            "Other.on_destroy", "Scene1.awake", "Scene1.on_enable", "Scene1.start"));
    EXPECT_FALSE(scene0.alive());
    EXPECT_FALSE(other_handle.alive());
    EXPECT_FALSE(kept.is_destroyed());
    EXPECT_EQ(w.world.find_path("/Kept/KeptChild"), &kept_child);
    EXPECT_EQ(kept.scene(), keep_alive_scene);
    EXPECT_EQ(kept_child.scene(), keep_alive_scene);
    EXPECT_EQ(w.world.active_scene(), 1);
    EXPECT_EQ(w.world.find_path("/Scene1")->scene(), 1);
}

TEST(SceneLoad, ASynchronousLoadRequestedDuringAFrameIsWhatTheNextFrameRuns) {
    TestWorld w;
    build_numbered_scenes(w);
    w.world.load_scene(0);
    w.step(5);
    Recorder& requester = w.recorded("Requester", nullptr, false);
    // Without this the requester would go with scene 0 and add its own on_disable and on_destroy
    // to the list below.
    w.world.keep_alive(requester.object());
    bool requested = false;
    // The flag limits this to one request. The requester survives the load and keeps updating, so
    // without it the second step would ask for scene 2 again.
    requester.react = [&requested](Recorder& self, std::string_view hook) {
        if (hook == "update" && !requested) {
            requested = true;
            self.world().load_scene(2);
            // Logged as a "call" event, so it shows up in take_calls() and proves that the main
            // queue runs before the old scene is torn down.
            self.world().post([&self] { self.world().log().emit("call", Json{{"what", "posted"}}); });
        }
    };
    w.take_calls();
    w.step();
    const std::int64_t request_frame = w.frame();
    // The old scene finishes its frame, main queue included; the new one is in place by the next.
    EXPECT_THAT(w.take_calls(), ElementsAre("Requester.start", "posted", "Scene0.on_disable", "Scene0.on_destroy",
                                            "Scene2.awake", "Scene2.on_enable"));
    EXPECT_EQ(w.world.active_scene(), 2);
    w.step();
    // The load came after the request frame had run its starts, so Scene2 wakes in that frame but
    // starts in this one.
    EXPECT_THAT(w.take_calls(), ElementsAre("Scene2.start"));
    const auto loads = w.events("scene_loaded");
    ASSERT_EQ(loads.size(), 2U);
    EXPECT_EQ(loads[1]["f"], request_frame);
    EXPECT_EQ(loads[1]["scene"], 2) << "the load's own line carries the new scene";
}

TEST(SceneLoad, ASynchronousLoadRequestedBetweenFramesAppliesAtTheTopOfTheNext) {
    TestWorld w;
    build_numbered_scenes(w);
    w.step(3);
    w.world.load_scene(1);
    // The request alone changes nothing: no scene has been loaded yet, so the active index is
    // still -1.
    EXPECT_EQ(w.world.active_scene(), -1);
    w.step();
    EXPECT_EQ(w.world.active_scene(), 1);
    // Frames count from 0: step(3) runs frames 0, 1 and 2, so the load lands in frame 3.
    EXPECT_THAT(frames_of(w.events("scene_loaded")), ElementsAre(3));
    EXPECT_THAT(w.take_calls(), ElementsAre("Scene1.awake", "Scene1.on_enable", "Scene1.start"));
}

TEST(SceneLoad, AnAsynchronousLoadAppliesAFewFramesLater) {
    TestWorld w;
    build_numbered_scenes(w);
    w.world.load_scene(0);
    w.step();
    w.world.load_scene_async(3);
    const std::int64_t requested = w.frame();
    // Runs one step fewer than the delay. If async_load_frames were 3, i would take 1 and 2, and
    // the step after the loop would be the third, where the load applies.
    for (int i = 1; i < World::async_load_frames; ++i) {
        w.step();
        EXPECT_EQ(w.world.active_scene(), 0) << "still the old scene on frame " << w.frame();
        EXPECT_NE(w.world.find_path("/Scene0"), nullptr);
    }
    w.step();
    EXPECT_EQ(w.world.active_scene(), 3);
    EXPECT_EQ(w.world.find_path("/Scene0"), nullptr);
    EXPECT_NE(w.world.find_path("/Scene3"), nullptr);
    EXPECT_THAT(frames_of(w.events("scene_loaded")), ElementsAre(0, requested + World::async_load_frames));
    const auto requests = w.events("scene_load_requested");
    // Both kinds of load log a request, so index 0 is the synchronous load of scene 0 and index 1
    // the asynchronous one.
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[1]["async"], true);
}

TEST(SceneLoad, TheLastRequestBeforeALoadAppliesWins) {
    TestWorld w;
    build_numbered_scenes(w);
    w.world.load_scene(1);
    w.world.load_scene(4);
    w.step();
    EXPECT_EQ(w.world.active_scene(), 4);
    // A single load event shows that scene 1 was replaced while pending, not loaded and then
    // unloaded.
    EXPECT_EQ(w.events("scene_loaded").size(), 1U);
    EXPECT_EQ(w.world.find_path("/Scene1"), nullptr);
}

namespace {
// The name is taken by value so that the coroutine keeps its own copy after the caller's temporary
// is gone; the world is held by reference and must outlive the sequence. The loop has no exit, so
// the sequence runs until its host ends it.
Sequence ticks(TestWorld& w, std::string name) {
    for (;;) {
        co_await next_frame();
        w.mark(name);
    }
}
}  // namespace

TEST(SceneLoad, SequencesOfKeptHostsRunOnAndThoseOfTheOldSceneEnd) {
    TestWorld w;
    build_numbered_scenes(w);
    w.world.load_scene(0);
    w.step();
    Recorder& kept = w.recorded("Kept", nullptr, false);
    w.world.keep_alive(kept.object());
    kept.start_sequence(ticks(w, "kept"));
    w.world.find_path("/Scene0")->get_component<Recorder>()->start_sequence(ticks(w, "old"));
    w.world.load_scene(1);
    w.take_calls();
    w.step();
    // "old" is missing because its host is destroyed before sequences resume in this step. "kept"
    // comes last, after both starts.
    EXPECT_THAT(w.take_calls(), ElementsAre("Scene0.on_disable", "Scene0.on_destroy", "Scene1.awake",
                                            "Scene1.on_enable", "Kept.start", "Scene1.start", "kept"));
    EXPECT_EQ(w.world.scheduler().count(), 1U);
}

TEST(SceneLoad, ASceneThatCannotBeBuiltWritesAnErrorLineAndLeavesAnEmptyScene) {
    TestWorld w;
    w.world.set_scene_builder([](World& world, int index) {
        world.log().error("no such scene " + std::to_string(index));
        return false;
    });
    w.object("Old");
    w.world.load_scene(9);
    w.step();
    EXPECT_EQ(w.world.active_scene(), 9);
    // The builder's own error comes first, then the one the world adds when the builder returns
    // false. The index still becomes active.
    EXPECT_THAT(w.errors(), ElementsAre("no such scene 9", "Scene 9 could not be built"));
}

TEST(SceneLoad, ObjectsCreatedAfterALoadBelongToTheActiveScene) {
    TestWorld w;
    build_numbered_scenes(w);
    w.world.load_scene(2);
    w.step();
    SceneObject& root = w.object("Root");
    SceneObject& child = w.object("Child", &root);
    EXPECT_EQ(root.scene(), 2);
    EXPECT_EQ(child.scene(), 2);
    w.world.load_scene(3);
    w.step();
    // Root took scene 2 when it was created and was never kept alive, so loading scene 3 removes
    // it just like an object made by the builder.
    EXPECT_EQ(w.world.find_path("/Root"), nullptr);
}

}  // namespace engine::scene_load_test
