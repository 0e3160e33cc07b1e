// The loading countdown panels: the skeleton on the rewarded countdown, then what the six
// countdowns do differently (preload, early end, time scale at the end, final action).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/ui.h"
#include "admob_world.h"
#include "level_world.h"

namespace ads_countdown_test {

namespace {

using game::AdsController;
using platform::ads::AdFormat;
using platform::ads::LoadOutcome;

// The panel a countdown opens, under the facade's object, closed as the facade's first frame
// leaves it, and a count of the callbacks the requests hand over.
class CountdownTestWorld : public game_test::AdmobWorld {
public:
    explicit CountdownTestWorld(game_test::AdmobSetup setup = {}) : AdmobWorld(std::move(setup)) {
        engine::SceneObject& root = facade().object();
        panel = &world.create_object("Timer_Panel", &root);
        background = &world.create_object("BackGround", panel);
        display = &world.create_object("CountdownDisplay", panel).add_component<engine::Text>();
        panel->set_active(false);
        game::_loadingAdStuff& stuff = facade()._LoadingAdStuff;
        stuff._Timer_Panel = panel->handle();
        stuff._BackGround = background->handle();
        stuff._CountdownDisplay = display->handle<engine::Text>();
        facade().adPriority = {game::AdNetwork::AdMob};  // the shipped scene's order
    }

    AdsController::Callback reward_counter() {
        return [this] { ++rewards; };
    }
    AdsController::Callback failure_counter() {
        return [this] { ++failures; };
    }

    // What the display was given, in order, with the frame of each write.
    [[nodiscard]] std::vector<std::pair<std::int64_t, std::string>> display_writes() const {
        std::vector<std::pair<std::int64_t, std::string>> out;
        for (const auto& e : events("text")) {
            if (e["obj"] == display->object().path()) {
                out.emplace_back(e["f"].get<std::int64_t>(), e["text"].get<std::string>());
            }
        }
        return out;
    }
    [[nodiscard]] std::size_t load_count(std::string_view format) const { return loads(format).size(); }
    // The full-screen shows a countdown can end in (the start-up's app-open ad is none of them).
    [[nodiscard]] std::vector<engine::Json> countdown_shows() const {
        std::vector<engine::Json> out;
        for (const auto& e : events("ads_show")) {
            if (e["kind"] != "app_open") {
                out.push_back(e);
            }
        }
        return out;
    }
    [[nodiscard]] std::size_t show_count() const { return countdown_shows().size(); }
    [[nodiscard]] std::int64_t frame() const { return world.clock().frame(); }
    [[nodiscard]] float time_scale() const { return world.time_scale(); }

