/*
 * Drives the start-up scenes in a simulated world and reads the outcome from scene state and the
 * event log. Time moves only through step and run_seconds, at 60 frames a second, and start_scene
 * itself plays frame 0, so a check at 3 s belongs to frame 180. The tests follow the splash into
 * the menu, check which objects outlive a scene load, and compare camera range and quality preset
 * with the device's memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/rendering.h"
#include "game/shell/keep_alive.h"
#include "game/shell/ram_checker.h"
#include "game/shell/scene_load.h"
#include "shell_world.h"

namespace shell_start_test {

namespace {
using game_test::ShellWorld;

// The analytics events the screens send, without the revenue of the ads the splash shows.
std::vector<std::string> screen_events(const ShellWorld& w) {
    std::vector<std::string> out;
    for (const std::string& name : w.log.analytics_events()) {
        // Ad revenue is logged as analytics too, so it is dropped here to let the tests compare
        // the screens' events exactly; the log's order is kept.
        if (name != "ad_impression_revenue") {
            out.push_back(name);
        }
    }
    return out;
}

}  // namespace

TEST(Splash, ShowsTheSplashThenTheLoadingScreenAndReachesTheMenuSevenSecondsAfterTheFirstFrame) {
    ShellWorld w;
    w.start_scene(game::scene_index::start);  // frame 0, time 0
    EXPECT_EQ((std::vector<std::string>{"ShowBannerAd_Admob(0)", "ShowBannerAd_Admob(1)"}), w.ad_requests());
    EXPECT_TRUE(w.shown("/Canvas/Splash"));
    EXPECT_FALSE(w.shown("/Canvas/Loading"));

    // Each change is checked on the frame before it and on its own frame, so a shift of a single
    // frame either way fails the test.
    w.step(179);  // frame 179: 2.98 s
    EXPECT_TRUE(w.shown("/Canvas/Splash"));
    w.step();  // frame 180: 3 s
    EXPECT_FALSE(w.shown("/Canvas/Splash"));
    EXPECT_TRUE(w.shown("/Canvas/Loading"));

    w.step(120);  // frame 300: 5 s; the interstitial is asked for, and none is ever shown
    EXPECT_EQ(w.ad_requests().back(), "ShowInterstitialAd_Admob");

    w.step(119);  // frame 419
    EXPECT_EQ(w.world.active_scene(), game::scene_index::start);
    EXPECT_TRUE(screen_events(w).empty());
    w.step();  // frame 420: 7 s
    EXPECT_EQ(w.world.active_scene(), game::scene_index::menu);

    const auto loads = w.events("scene_load_requested");
    // The other request is start_scene's own load. The assertion stops the test before loads[1] is
    // read if the menu's request is absent.
    ASSERT_EQ(loads.size(), 2U);
    EXPECT_EQ(loads[1]["index"], game::scene_index::menu);
    EXPECT_EQ(loads[1]["f"], 420);

    // Ten more seconds in the menu show that nothing of the splash repeats: its requests stay at
    // three and its event is logged once.
    w.run_seconds(10);
    EXPECT_EQ(w.ad_requests().size(), 3U + 2U) << "the splash's three requests, then the menu's banners";
    EXPECT_EQ(screen_events(w), std::vector<std::string>{"user_Move_From_Splash_To_Main_Menue"});
}

TEST(Splash, LogsItsEventJustBeforeTheMenuIsLoaded) {
    ShellWorld w;
    w.start_scene(game::scene_index::start);
    w.run_seconds(7);
    std::vector<std::string> order;
    for (const auto& e : w.log.recorded()) {
        // The kind is compared first, so name and index are read only from the events that carry
        // them.
        if ((e["ev"] == "analytics" && e["name"] != "ad_impression_revenue") ||
            (e["ev"] == "scene_load_requested" && e["index"] == game::scene_index::menu)) {
            // Both entries fall in frame 420, so the frame number cannot tell which came first;
            // their position in the list does.
            order.push_back(e["ev"].get<std::string>() + "@" + e["f"].dump());
        }
    }
    EXPECT_EQ((std::vector<std::string>{"analytics@420", "scene_load_requested@420"}), order);
}

TEST(StartScene, KeepsTheFacadeAndTheKeepAliveObjectsIntoTheMenu) {
    ShellWorld w;
    w.start_scene(game::scene_index::start);
    w.run_seconds(8);  // the menu loads at 7 s, just before the launch's app-open ad closes
    ASSERT_EQ(w.world.active_scene(), game::scene_index::menu);
    for (const char* kept : {"/AdsController", "/AdsController/BlackBackgroundImage", "/PluginManager", "/EventSystem"}) {
        EXPECT_NE(w.world.find_path(kept), nullptr) << kept;
    }
    // The splash is an ordinary object of the start scene and goes with it, which shows that the
    // scene really was replaced.
    EXPECT_EQ(w.world.find_path("/Canvas/Splash"), nullptr);
    EXPECT_FALSE(w.shown("/AdsController/BlackBackgroundImage"));
    const game::AdsController* facade = game::AdsController::Instance.get();
    ASSERT_NE(facade, nullptr);
    EXPECT_TRUE(facade->TestMode);
    EXPECT_FALSE(facade->DebugMode);
}

// Neither keep-alive component looks for an earlier copy; the facade does.
TEST(StartScene, LoadedAgainLeavesASecondCopyOfEachKeepAliveObjectButOneFacade) {
    ShellWorld w;
    // The first load's kept objects are still there when the second load creates its own.
    w.start_scene(game::scene_index::start);
    w.start_scene(game::scene_index::start);
    w.step();
    auto count = [&w](const char* type) { return w.world.components_of(*w.world.registry().find(type)).size(); };
    EXPECT_EQ(count("PluginManager"), 2U);
    EXPECT_EQ(count("DontDestroyOnLoad"), 2U);
    EXPECT_EQ(count("AdsController"), 1U);
}

// PluginManager keeps its object from creation on, DontDestroyOnLoad only from its first frame: a
// scene left before that first frame loses the second.
TEST(KeepAlive, ActsAtCreationOrAtTheFirstFrame) {
    ShellWorld w;
    w.world.create_object("Plugins").add_component<game::PluginManager>();
    w.world.create_object("Kept").add_component<game::DontDestroyOnLoad>();
    // There is no step between creating the objects and this load, so DontDestroyOnLoad has not
    // had its first frame.
    w.world.load_scene(game::scene_index::menu);
    w.step();
    EXPECT_NE(w.world.find_path("/Plugins"), nullptr);
    EXPECT_EQ(w.world.find_path("/Kept"), nullptr);

    w.world.create_object("Kept").add_component<game::DontDestroyOnLoad>();
    w.step();  // its first frame
    w.start_scene(game::scene_index::menu);
    EXPECT_NE(w.world.find_path("/Kept"), nullptr);
}

TEST(SceneLoad, SendsWhicheverSceneHoldsItToTheMenuOnItsFirstFrame) {
    ShellWorld w;
    w.start_scene(game::scene_index::gameplay);
    // The gameplay scene does the hosting here, so the jump to the menu comes from the component
    // and not from the splash's timing.
    w.world.create_object("Loader").add_component<game::SceneLoad>();
    w.step();
    EXPECT_EQ(w.world.active_scene(), game::scene_index::menu);
}

// One row: the device memory and the far clip, quality index and preset name expected for it.
struct MemoryCase {
    int memory_mb;
    float far_clip;
    int quality_level;
    const char* preset;
};

class RAMCheckerTable : public testing::TestWithParam<MemoryCase> {};

TEST_P(RAMCheckerTable, SetsTheFarClipThenTheQualityLevelFromTheDeviceMemory) {
    const MemoryCase c = GetParam();
    // The memory is fixed when the world is built, so it must be given before the scene starts.
    ShellWorld w(c.memory_mb);
    w.start_scene(game::scene_index::start);
    EXPECT_FLOAT_EQ(w.at("/Main Camera").get_component<engine::Camera>()->far_clip, c.far_clip);
    EXPECT_EQ(w.world.state().quality_level, c.quality_level);
    const auto set = w.events("quality_level");
    // Exactly one event means the level is set once, without passing through another preset.
    ASSERT_EQ(set.size(), 1U);
    EXPECT_EQ(set[0]["preset"], c.preset);
}

// The rows pair the two sides of each threshold: 2047 MB still gives 130 and Low, 2048 MB gives
// 180 and Medium. From 4096 MB up the preset stays at index 3 and only the far clip grows.
INSTANTIATE_TEST_SUITE_P(MemoryEdges, RAMCheckerTable,
                         testing::Values(MemoryCase{1, 130.0F, 0, "Low"}, MemoryCase{2047, 130.0F, 0, "Low"},
                                         MemoryCase{2048, 180.0F, 1, "Medium"}, MemoryCase{4095, 180.0F, 1, "Medium"},
                                         MemoryCase{4096, 250.0F, 3, "Ultra"}, MemoryCase{6143, 250.0F, 3, "Ultra"},
                                         MemoryCase{6144, 300.0F, 3, "Ultra"}, MemoryCase{8191, 300.0F, 3, "Ultra"},
                                         MemoryCase{8192, 400.0F, 3, "Ultra"}, MemoryCase{65536, 400.0F, 3, "Ultra"}));

TEST(RAMChecker, LeavesTheQualityLevelAloneWhenTheProjectLacksThePreset) {
    ShellWorld w(8192);
    // With two presets the valid indices are 0 and 1, while 8192 MB asks for 3. The level
    // therefore stays at 0 and one line is logged.
    w.world.state().quality_presets = {"Low", "Medium"};
    engine::SceneObject& eye = w.world.create_object("Eye");
    auto& camera = eye.add_component<engine::Camera>();
    eye.add_component<game::RAMChecker>().Camera = camera.handle<engine::Camera>();
    w.step();
    EXPECT_FLOAT_EQ(camera.far_clip, 400.0F) << "the far clip is set first, whatever follows";
    EXPECT_EQ(w.world.state().quality_level, 0);
    EXPECT_EQ(w.count_lines("no quality preset 3"), 1);
}

}  // namespace shell_start_test
