// The ad facade over the AdMob manager and the SDK stand-in: the rewarded chain and its fallback,
// the priority walks, hiding every banner, the full-screen hooks, the Max and ThirdNet columns and
// the quiet of a facade whose DebugMode is off.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "platform/ads/network.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/ads_controller.h"
#include "admob_world.h"

namespace ads_facade_test {

namespace {

using game::AdNetwork;
using platform::ads::AdFormat;
using platform::ads::LoadOutcome;

// Which full-screen formats have an ad to give in a test's world: true becomes a load that fills,
// false one answered with no fill. Rows below set the flags by position, so {true, false, true}
// leaves only the rewarded format empty, and reordering the fields would silently change those
// rows.
struct FacadeFill {
    bool interstitial = true;
    bool rewarded = true;
    bool rewarded_interstitial = true;
};

// Builds the set-up the tests here share. Nothing runs yet: the two hooks are stored in the
// returned value for the world that is built from it.
game_test::AdmobSetup facade_setup(FacadeFill fill, bool debug_mode = true) {
    game_test::AdmobSetup setup;
    setup.debug_mode = debug_mode;
    setup.configure = [](game::AdmobManager& m) {
        m.CanShowAppOpen = false;  // no app-open ad in front of what a test shows
        m.HideBannerWhenShowingFullScreenAd = true;
    };
    // The fill is captured by value because this hook outlives the call that creates it; a
    // reference to the parameter would dangle.
    setup.sdk_setup = [fill](platform::ads::MobileAds& sdk) {
        const auto outcome = [](bool fills) { return fills ? LoadOutcome::fill() : LoadOutcome::no_fill(); };
        sdk.network().set_outcome(AdFormat::interstitial, outcome(fill.interstitial));
        sdk.network().set_outcome(AdFormat::rewarded, outcome(fill.rewarded));
        sdk.network().set_outcome(AdFormat::rewarded_interstitial, outcome(fill.rewarded_interstitial));
        // With a manual viewer the tests themselves call reward() and close() on the network, so
        // each can check the state before and after either one.
        sdk.network().set_viewer(platform::ads::ViewerMode::manual);
    };
    return setup;
}

// How often each callback has run. They are counters rather than flags so that a second call shows
// up as 2.
struct FacadeCalls {
    int reward = 0;
    int failed = 0;
};

// Start-up has run and every load of it has answered; nothing is on screen.
class FacadeWorld : public game_test::AdmobWorld {
public:
    // The order matters: the start-up loads answer first, then the status lines they wrote are
    // drained, and only then is the log position taken. A test therefore sees only what its own
    // calls cause.
    explicit FacadeWorld(FacadeFill fill = {}, bool debug_mode = true)
        : AdmobWorld(facade_setup(fill, debug_mode)) {
        run_seconds(5);
        (void)take_status();
        lines_at_start = log.lines().size();
    }
    // The callback keeps a pointer to this world, so the world has to stay where it is for as long
    // as the game may still call it.
    game::AdsController::Callback on_reward() {
        return [this] { ++calls.reward; };
    }
    game::AdsController::Callback on_failed() {
        return [this] { ++calls.failed; };
    }
    // Counts the requests since the world was built, start-up ones included, so tests compare it
    // with a figure taken beforehand instead of a fixed number.
    [[nodiscard]] std::size_t load_count(const char* format) const { return loads(format).size(); }
    // The formats shown so far, in the order of their show events. Tests compare the whole list,
    // so an unexpected second ad fails them as surely as a wrong one.
    [[nodiscard]] std::vector<std::string> shown_kinds() const {
        std::vector<std::string> out;
        for (const auto& e : events("ads_show")) {
            out.push_back(e["kind"].get<std::string>());
        }
        return out;
    }
    // Every log line, of any level, written since start-up.
    [[nodiscard]] std::vector<std::string> lines_since_start() const {
        std::vector<std::string> out;
        for (std::size_t i = lines_at_start; i < log.lines().size(); ++i) {
            out.push_back(log.lines()[i].message);
        }
        return out;
    }
    // Found by its path in the scene, not through the facade's own reference, so it can still be
    // inspected after a test has cleared that reference. The result is dereferenced unchecked, so
    // the object must exist.
    [[nodiscard]] engine::SceneObject& backdrop() const { return *world.find_path("/AdsController/BlackBackgroundImage"); }