    engine::SceneObject* panel = nullptr;
    engine::SceneObject* background = nullptr;
    engine::Text* display = nullptr;
    int rewards = 0;
    int failures = 0;
};

// Every load of the rewarded kinds answers "no fill": the slots stay empty.
game_test::AdmobSetup countdown_nothing_fills() {
    game_test::AdmobSetup setup;
    setup.sdk_setup = [](platform::ads::MobileAds& sdk) {
        sdk.network().set_outcome(AdFormat::interstitial, LoadOutcome::no_fill());
        sdk.network().set_outcome(AdFormat::rewarded, LoadOutcome::no_fill());
        sdk.network().set_outcome(AdFormat::rewarded_interstitial, LoadOutcome::no_fill());
    };
    return setup;
}

// The start-up's first loads have answered: every slot the network fills holds its ad.
constexpr double countdown_first_loads_done = 6.0;

}  // namespace

TEST(AdsCountdown, RecordDefaultsAreTheDesignersStartingPoint) {
    const engine::TypeInfo* type = game::registry().find<AdsController>();
    ASSERT_NE(type, nullptr);
    const std::vector<std::pair<std::string, std::string>> defaults{
        {"_LoadingAdStuff.ShowWhenLoaded", "false"},
        {"_LoadingAdStuff.ShowBackground", "true"},
        {"_LoadingAdStuff.PauseTimeScale", "true"},
        {"_LoadingAdStuff._CountdownTime", "5"},
    };
    for (const auto& [name, value] : defaults) {
        const engine::FieldInfo* field = type->find_field(name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->role, engine::FieldRole::designer) << name;
        EXPECT_EQ(engine::describe(field->default_value), value) << name;
    }
    for (const char* name : {"_LoadingAdStuff._Timer_Panel", "_LoadingAdStuff._BackGround",
                             "_LoadingAdStuff._CountdownDisplay"}) {
        EXPECT_NE(type->find_field(name), nullptr) << name;
    }
    for (const char* op : {"ShowInterstitialAd_Loading_Admob", "ShowInterstitialAd_Loading_All",
                           "Test_ShowRewardLoading_Admob", "Test_ShowRewardInterLoading_Admob",
                           "Test_ShowRewardedAd_Loading_All"}) {
        EXPECT_NE(type->find_operation(op), nullptr) << op;
    }
}

// With the defaults: 5, 4, 3, 2, 1 a second apart in real time while the game stands still, 0 as
// the panel closes five seconds after the request, then the ad.
TEST(AdsCountdown, RewardedCountdownCountsRealSecondsWhilePausedThenShows) {
    CountdownTestWorld w;
    w.run_seconds(countdown_first_loads_done);
    const double game_time_before = w.world.clock().game_time();
    const std::int64_t request = w.frame() + 1;
    w.step();
    w.facade().ShowRewardedAd_Loading_Admob(w.reward_counter(), w.failure_counter());
    EXPECT_TRUE(w.panel->active_self());
    EXPECT_TRUE(w.background->active_self());
    EXPECT_EQ(w.time_scale(), 0.0F);

    w.run_seconds(5.0);
    const std::vector<std::pair<std::int64_t, std::string>> expected{
        {request, "5"},       {request + 60, "4"},  {request + 120, "3"},
        {request + 180, "2"}, {request + 240, "1"}, {request + 300, "0"},
    };
    EXPECT_EQ(w.display_writes(), expected);
    EXPECT_FALSE(w.panel->active_self());
    EXPECT_TRUE(w.background->active_self()) << "the background keeps what the start gave it";
    EXPECT_EQ(w.time_scale(), 1.0F);
    EXPECT_NEAR(w.world.clock().game_time(), game_time_before + 1.0 / 60.0, 1e-9) << "game time stood still";
    ASSERT_EQ(w.show_count(), 1U);
    EXPECT_EQ(w.countdown_shows()[0]["kind"], "rewarded");

    w.run_seconds(6.0);  // the viewer watches, earns the reward and closes
    EXPECT_EQ(w.rewards, 1);
    EXPECT_EQ(w.failures, 0);
}

// No wait at all: in the request's own frame the panel opens and closes, the display reads 0, the
// time scale is back and the final action has run (here: nothing ready, so `failed`).
TEST(AdsCountdown, ZeroOrNegativeSecondsEndInTheFrameOfTheRequest) {
    for (const std::int32_t seconds : {0, -3}) {
        SCOPED_TRACE(seconds);
        CountdownTestWorld w(countdown_nothing_fills());
        w.run_seconds(countdown_first_loads_done);
        w.facade()._LoadingAdStuff._CountdownTime = seconds;
        const std::size_t panel_changes = w.events("active").size();
        w.facade().ShowRewardedAd_Loading_Admob(w.reward_counter(), w.failure_counter());

        const auto changes = w.events("active");
        ASSERT_GE(changes.size(), panel_changes + 2);
        EXPECT_EQ(changes[panel_changes]["obj"], w.panel->path());
        EXPECT_EQ(changes[panel_changes]["value"], true);
        EXPECT_FALSE(w.panel->active_self());
        ASSERT_EQ(w.display_writes().size(), 1U);
        EXPECT_EQ(w.display_writes()[0].second, "0");
        EXPECT_EQ(w.time_scale(), 1.0F);
        EXPECT_EQ(w.failures, 1);
    }
}

// The ad is in its slot at the request: the first number stays one second, then the countdown ends.
TEST(AdsCountdown, ShowWhenLoadedWithTheAdAlreadyLoadedEndsAfterOneSecond) {
    CountdownTestWorld w;
    w.run_seconds(countdown_first_loads_done);
    w.facade()._LoadingAdStuff.ShowWhenLoaded = true;
    const std::int64_t request = w.frame();
    w.facade().ShowRewardedAd_Loading_Admob(w.reward_counter());
    w.run_seconds(1.0);

    const std::vector<std::pair<std::int64_t, std::string>> expected{{request, "5"}, {request + 60, "0"}};
    EXPECT_EQ(w.display_writes(), expected);
    EXPECT_FALSE(w.panel->active_self());
    EXPECT_EQ(w.show_count(), 1U);
}

// A load that fails leaves the slot empty: the countdown runs its whole length even under
// ShowWhenLoaded, and the single-slot interstitial countdown then shows and calls nothing.
TEST(AdsCountdown, AFailedLoadRunsTheWholeCountdownAndShowsNothing) {
    CountdownTestWorld w(countdown_nothing_fills());
    w.run_seconds(countdown_first_loads_done);
    w.facade()._LoadingAdStuff.ShowWhenLoaded = true;
    const std::size_t interstitial_loads = w.load_count("interstitial");
    w.facade().ShowInterstitialAd_Loading_Admob();
    EXPECT_EQ(w.load_count("interstitial"), interstitial_loads + 1) << "the empty slot is asked for at once";

    w.run_seconds(4.0);
    EXPECT_TRUE(w.panel->active_self());
    w.run_seconds(1.0);
    EXPECT_FALSE(w.panel->active_self());
    EXPECT_EQ(w.show_count(), 0U);
    EXPECT_TRUE(w.errors().empty());
}

// What a countdown leaves the time scale at, by the scale it found, PauseTimeScale and the kind:
// a single-slot countdown gives a paused game back paused; a priority walk's sets 1 regardless.
TEST(AdsCountdown, TimeScaleAtTheEndFollowsWhatTheCountdownFound) {
    struct Case {
        const char* name;
        std::function<void(AdsController&)> request;
        float found;
        bool pause;
        float during;
        float after;
    };
    const auto single = [](AdsController& f) { f.ShowRewardedAd_Loading_Admob({}); };
    const auto walk = [](AdsController& f) { f.ShowRewardedAd_Loading_All({}, {}); };
    const std::vector<Case> cases{
        {"single, running, pausing", single, 1.0F, true, 0.0F, 1.0F},
        {"single, paused, pausing", single, 0.0F, true, 0.0F, 0.0F},
        {"single, paused, not pausing", single, 0.0F, false, 1.0F, 1.0F},
        {"walk, paused, pausing", walk, 0.0F, true, 0.0F, 1.0F},
        {"walk, paused, not pausing", walk, 0.0F, false, 1.0F, 1.0F},
        {"walk, slowed, not pausing", walk, 0.5F, false, 1.0F, 1.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountdownTestWorld w;
        w.facade()._LoadingAdStuff.PauseTimeScale = c.pause;
        w.world.set_time_scale(c.found);
        c.request(w.facade());
        EXPECT_EQ(w.time_scale(), c.during);
        w.run_seconds(5.0);
        EXPECT_FALSE(w.panel->active_self());
        EXPECT_EQ(w.time_scale(), c.after);
    }
}

// At most one load at the request, for the slot the countdown awaits and only when it is empty.
TEST(AdsCountdown, PreloadAsksForTheAwaitedAdWhenItsSlotIsEmpty) {
    struct Case {
        const char* name;
        std::function<void(game::AdmobManager&)> configure;
        LoadOutcome rewarded;
        LoadOutcome rewarded_interstitial;
        std::function<void(AdsController&)> request;
        std::size_t rewarded_loads;
        std::size_t rewarded_interstitial_loads;
    };
    const auto rewarded_single = [](AdsController& f) { f.ShowRewardedAd_Loading_Admob({}); };
    const auto rewarded_walk = [](AdsController& f) { f.ShowRewardedAd_Loading_All({}, {}); };
    const auto inter_single = [](AdsController& f) { f.ShowRewardedInterstitial_Loading_Admob({}); };
    const auto inter_walk = [](AdsController& f) { f.ShowRewardedInterstitialAd_Loading_All({}, {}); };
    const auto empty_rewarded_id = [](game::AdmobManager& m) { m._RewardedAdUnit = {{"", ""}}; };
    const auto fill = LoadOutcome::fill();
    const auto none = LoadOutcome::no_fill();
    const std::vector<Case> cases{
        {"rewarded slot empty", {}, none, fill, rewarded_single, 1, 0},
        {"rewarded slot full, so the rewarded interstitial", {}, fill, none, rewarded_single, 0, 1},
        {"rewarded id empty, so the rewarded interstitial", empty_rewarded_id, fill, none, rewarded_single, 0, 1},
        {"both slots full", {}, fill, fill, rewarded_single, 0, 0},
        {"walk: both slots empty, both loads", {}, none, none, rewarded_walk, 1, 1},
        {"rewarded interstitial slot empty", {}, fill, none, inter_single, 0, 1},
        {"rewarded interstitial slot full", {}, fill, fill, inter_single, 0, 0},
        {"walk: rewarded interstitial slot empty", {}, fill, none, inter_walk, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::AdmobSetup setup;
        setup.test_mode = c.configure == nullptr;  // an empty real id stays empty; test ids never are
        setup.configure = c.configure;
        setup.sdk_setup = [&c](platform::ads::MobileAds& sdk) {
            sdk.network().set_outcome(AdFormat::rewarded, c.rewarded);
            sdk.network().set_outcome(AdFormat::rewarded_interstitial, c.rewarded_interstitial);
        };
        CountdownTestWorld w(setup);
        w.run_seconds(countdown_first_loads_done);
        const std::size_t rewarded = w.load_count("rewarded");
        const std::size_t rewarded_interstitial = w.load_count("rewarded_interstitial");
        c.request(w.facade());
        EXPECT_EQ(w.load_count("rewarded") - rewarded, c.rewarded_loads);
        EXPECT_EQ(w.load_count("rewarded_interstitial") - rewarded_interstitial, c.rewarded_interstitial_loads);
    }
}

// The AdMob requests check their unit list first: an empty one is a status line and no countdown.
TEST(AdsCountdown, AnEmptyUnitListStartsNoCountdown) {
    struct Case {
        const char* status;
        std::function<void(game::AdmobManager&)> configure;
        std::function<void(CountdownTestWorld&)> request;
    };
    const std::vector<Case> cases{
        {"_InterstitialAdUnit is Null", [](game::AdmobManager& m) { m._InterstitialAdUnit.clear(); },
         [](CountdownTestWorld& w) { w.facade().ShowInterstitialAd_Loading_Admob(); }},
        {"_RewardedAdUnit is Null", [](game::AdmobManager& m) { m._RewardedAdUnit.clear(); },
         [](CountdownTestWorld& w) { w.facade().ShowRewardedAd_Loading_Admob(w.reward_counter(), w.failure_counter()); }},
        {"_RewardedInterstitalAdUnit is Null", [](game::AdmobManager& m) { m._RewardedInterstitalAdUnit.clear(); },
         [](CountdownTestWorld& w) {
             w.facade().ShowRewardedInterstitial_Loading_Admob(w.reward_counter(), w.failure_counter());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        game_test::AdmobSetup setup;
        setup.configure = c.configure;
        CountdownTestWorld w(setup);
        w.run_seconds(countdown_first_loads_done);
        w.take_status();
        c.request(w);
        EXPECT_EQ(w.take_status(), std::vector<std::string>{c.status});
        EXPECT_FALSE(w.panel->active_self());
        w.run_seconds(6.0);
        EXPECT_EQ(w.rewards + w.failures, 0);
        EXPECT_EQ(w.show_count(), 0U);
    }
}

// The test triggers reach the end of their countdown and hand the reward to the status log.
TEST(AdsCountdown, TestTriggersRewardThroughTheStatusLog) {
    struct Case {
        std::function<void(AdsController&)> trigger;
        const char* kind;
        const char* status;
    };
    const std::vector<Case> cases{
        {[](AdsController& f) { f.Test_ShowRewardLoading_Admob(); }, "rewarded", "Reward Given"},
        {[](AdsController& f) { f.Test_ShowRewardInterLoading_Admob(); }, "rewarded_interstitial", "Reward Given"},
        {[](AdsController& f) { f.Test_ShowRewardedAd_Loading_All(); }, "rewarded", "Reward Given All"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        CountdownTestWorld w;
        w.run_seconds(countdown_first_loads_done);
        c.trigger(w.facade());
        w.run_seconds(5.0);
        ASSERT_EQ(w.show_count(), 1U);
        EXPECT_EQ(w.countdown_shows()[0]["kind"], c.kind);
        w.run_seconds(6.0);
        EXPECT_EQ(w.count_status(c.status), 1);
    }
}

// Two at once share the panel: the first to end closes it, the other counts on behind it, and the
// game runs again once the first has ended.
TEST(AdsCountdown, OverlappingCountdownsShareThePanel) {
    CountdownTestWorld w;
    w.run_seconds(countdown_first_loads_done);
    w.facade().ShowInterstitialAd_Loading_All();
    w.run_seconds(2.0);
    w.facade().ShowInterstitialAd_Loading_Admob();  // finds the scale the first set: 0
    w.run_seconds(3.0);
    EXPECT_FALSE(w.panel->active_self());
    EXPECT_EQ(w.time_scale(), 1.0F);
    EXPECT_EQ(w.display_writes().back().second, "2") << "the second counts on behind the closed panel";
    w.run_seconds(2.0);
    EXPECT_EQ(w.display_writes().back().second, "0");
    EXPECT_EQ(w.time_scale(), 1.0F);
}

// The shipped start scene: the panel is open in the data and closed by the facade's first frame;
// its canvas lives on the facade's object, so it outlives the start scene with the facade (and
// a second copy of the scene takes its copy away with its facade).
TEST(AdsCountdown, ShippedPanelClosesAtStartAndSurvivesTheMenuLoad) {
    game_test::LevelWorld w;
    w.start_scene(game::scene_index::start);
    engine::SceneObject* panel = w.world.find_path("/AdsController/LoadingCanvas/Timer_Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->active_self());

    w.run_seconds(8.0);
    ASSERT_EQ(w.world.active_scene(), game::scene_index::menu);
    ASSERT_EQ(w.world.find_path("/AdsController/LoadingCanvas/Timer_Panel"), panel);
    AdsController* facade = AdsController::Instance.get();
    ASSERT_NE(facade, nullptr);
    facade->ShowRewardedAd_Loading_Admob({});
    EXPECT_TRUE(panel->active_in_hierarchy());
    const auto* display = w.world.find_path("/AdsController/LoadingCanvas/Timer_Panel/CountdownDisplay")->get_component<engine::Text>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->text(), "5");
    w.run_seconds(5.0);
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(display->text(), "0");
    EXPECT_EQ(w.world.time_scale(), 1.0F);
}

}  // namespace ads_countdown_test
