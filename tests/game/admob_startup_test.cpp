// The AdMob manager's start-up: the facade hands it its test flag, ids and slots are prepared, the
// memory check, the SDK's start (at most once, and again after a failure), the timed first loads,
// the remote-configuration stop and hooks; and its data: test and real ids, the gated status log.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "admob_world.h"
#include "level_world.h"
#include "platform/ads/network.h"
#include "game/ads/admob/admob_manager.h"
#include "game/services/firebase_analytics_handler.h"

namespace admob_startup_test {
namespace {

// When each load request of a format was made, in real seconds, with its slot.
std::vector<std::pair<double, int>> startup_load_times(const game_test::AdmobWorld& w, std::string_view format) {
    std::vector<std::pair<double, int>> out;
    for (const auto& e : w.loads(format)) {
        // Rounded to hundredths so that whole lists of pairs can be compared with == against
        // literal times; the slot is kept to tell apart loads of the same format.
        out.emplace_back(std::round(e["t"].get<double>() * 100.0) / 100.0, e["slot"].get<int>());
    }
    return out;
}

// The default setup with only the test flag turned off. The manager then uses its own ids, sets a
// request configuration and runs the timed loads from the start's completion alone.
game_test::AdmobSetup startup_real_mode() {
    game_test::AdmobSetup setup;
    setup.test_mode = false;
    return setup;
}

}  // namespace

TEST(AdmobStartup, TheMemoryCheckPassesAtTheThresholdAndOnlyWhenSwitchedOn) {
    struct Case {
        int memory_mb;
        bool check;
        int min_gb;
        bool low;
    };
    // The limit is min_gb * 1024 and only memory below it is low: for 2 GB it is 2048, so 2047 is
    // low and 2048 is not. With the check off, 256 MB passes although it lies under 1024.
    for (const Case& c : {Case{1023, true, 1, true}, Case{1024, true, 1, false}, Case{2047, true, 2, true},
                          Case{2048, true, 2, false}, Case{256, false, 1, false}, Case{100000, false, 64, false}}) {
        SCOPED_TRACE(testing::Message() << c.memory_mb << " MB, check " << c.check << ", " << c.min_gb << " GB");
        game_test::AdmobSetup setup;
        setup.device_memory_mb = c.memory_mb;
        // Set through the configure hook because the check is part of the start-up; by the time
        // the constructed world is returned, lowRam has already been decided.
        setup.configure = [&c](game::AdmobManager& m) {
            m.StopShowingAdsOnLowEndDevices = c.check;
            m.minRamSize_GB = c.min_gb;
        };
        game_test::AdmobWorld w(setup);
        game::AdmobManager& m = w.manager();
        EXPECT_EQ(m.lowRam, c.low);
        EXPECT_FLOAT_EQ(m.deviceRam, static_cast<float>(c.memory_mb));
        EXPECT_EQ(w.ads()["start_requests"].get<int>(), c.low ? 0 : 1);
        // Read before any time has run, so a device that passes shows false, meaning asked but not
        // yet complete, while a low one shows no value because the start was never asked.
        EXPECT_EQ(game::AdmobManager::_isInitialized, c.low ? std::nullopt : std::optional<bool>(false));
        w.run_seconds(5);
        // Five seconds is well past the first timed load at 1.0 s, so an empty list means that
        // none was scheduled and not that it was still to come.
        EXPECT_EQ(w.loads("interstitial").empty(), c.low) << "a low-memory start-up requests no full-screen load";
        EXPECT_EQ(m.InterstitialAdId.size(), 1U) << "ids and slots are prepared before the check";
    }
}

TEST(AdmobStartup, TheSdkStartsOnceAndTheManagerKnowsWhenItHasStarted) {
    game_test::AdmobWorld w;
    game::AdmobManager& m = w.manager();
    EXPECT_EQ(game::AdmobManager::_isInitialized, std::optional<bool>(false));
    // Asked again while the first start is still under way, and once more below after it has
    // completed. Both calls must do nothing, which the counts at the end confirm.
    m.InitializeGoogleMobileAds();
    // Just beyond the half second that the start takes to complete.
    w.run_seconds(0.6);
    EXPECT_EQ(game::AdmobManager::_isInitialized, std::optional<bool>(true));
    m.InitializeGoogleMobileAds();
    w.run_seconds(1);
    EXPECT_EQ(w.ads()["start_requests"].get<int>(), 1);
    EXPECT_EQ(w.count_status("Google Mobile Ads Initializing."), 1);
    EXPECT_EQ(w.count_status("Google Mobile Ads initialization complete."), 1);
    // One listener although the start was asked three times; a second one would make the manager
    // hear each change of the app's state twice.
    EXPECT_EQ(w.ads()["app_state_listeners"].get<int>(), 1);
    EXPECT_TRUE(w.ads()["ios_app_pause_on_background"].get<bool>());
    EXPECT_TRUE(w.ads()["raise_ad_events_on_main_thread"].get<bool>());
}

TEST(AdmobStartup, AFailedStartLeavesTheStateAbsentHoldsTheLoadsAndMayBeAskedAgain) {
    game_test::AdmobSetup setup;
    setup.sdk_setup = [](platform::ads::MobileAds& sdk) { sdk.network().set_start_fails(true); };
    // Consent answers before the start fails, so its completion does not ask again.
    setup.consent_setup = [](platform::consent::ConsentPlatform& consent) {
        platform::consent::ConsentConfig at_once;
        at_once.latency = 0.0;
        consent.configure(at_once);
    };
    game_test::AdmobWorld w(setup);
    game::AdmobManager& m = w.manager();
    w.run_seconds(0.6);
    // A failure takes the state from false back to no value, and that is what lets a later call
    // ask again: false or true would make it do nothing.
    EXPECT_EQ(game::AdmobManager::_isInitialized, std::nullopt);
    EXPECT_EQ(w.count_status("Google Mobile Ads initialization failed."), 1);
    // The listener is added even when the start fails, so the successful retry must not add
    // another, as the last check of this test makes sure.
    EXPECT_EQ(w.ads()["app_state_listeners"].get<int>(), 1);
    w.run_seconds(4);
    EXPECT_TRUE(w.events("ads_load").empty()) << "the timed loads run after a failed start too, and wait";

    w.network().set_start_fails(false);
    m.InitializeGoogleMobileAds();
    // Reaches the retry's completion at 0.5 s but stops long before a new timed sequence could
    // load anything, so the loads counted below can only be the waiting ones.
    w.run_seconds(0.6);
    EXPECT_EQ(game::AdmobManager::_isInitialized, std::optional<bool>(true));
    EXPECT_EQ(w.ads()["start_requests"].get<int>(), 2);
    // Repeated requests for a waiting slot must not pile up. In test mode two timed sequences ask
    // for each slot, yet just one load per format goes out.
    for (const char* format : {"app_open", "interstitial", "rewarded", "rewarded_interstitial"}) {
        EXPECT_EQ(w.loads(format).size(), 1U) << format << ": what waited goes out once the SDK has started";
    }
    EXPECT_EQ(w.ads()["app_state_listeners"].get<int>(), 1) << "the app's state is heard once";
}

TEST(AdmobStartup, TestModeLoadsEverySlotTwiceOneSecondApart) {
    game_test::AdmobWorld w;
    w.run_seconds(5);
    // From the start request (0 s) and again from the start's completion (0.5 s).
    using Times = std::vector<std::pair<double, int>>;
    // The two sequences run half a second apart, so each slot is asked for a second time 0.5 s
    // after the first, before the next format's turn a full second later.
    EXPECT_EQ(startup_load_times(w, "interstitial"), (Times{{1.0, 0}, {1.5, 0}}));
    EXPECT_EQ(startup_load_times(w, "rewarded"), (Times{{2.0, 0}, {2.5, 0}}));
    EXPECT_EQ(startup_load_times(w, "rewarded_interstitial"), (Times{{3.0, 0}, {3.5, 0}}));
    EXPECT_EQ(w.ads()["request_configuration"], nullptr) << "none in test mode";
    for (const char* format : {"interstitial", "rewarded", "rewarded_interstitial"}) {
        // Two ads were requested for the slot but one is left: the second load has to dispose of
        // the first ad, and the abandoned count shows that it was not merely dropped.
        EXPECT_EQ(w.ads()["live"][format].get<int>(), 1) << format;
        EXPECT_EQ(w.ads()["abandoned"][format].get<int>(), 0) << format;
    }
}

TEST(AdmobStartup, RealModeLoadsOnceFromTheCompletionSkippingAKindWithoutUnits) {
    game_test::AdmobSetup setup = startup_real_mode();
    setup.interstitials = 2;
    setup.rewarded = 1;
    setup.rewarded_interstitials = 0;
    game_test::AdmobWorld w(setup);
    w.run_seconds(5);
    using Times = std::vector<std::pair<double, int>>;
    // The start completes at 0.5 s and the loads follow one second apart: 1.5 for slot 0, 2.5 for
    // slot 1, then 3.5 for the rewarded ad. Nothing comes at 1.0, as there is no sequence from the
    // request in this mode.
    EXPECT_EQ(startup_load_times(w, "interstitial"), (Times{{1.5, 0}, {2.5, 1}}));
    EXPECT_EQ(startup_load_times(w, "rewarded"), (Times{{3.5, 0}}));
    EXPECT_TRUE(startup_load_times(w, "rewarded_interstitial").empty());
    const engine::Json configuration = w.ads()["request_configuration"];
    // The two audience settings are logged as text, hence the quoted "false", whereas the
    // first-party id setting is a JSON boolean.
    EXPECT_EQ(configuration["child_directed"], "false");
    EXPECT_EQ(configuration["under_age_of_consent"], "false");
    EXPECT_EQ(configuration["publisher_first_party_id"], true);
}

TEST(AdmobStartup, TestModeGivesEveryKindItsPublicTestIdAndRealModeTheTrimmedOnes) {
    // Puts spaces, tabs and newlines around the ids, as a careless paste would. It is applied to
    // both worlds, so the same input shows that test mode ignores the ids and real mode trims
    // them.
    const auto spaced = [](game::AdmobManager& m) {
        m._BannerAdUnit[1].ANDROID = "  ca-app-pub-0000000000000000/0000000012 \t";
        m._InterstitialAdUnit[0].ANDROID = "\tca-app-pub-0000000000000000/0000000014";
        m._RewardedAdUnit[0].ANDROID = "ca-app-pub-0000000000000000/0000000015  ";
        m._RewardedInterstitalAdUnit[0].ANDROID = " ca-app-pub-0000000000000000/0000000016 ";
        m._AppOpenAdUnit.ANDROID = "\n ca-app-pub-0000000000000000/0000000017\n";
    };
    game_test::AdmobSetup test_setup;
    test_setup.configure = spaced;
    game_test::AdmobWorld test_world(test_setup);
    const game::AdmobManager& t = test_world.manager();
    // One entry per configured unit, all with the same id: the three banner slots stay separate
    // even though they share a test unit.
    EXPECT_EQ(t._BannerAdId, std::vector<std::string>(3, "ca-app-pub-3940256099942544/6300978111"));
    EXPECT_EQ(t.InterstitialAdId, std::vector<std::string>{"ca-app-pub-3940256099942544/1033173712"});
    EXPECT_EQ(t.RewardedAdId, std::vector<std::string>{"ca-app-pub-3940256099942544/5224354917"});
    EXPECT_EQ(t.RewardedInterstitialAdId, std::vector<std::string>{"ca-app-pub-3940256099942544/5354046379"});
    EXPECT_EQ(t._AppOpenAdId, "ca-app-pub-3940256099942544/9257395921");
    test_world.run_seconds(5);
    // The run before this line takes the manager past its first interstitial load; without one,
    // at(0) would throw.
    EXPECT_EQ(test_world.loads("interstitial").at(0)["test_unit"], true);

    game_test::AdmobSetup real_setup = startup_real_mode();
    real_setup.configure = spaced;
    game_test::AdmobWorld real_world(real_setup);
    const game::AdmobManager& r = real_world.manager();
    // Only the middle unit was changed, so its neighbours show that each slot keeps its own id and
    // its place in the order.
    EXPECT_EQ(r._BannerAdId, (std::vector<std::string>{"ca-app-pub-0000000000000000/0000000001",
                                                       "ca-app-pub-0000000000000000/0000000012",
                                                       "ca-app-pub-0000000000000000/0000000003"}));
    EXPECT_EQ(r.InterstitialAdId, std::vector<std::string>{"ca-app-pub-0000000000000000/0000000014"});
    EXPECT_EQ(r.RewardedAdId, std::vector<std::string>{"ca-app-pub-0000000000000000/0000000015"});
    EXPECT_EQ(r.RewardedInterstitialAdId, std::vector<std::string>{"ca-app-pub-0000000000000000/0000000016"});
    EXPECT_EQ(r._AppOpenAdId, "ca-app-pub-0000000000000000/0000000017");
    EXPECT_FALSE(r._TestMode) << "the facade's TestMode reached the manager";
}

TEST(AdmobStartup, RemoteConfigurationOutOfTestModeStopsBeforeAnyIdOrSlot) {
    game_test::AdmobSetup setup = startup_real_mode();
    // Remote configuration stops the start-up only together with real mode, which is why this
    // begins from startup_real_mode; in test mode the flag has no such effect.
    setup.configure = [](game::AdmobManager& m) { m._UseRemoteConfig = true; };
    game_test::AdmobWorld w(setup);
    game::AdmobManager& m = w.manager();
    // The single line shows that the start-up ended right here: no gathering or initializing line
    // follows it.
    EXPECT_EQ(w.take_status(), std::vector<std::string>{"Import Firebase RemoteConfig"});
    EXPECT_TRUE(m._BannerAdId.empty() && m.InterstitialAdId.empty() && m._interstitialAd.empty());
    EXPECT_TRUE(w.ads()["raise_ad_events_on_main_thread"].get<bool>()) << "the options come first";
    w.run_seconds(5);
    EXPECT_EQ(w.ads()["start_requests"].get<int>(), 0);
    EXPECT_TRUE(w.events("ads_load").empty());
    // No slots were prepared, so even index 0 is out of range. The calls must answer with a status
    // line instead of reaching into the empty lists.
    m.RequestAndLoadRewardedAd(0);
    m.ShowInterstitialAd(0);
    const std::vector<std::string> expected{"Rewarded Ad 0 is Out of bound", "Interstitial Ad 0 is Out of bound"};
    EXPECT_EQ(w.take_status(), expected);
}

TEST(AdmobStartup, TheRemoteConfigurationHooksOnlySaySo) {
    struct Case {
        bool use_remote;
        bool test_mode;
        std::vector<std::string> update_lines;
    };
    for (const Case& c : {Case{true, false, {"Import Firebase RemoteConfig Or Check if TextMode is Active"}},
                          Case{true, true, {}}, Case{false, false, {}}}) {
        SCOPED_TRACE(testing::Message() << "remote " << c.use_remote << ", test mode " << c.test_mode);
        game_test::AdmobWorld w;
        game::AdmobManager& m = w.manager();
        // Changed only after the world has started, so that the flags affect the hooks called
        // below and not the start-up itself.
        m._UseRemoteConfig = c.use_remote;
        m._TestMode = c.test_mode;
        (void)w.take_status();
        m.RemoteConfigUpdate();
        EXPECT_EQ(w.take_status(), c.update_lines);
        // Of these three calls only the last writes a line, and it does so in every case, since
        // neither flag matters to it.
        m.StartRemoteConfigAdUnits();
        m.UpdateJsonData();
        m.AssignRemoteConfigValues();
        EXPECT_EQ(w.take_status(), std::vector<std::string>{"Remote Config AssignRemoteConfigValues assigned"});
    }
    game_test::AdmobSetup quiet;
    quiet.debug_mode = false;
    game_test::AdmobWorld w(quiet);
    w.manager().JsonDataUpdate();
    // This message goes to the error log, which DebugMode does not gate, unlike the status lines.
    EXPECT_EQ(w.errors(), std::vector<std::string>{"Import Firebase RemoteConfig"}) << "whatever DebugMode says";
}

TEST(AdmobStartup, WithDebugModeOffOrNoFacadeTheManagerWritesNothing) {
    game_test::AdmobSetup setup;
    setup.debug_mode = false;
    setup.sdk_setup = [](platform::ads::MobileAds& sdk) {
        // Makes the rewarded loads fail, so that the silence covers the failure path as well as
        // ordinary loading.
        sdk.network().set_outcome(platform::ads::AdFormat::rewarded, platform::ads::LoadOutcome::no_fill());
    };
    game_test::AdmobWorld w(setup);
    w.run_seconds(5);
    game::AdmobManager& m = w.manager();
    // One valid index and two out of range, 3 and 7. With DebugMode on, a call for a missing slot
    // writes an "Out of bound" line, so these would break the silence if the switch were not
    // obeyed.
    m.ShowInterstitialAd(0);
    m.ShowRewardedAd(3, {}, {});
    m.RequestAndLoadInterstitialAd(7);
    w.run_seconds(8);
    EXPECT_EQ(w.status_lines(), (std::vector<std::string>{"Gathering consent.", "Consent information updated."}))
        << "only the consent gatherer's lines, which no switch gates";

    game_test::AdmobWorld loud;
    // DebugMode is still on in this world, but the manager reads it through the facade's static
    // instance. With no instance it must count as off, and nothing may be dereferenced.
    game::AdsController::Instance = {};
    (void)loud.take_status();
    loud.manager().RequestAndLoadInterstitialAd(7);
    loud.manager().AssignRemoteConfigValues();
    EXPECT_EQ(loud.take_status(), std::vector<std::string>{});
}

TEST(AdmobStartup, DestroyingTheManagerStopsHearingTheAppAndLeavesNoAdBehind) {
    game_test::AdmobWorld w;
    // Goes past the last timed load at 3.5 s, so each full-screen format has an ad that the
    // manager must dispose of when it is destroyed.
    w.run_seconds(5);
    ASSERT_EQ(w.ads()["app_state_listeners"].get<int>(), 1);
    w.world.destroy(static_cast<engine::Component&>(w.manager()));
    w.step();
    EXPECT_EQ(w.ads()["app_state_listeners"].get<int>(), 0);
    for (const char* format : {"interstitial", "rewarded", "rewarded_interstitial"}) {
        // Both counts matter: no live ad may remain, and none may have got there by being
        // abandoned instead of destroyed.
        EXPECT_EQ(w.ads()["live"][format].get<int>(), 0) << format;
        EXPECT_EQ(w.ads()["abandoned"][format].get<int>(), 0) << format;
    }
}

TEST(AdmobStartup, TheAnalyticsLoggerHearsTheManagerOnlyOnceItExists) {
    game_test::AdmobWorld w;
    ASSERT_TRUE(game::AdmobManager::AnalyticsLogger);
    // Called while no analytics handler exists in the world; the hook must accept that and send
    // nothing.
    game::AdmobManager::AnalyticsLogger("ad_paid", "value", "1000");
    EXPECT_TRUE(w.events("analytics").empty()) << "no logger yet";
    auto& logger = w.world.create_object("FireBaseInitializer").add_component<game::FirebaseAnalyticsHandler>();
    // Set by hand in place of a real Firebase start. The same static hook then finds the handler
    // without being assigned again, so the lookup happens at each call.
    logger.isInitialized = true;
    game::AdmobManager::AnalyticsLogger("ad_paid", "value", "1000");
    const auto sent = w.events("analytics");
    // Exactly one event, so the call made before the handler existed was discarded and not queued
    // for later.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0]["name"], "ad_paid");
    EXPECT_EQ(sent[0]["params"]["value"], "1000");
}

TEST(AdmobStartup, TheShippedStartSceneStartsTheManagerFromTheFacade) {
    game_test::LevelWorld w;
    w.start_scene(game::scene_index::start);
    const auto* manager = w.world.find_component<game::AdmobManager>();
    ASSERT_NE(manager, nullptr);
    // The facade must point at the very manager found in the scene; a second, unconnected one
    // would get no test flag from it.
    EXPECT_EQ(game::AdsController::Instance->_admobManager.get(), manager);
    EXPECT_TRUE(manager->_TestMode);
    ASSERT_EQ(manager->_BannerAdUnit.size(), 3U);
    EXPECT_EQ(manager->_BannerAdUnit[0]._AdPosition, platform::ads::AdPosition::Top);
    EXPECT_EQ(manager->_BannerAdUnit[1].adSize, game::BannerAdSize::collapsible);
    EXPECT_EQ(manager->_BannerAdUnit[1]._AdPosition, platform::ads::AdPosition::Bottom);
    EXPECT_EQ(manager->_BannerAdUnit[2].adSize, game::BannerAdSize::MediumRectangle);
    EXPECT_EQ(manager->InterstitialAdId.size(), 1U);
    EXPECT_EQ(manager->RewardedAdId.size(), 1U);
    EXPECT_EQ(manager->RewardedInterstitialAdId.size(), 1U);
    ASSERT_NE(manager->_consentController.get(), nullptr) << "the gatherer on the manager's object";
    EXPECT_EQ(manager->_consentController->object().name(), "AdsController");
    EXPECT_EQ(game::AdmobManager::_isInitialized, std::nullopt) << "a first launch stores no consent yet";
    w.run_seconds(0.5);
    // The update answers at 0.5 s and allows ads, so the start is asked at that moment. False
    // means it is still running, as its completion takes another half second.
    EXPECT_EQ(game::AdmobManager::_isInitialized, std::optional<bool>(false));
    EXPECT_EQ(w.events("ads_start").size(), 1U);
}

}  // namespace admob_startup_test