    FacadeCalls calls;
    std::size_t lines_at_start = 0;
};

// One state of the stored ads and what a rewarded request must do with it. The load figures are
// increases over the count taken just before the request.
struct ChainCase {
    const char* name;
    FacadeFill fill;
    bool with_failed;
    const char* shown;  // the kind on screen, or empty for none
    int failed;
    std::size_t rewarded_loads;               // requested by the request itself
    std::size_t rewarded_interstitial_loads;  // the same
};

// In the second row the rewarded interstitial is shown while one load of the missing rewarded ad
// is requested. In the third, {true, false, false}, nothing is shown, the failure callback runs
// once, and the one load requested is for the rewarded interstitial. The last row repeats that
// without a failure callback.
const ChainCase chain_cases[] = {
    {"RewardedReady", {true, true, true}, true, "rewarded", 0, 0, 0},
    {"OnlyARewardedInterstitialReady", {true, false, true}, true, "rewarded_interstitial", 0, 1, 0},
    {"NothingReady", {true, false, false}, true, "", 1, 0, 1},
    {"NothingReadyAndNoFailureCallback", {true, false, false}, false, "", 0, 0, 1},
};

}  // namespace

TEST(AdsFacadeRewardedChain, PicksTheRewardedAdThenTheRewardedInterstitialThenFailsAndLoads) {
    for (const ChainCase& c : chain_cases) {
        SCOPED_TRACE(c.name);
        // A new world per row, so that no stored ad, callback count or show event carries over
        // from the row before.
        FacadeWorld w(c.fill);
        const std::size_t rewarded_before = w.load_count("rewarded");
        const std::size_t fallback_before = w.load_count("rewarded_interstitial");
        if (c.with_failed) {
            w.facade().ShowRewardedAd_Admob(w.on_reward(), w.on_failed());
        } else {
            // Leaves the failure callback out altogether, to show that a failing chain copes
            // without one.
            w.facade().ShowRewardedAd_Admob(w.on_reward());
        }
        EXPECT_EQ(w.calls.failed, c.failed) << "at once, before any frame";
        EXPECT_EQ(w.calls.reward, 0);
        EXPECT_EQ(w.load_count("rewarded"), rewarded_before + c.rewarded_loads);
        EXPECT_EQ(w.load_count("rewarded_interstitial"), fallback_before + c.rewarded_interstitial_loads);
        const std::vector<std::string> shown = w.shown_kinds();
        // An empty string marks a row that shows nothing. There is then no ad to earn a reward
        // from, so the rest of the row is skipped.
        if (*c.shown == '\0') {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown, std::vector<std::string>{c.shown});
        // The ad needs a frame to open before the viewer can earn its reward.
        w.step();
        ASSERT_FALSE(w.network().reward().has_value());
        EXPECT_EQ(w.calls.reward, 1) << "the reward of the ad that was shown";
        EXPECT_EQ(w.calls.failed, 0);
    }
}

// The rewarded interstitial would fill here, yet a missing rewarded unit ends the request before
// the fallback: no show, no load and neither callback.
TEST(AdsFacadeRewardedChain, WithNoRewardedUnitItOnlySaysSo) {
    game_test::AdmobSetup setup = facade_setup({});
    setup.rewarded = 0;
    game_test::AdmobWorld w(std::move(setup));
    // This world is not a FacadeWorld, so the start-up wait and the draining of status lines are
    // done by hand.
    w.run_seconds(5);
    (void)w.take_status();
    int calls = 0;
    const std::size_t fallback_before = w.loads("rewarded_interstitial").size();
    // Both callbacks raise the same counter, so a zero afterwards rules out the reward and the
    // failure together.
    w.facade().ShowRewardedAd_Admob([&calls] { ++calls; }, [&calls] { ++calls; });
    EXPECT_EQ(w.take_status(), std::vector<std::string>{"_RewardedAdUnit is Null"});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(w.loads("rewarded_interstitial").size(), fallback_before);
    EXPECT_TRUE(w.events("ads_show").empty());
}

TEST(AdsFacadeShows, InterstitialAndRewardedInterstitialShowWhenReadyElseLoad) {
    FacadeWorld ready;
    ready.facade().ShowInterstitialAd_Admob();
    EXPECT_EQ(ready.shown_kinds(), std::vector<std::string>{"interstitial"});

    FacadeWorld empty({false, false, false});
    const std::size_t interstitials = empty.load_count("interstitial");
    const std::size_t fallbacks = empty.load_count("rewarded_interstitial");
    empty.facade().ShowInterstitialAd_Admob();
    empty.facade().ShowRewardedInterstitialAd_Admob(empty.on_reward(), empty.on_failed());
    EXPECT_TRUE(empty.shown_kinds().empty());
    EXPECT_EQ(empty.load_count("interstitial"), interstitials + 1);
    EXPECT_EQ(empty.load_count("rewarded_interstitial"), fallbacks + 1);
    // The one failure comes from the rewarded interstitial request; the interstitial call takes no
    // callbacks.
    EXPECT_EQ(empty.calls.failed, 1);
}

TEST(AdsFacadePriorityWalk, NothingReadyDoesNothingAndAnotherNetworkWritesOneErrorLine) {
    struct WalkCase {
        const char* name;
        std::vector<AdNetwork> priority;
        std::vector<std::string> errors;
    };
    // The numeric cast gives a network value that is not AdMob. In that row the walk writes its
    // error line for the first entry, and the AdMob entry, with nothing ready, adds nothing.
    const WalkCase cases[] = {
        {"AdMobTwice", {AdNetwork::AdMob, AdNetwork::AdMob}, {}},
        {"AnotherValueFirst", {static_cast<AdNetwork>(1), AdNetwork::AdMob}, {"No Ad Network is available"}},
        {"Empty", {}, {}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        FacadeWorld w({false, false, false});
        w.facade().adPriority = c.priority;
        const auto loads_before = w.events("ads_load").size();
        w.facade().ShowRewardedAd_All(w.on_reward(), w.on_failed());
        // Compares lines of every level while DebugMode is on, so the walk may not write a status
        // line either.
        EXPECT_EQ(w.lines_since_start(), c.errors);
        EXPECT_EQ(w.errors(), c.errors);
        EXPECT_EQ(w.calls.failed, 0) << "a walk never reports a failure";
        EXPECT_EQ(w.events("ads_load").size(), loads_before) << "nor asks for a load";
    }
}

TEST(AdsFacadePriorityWalk, ShowsAtMostOneAdAndPassesOverWhatFollows) {
    using Walk = void (*)(FacadeWorld&);
    struct ShownCase {
        const char* name;
        FacadeFill fill;
        Walk walk;
        const char* shown;
    };
    // These lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in the table.
    const ShownCase cases[] = {
        {"Interstitial", {}, [](FacadeWorld& w) { w.facade().ShowInterstitialAd_All(); }, "interstitial"},
        {"Rewarded", {}, [](FacadeWorld& w) { w.facade().ShowRewardedAd_All(w.on_reward(), w.on_failed()); },
         "rewarded"},
        {"RewardedFallsBack",
         {true, false, true},
         [](FacadeWorld& w) { w.facade().ShowRewardedAd_All(w.on_reward(), w.on_failed()); },
         "rewarded_interstitial"},
        {"RewardedInterstitial",
         {},
         [](FacadeWorld& w) { w.facade().ShowRewardedInterstitialAd_All(w.on_reward(), w.on_failed()); },
         "rewarded_interstitial"},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.name);
        FacadeWorld w(c.fill);
        // AdMob shows at the first entry. Were the walk to go on, the value 7 would write an error
        // line and the second AdMob entry could show another ad, so both checks below would
        // notice.
        w.facade().adPriority = {AdNetwork::AdMob, static_cast<AdNetwork>(7), AdNetwork::AdMob};
        c.walk(w);
        EXPECT_EQ(w.shown_kinds(), std::vector<std::string>{c.shown});
        EXPECT_TRUE(w.errors().empty()) << "the entries after the show are passed over";
        EXPECT_EQ(w.calls.failed, 0);
    }
}

TEST(AdsFacadeBanners, HideAllBannersHidesEverySlotInAscendingOrder) {
    FacadeWorld w;
    // Shown as 2, 1, 0 but expected to be hidden as 0, 1, 2, so the order proves to be that of the
    // slots and not that of showing.
    for (int i = 2; i >= 0; --i) {
        w.facade().ShowBannerAd_Admob(i);
    }
    w.run_seconds(1.1);
    w.facade().HideAllBanners_ALL();
    std::vector<int> hidden;
    for (const auto& e : w.events("ads_banner_hide")) {
        hidden.push_back(e["slot"].get<int>());
    }
    EXPECT_EQ(hidden, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(w.manager()._bannerShowing, (std::vector<bool>{false, false, false}));

    w.facade().DestroyBannerAd_Admob(1);
    EXPECT_EQ(w.ads()["banners"][1]["destroyed"], true);
}

TEST(AdsFacadeHooks, AFullScreenAdHidesTheBannersBehindTheBackdropUntilItCloses) {
    FacadeWorld w;
    w.facade().ShowBannerAd_Admob(0);
    w.run_seconds(1.1);
    // Disabled and enabled again: each notification now reaches the facade twice, to the same end.
    w.facade().set_enabled(false);
    w.facade().set_enabled(true);
    // Two entries, because disabling the facade does not take its first subscription away.
    EXPECT_EQ(w.manager().FullScreenAd_Shown.size(), 2U);
    EXPECT_EQ(w.manager().FullScreenAd_Closed.size(), 2U);

    w.facade().ShowRewardedAd_Admob(w.on_reward());
    EXPECT_TRUE(w.backdrop().active_self());
    EXPECT_EQ(w.ads()["banners"][0]["visible"], false);
    w.step();
    ASSERT_FALSE(w.network().close().has_value());
    // The close reaches the game on a frame, so the backdrop and banner are checked only after
    // this step.
    w.step();
    EXPECT_FALSE(w.backdrop().active_self());
    EXPECT_EQ(w.ads()["banners"][0]["visible"], true);
    EXPECT_EQ(w.manager()._bannerShowing[0], true);
}

TEST(AdsFacadeHooks, WithoutABackdropTheBannersStillGoAndComeBack) {
    FacadeWorld w;
    w.facade().BlackBackgroundImage = {};
    w.facade().ShowBannerAd_Admob(0);
    w.run_seconds(1.1);
    w.facade().ShowInterstitialAd_Admob();
    EXPECT_EQ(w.ads()["banners"][0]["visible"], false);
    // The object is still in the scene but no longer linked to the facade, so it has to stay
    // inactive.
    EXPECT_FALSE(w.backdrop().active_self());
    w.step();
    ASSERT_FALSE(w.network().close().has_value());
    w.step();
    EXPECT_EQ(w.ads()["banners"][0]["visible"], true);
    EXPECT_TRUE(w.errors().empty());
}

TEST(AdsFacadeOtherNetworks, MaxOnlySaysItIsGoneAndThirdNetSaysNothing) {
    FacadeWorld w;
    game::AdsController& f = w.facade();
    f.ShowBannerAd_Max(0);
    f.ShowRewardedAd_Max(w.on_reward(), w.on_failed());
    f.Test_ShowReward_Max();
    f.ShowDebugger_Max();
    const std::string gone = "Max SDK is removed from project, Please Add";
    // Four calls leave exactly three lines. Reading them also drains them, so the empty check
    // further down speaks for ThirdNet alone.
    EXPECT_EQ(w.take_status(), (std::vector<std::string>{gone, gone, gone}));

    f.ShowBannerAd_ThirdNet(0);
    f.ShowInterstitialAd_ThirdNet();
    f.ShowRewardedAd_ThirdNet(w.on_reward(), w.on_failed());
    f.Test_ShowReward_ThirdNet();
    // Ten frames give anything queued by these calls the chance to appear before silence is
    // asserted.
    w.step(10);
    EXPECT_TRUE(w.take_status().empty());
    EXPECT_EQ(w.calls.reward + w.calls.failed, 0);
    EXPECT_TRUE(w.shown_kinds().empty());
}

TEST(AdsFacadeTestTriggers, TheirRewardsWriteTheirStatusLines) {
    struct TriggerCase {
        const char* name;
        void (game::AdsController::*trigger)();
        const char* line;
    };
    const TriggerCase cases[] = {
        {"Admob", &game::AdsController::Test_ShowReward_Admob, "Reward Given"},
        {"AdmobInterstitial", &game::AdsController::Test_ShowRewardInter_Admob, "Reward Given"},
        {"All", &game::AdsController::Test_ShowReward_All, "Reward Given All"},
        {"AllInterstitial", &game::AdsController::Test_ShowRewardedInsterstitialAd_All, "Reward Given All"},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        FacadeWorld w;
        // The two triggers that walk the priorities need AdMob in the list to reach an ad; the
        // other two call AdMob directly.
        w.facade().adPriority = {AdNetwork::AdMob};
        (w.facade().*c.trigger)();
        w.step();
        ASSERT_FALSE(w.network().reward().has_value());
        EXPECT_EQ(w.count_status(c.line), 1);
    }
}

TEST(AdsFacadeQuiet, WithDebugModeOffOnlyTheWalksErrorLineIsWritten) {
    FacadeWorld w({false, false, false}, /*debug_mode=*/false);
    game::AdsController& f = w.facade();
    // The single entry is not AdMob, so the one walk below, ShowRewardedAd_All, accounts for the
    // one expected line.
    f.adPriority = {static_cast<AdNetwork>(3)};
    f.ShowInterstitialAd_Admob();
    f.ShowRewardedAd_Admob(w.on_reward(), w.on_failed());
    f.ShowRewardedInterstitialAd_Admob(w.on_reward());
    f.ShowRewardedAd_All(w.on_reward(), w.on_failed());
    f.ShowBannerAd_Max(1);
    f.Test_ShowReward_Max();
    f.Test_ShowReward_Admob();
    f.HideAllBanners_ALL();
    // Three more seconds, so that lines written by late load answers would be caught as well.
    w.run_seconds(3);
    EXPECT_EQ(w.lines_since_start(), std::vector<std::string>{"No Ad Network is available"});
}

TEST(AdsFacadeScenes, SceneChangeLoadsTheMenu) {
    FacadeWorld w;
    w.facade().scenechange();
    // The scene is checked after a frame, and the menu is the scene with index 1.
    w.step();
    EXPECT_EQ(w.world.active_scene(), 1);
}

}  // namespace ads_facade_test
