// The AdMob manager's app-open ads: the show at start-up on the splash only, the returns to the
// foreground guarded by `firstrun`, the checks of a show in their order, the four-hour validity on
// the device's local clock, the ad's events, and that no ad object is left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/network.h"
#include "game/ads/admob/admob_manager.h"
#include "admob_world.h"

namespace admob_app_open_test {

namespace {

using platform::ads::AdFormat;
using platform::ads::AppState;
using platform::ads::LoadOutcome;

// Longer than both start-up loads take (the SDK starts after 0.5 s, a load takes 1 s).
constexpr double app_open_startup_wait = 2.0;
// One load answers after 1 s, so this leaves a tenth of a second over. It is for loads asked for
// once the SDK is already running, which do not have its 0.5 s start to wait for.
constexpr double app_open_load_wait = 1.1;
// Longer than the viewer watches a shown ad.
constexpr double app_open_watch_wait = 6.0;

// The `kind` field inside an event is the ad format. It is not the `kind` that app_open_count
// takes, which is the event's name, such as "ads_load".
bool app_open_is(const engine::Json& e) { return e["kind"] == "app_open"; }

std::size_t app_open_count(const game_test::AdmobWorld& w, std::string_view kind) {
    const auto all = w.events(kind);
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), app_open_is));
}

// The app-open ads the SDK handed over and nobody destroyed.
std::set<std::uint64_t> app_open_live_serials(const game_test::AdmobWorld& w) {
    // What stays in the set is loaded minus destroyed: with serials 1 and 2 loaded and 1
    // destroyed, {2} is left. Destroy events are not filtered by format, because erasing a serial
    // that is not in the set changes nothing.
    std::set<std::uint64_t> live;
    for (const auto& e : w.events("ads_loaded")) {
        if (app_open_is(e)) {
            live.insert(e["serial"].get<std::uint64_t>());
        }
    }
    for (const auto& e : w.events("ads_destroy")) {
        live.erase(e["serial"].get<std::uint64_t>());
    }
    return live;
}

// The one ad the manager holds, or the empty set when it holds none. Compared with
// app_open_live_serials, it catches both an ad left behind undestroyed and a stored ad that was
// destroyed too early.
std::set<std::uint64_t> app_open_stored(const game::AdmobManager& m) {
    return m._appOpenAd ? std::set<std::uint64_t>{m._appOpenAd->serial()} : std::set<std::uint64_t>{};
}

bool app_open_backdrop(const game_test::AdmobWorld& w) { return w.facade().BlackBackgroundImage.get()->active_self(); }

// Steps until `done` holds, at most `seconds` of frames; says whether it came to hold.
bool app_open_run_until(game_test::AdmobWorld& w, const std::function<bool()>& done, double seconds) {
    // The condition is tried before each step and once more after the last. One that already holds
    // costs no frame, and one that comes to hold in the final step still counts. At 60 frames a
    // second, 2.0 seconds is at most 120 steps.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
        if (done()) {
            return true;
        }
        w.step();
    }
    return done();
}

// Goes through the world rather than calling the manager, so the SDK's own reporting of the change
// is tested too. Without the step the change would still be waiting in the queue when the test
// looks.
void app_open_change_state(game_test::AdmobWorld& w, AppState state) {
    w.world.set_background(state == AppState::Background);
    w.step();  // the SDK reports the change through the main-thread queue
}

// A world whose start-up loads only store their ad: nothing shows until a test asks.
game_test::AdmobSetup app_open_quiet_start() {
    game_test::AdmobSetup setup;
    setup.configure = [](game::AdmobManager& m) { m.CanShowAppOpenAtStartup = false; };
    return setup;
}

// Takes the analytics logger's place for one test, and gives it back.
class AppOpenAnalyticsSpy {
public:
    // The registry is built first: building it sets the logger.
    AppOpenAnalyticsSpy() : saved_((static_cast<void>(game::registry()), game::AdmobManager::AnalyticsLogger)) {
        // The logger is a static that outlives the test, and this lambda holds the spy's address.
        // A spy must therefore be declared before the world it listens to, so that it is still
        // there while the world is taken down.
        game::AdmobManager::AnalyticsLogger = [this](const std::string& name, const std::string& parameter,
                                                     const std::string& value) {
            sent.push_back({name, parameter, value});
        };
    }
    // A copy would put the saved logger back a second time, while the installed lambda went on
    // writing to the first spy.
    AppOpenAnalyticsSpy(const AppOpenAnalyticsSpy&) = delete;
    AppOpenAnalyticsSpy& operator=(const AppOpenAnalyticsSpy&) = delete;
    ~AppOpenAnalyticsSpy() { game::AdmobManager::AnalyticsLogger = saved_; }

    // One entry per call, in the order sent: name, parameter, value.
    std::vector<std::vector<std::string>> sent;

private:
    decltype(game::AdmobManager::AnalyticsLogger) saved_;
};

}  // namespace

// Follows one ad from its show at start-up to its close while a newer ad takes its place in
// `_appOpenAd`. The shared pointer `shown` keeps the first ad within reach after the manager's
// field has moved on.
TEST(AdmobAppOpen, OnTheSplashTheFirstLoadedAdShowsAtOnceAndALaterLoadOnlyStoresItsAd) {
    game_test::AdmobWorld w;
    auto& m = w.manager();
    ASSERT_TRUE(app_open_run_until(w, [&m] { return m.isShowingAppopen; }, app_open_startup_wait));
    EXPECT_FALSE(m.CanShowAppOpenAtStartup);
    EXPECT_TRUE(app_open_backdrop(w));
    const auto shown = m._appOpenAd;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->unit_id(), game::TestAdUnitIds::app_open);
    // The wait ends right after the step that began the show, so the clock still reads what it
    // read when the load stored its expiry.
    EXPECT_EQ(m._expireTime, w.world.local_now() + m.TIMEOUT);
    const auto lines = w.status_lines();
    // The trailing space belongs to the status text. The next search starts from this line rather
    // than from the beginning, which proves that the show came after the load.
    const auto loaded = std::find(lines.begin(), lines.end(), "App open ad loaded ");
    ASSERT_NE(loaded, lines.end());
    EXPECT_NE(std::find(loaded, lines.end(), "Showing app open ad."), lines.end());

    // A later load completes while the first ad is up: it is stored, and the ad on screen is left
    // alone until it closes.
    m.LoadAppOpenAd();
    w.run_seconds(app_open_load_wait);
    // The field already names the newer ad, yet the older one must stay undestroyed until its
    // close has been handled.
    ASSERT_NE(m._appOpenAd, shown);
    EXPECT_FALSE(shown->destroyed());
    EXPECT_TRUE(m.isShowingAppopen);

    ASSERT_TRUE(app_open_run_until(w, [&m] { return !m.isShowingAppopen; }, app_open_watch_wait));
    EXPECT_FALSE(app_open_backdrop(w));
    EXPECT_TRUE(shown->destroyed()) << "replaced while on screen, it goes when it closes";
    EXPECT_EQ(w.count_status("App open ad full screen content closed."), 1);

    w.run_seconds(app_open_load_wait);  // the load the close asked for
    EXPECT_EQ(w.count_status("Showing app open ad."), 1) << "only the first load of a run shows at start-up";
    // After two start-up loads, one asked for by the test and one by the close, a single live ad
    // may remain: the stored one.
    EXPECT_EQ(app_open_live_serials(w), app_open_stored(m));
}

TEST(AdmobAppOpen, AFirstLoadThatCompletesAfterTheSplashOnlyStoresItsAd) {
    game_test::AdmobWorld w;
    auto& m = w.manager();
    // The scene changes in the first step, well before the SDK's 0.5 s start is over, so no load
    // can have completed on the splash.
    w.world.load_scene(1);
    w.step();
    ASSERT_EQ(w.world.active_scene(), 1);
    w.run_seconds(app_open_startup_wait);
    EXPECT_FALSE(m.isShowingAppopen);
    EXPECT_EQ(app_open_count(w, "ads_show"), 0U);
    EXPECT_FALSE(m.CanShowAppOpenAtStartup) << "cleared whether or not the load showed its ad";
    ASSERT_NE(m._appOpenAd, nullptr);
    EXPECT_TRUE(m._appOpenAd->can_show());
    EXPECT_EQ(app_open_live_serials(w), app_open_stored(m)) << "the first stored ad was replaced and destroyed";
}

// Goes through a whole trip to the background and back. The first change sets `firstrun` and does
// nothing else; the second finds it set and shows the ad.
TEST(AdmobAppOpen, TheFirstStateChangeOnlySetsFirstrunAndAReturnAfterItShowsTheStoredAd) {
    game_test::AdmobWorld w(app_open_quiet_start());
    auto& m = w.manager();
    w.run_seconds(app_open_startup_wait);
    ASSERT_NE(m._appOpenAd, nullptr);
    ASSERT_FALSE(m.firstrun);

    // Each take_status hands over the lines gathered since the last one, so dropping the start-up
    // lines here lets the comparisons below name the exact lines of one change.
    w.take_status();
    app_open_change_state(w, AppState::Background);
    EXPECT_TRUE(m.firstrun);
    EXPECT_EQ(w.take_status(), (std::vector<std::string>{"App State changed to : Background"}));

    app_open_change_state(w, AppState::Foreground);
    EXPECT_EQ(w.take_status(), (std::vector<std::string>{"App State changed to : Foreground", "Showing app open ad."}));
    EXPECT_TRUE(m.isShowingAppopen);
    EXPECT_TRUE(app_open_backdrop(w));
    ASSERT_TRUE(app_open_run_until(w, [&m] { return !m.isShowingAppopen; }, app_open_watch_wait));
}

// Calls the handler directly, because the first change here has to be to the foreground. The same
// call made twice gives two results, so it is `firstrun` that decides and not the state.
TEST(AdmobAppOpen, EvenAFirstChangeToTheForegroundOnlySetsFirstrun) {
    game_test::AdmobWorld w(app_open_quiet_start());
    auto& m = w.manager();
    w.run_seconds(app_open_startup_wait);
    m.OnAppStateChanged(AppState::Foreground);
    EXPECT_TRUE(m.firstrun);
    EXPECT_FALSE(m.isShowingAppopen);
    m.OnAppStateChanged(AppState::Foreground);
    EXPECT_TRUE(m.isShowingAppopen);
}

TEST(AdmobAppOpen, AnAdIsShownUntilFourHoursAfterItsLoadAndThenDestroyedWithAFreshLoadAskedFor) {
    // With the default four-hour timeout, 3 h 59 min away (14,340 s) leaves the ad valid. Exactly
    // 4 h is already too long, as is 30 h.
    struct Case {
        std::chrono::seconds away;
        bool expired;
    };
    const std::vector<Case> cases = {
        {std::chrono::hours{4} - std::chrono::minutes{1}, false},
        {std::chrono::hours{4}, true},
        {std::chrono::hours{30}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.away.count() << " s away");
        game_test::AdmobWorld w(app_open_quiet_start());
        auto& m = w.manager();
        w.run_seconds(app_open_startup_wait);
        const auto stored = m._appOpenAd;
        ASSERT_NE(stored, nullptr);
        app_open_change_state(w, AppState::Background);
        // The clock jumps while the app is in the background, so the expiry is first noticed by
        // the show that the return asks for.
        w.world.advance_local_clock(c.away);
        const std::size_t loads = app_open_count(w, "ads_load");
        w.take_status();
        app_open_change_state(w, AppState::Foreground);
        if (!c.expired) {
            EXPECT_TRUE(m.isShowingAppopen);
            continue;
        }
        // The order matters: the old ad is destroyed before the new load is asked for. The
        // "Destroying" line appears because an ad was stored; with none stored, the expiry branch
        // starts at the "DateTime.Now" line.
        EXPECT_EQ(w.take_status(), (std::vector<std::string>{
                                       "App State changed to : Foreground",
                                       "Destroying app open ad.",
                                       "DateTime.Now > _expireTime ",
                                       "Loading app open ad.",
                                   }));
        EXPECT_FALSE(m.isShowingAppopen);
        EXPECT_TRUE(stored->destroyed());
        EXPECT_EQ(m._appOpenAd, nullptr);
        EXPECT_EQ(app_open_count(w, "ads_load"), loads + 1) << "a player back after hours gets app-open ads again";

        // The fresh load must also have renewed the expiry, or the next return would take the
        // expiry branch again instead of showing the ad.
        w.run_seconds(app_open_load_wait);
        ASSERT_NE(m._appOpenAd, nullptr);
        app_open_change_state(w, AppState::Background);
        app_open_change_state(w, AppState::Foreground);
        EXPECT_TRUE(m.isShowingAppopen);
    }
}

TEST(AdmobAppOpen, TheTimeoutTakesZeroToAYearOfSecondsAndRefusesAnythingElseWhole) {
    const engine::FieldInfo* field = game::registry().find("AdmobManager")->find_field("TIMEOUT");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type.int_range, (std::pair<std::int32_t, std::int32_t>{0, 31'536'000}))
        << "the range is declared, so every reader of the registry knows it";
    struct Case {
        float seconds;
        bool fits;
        std::int64_t held;  // what TIMEOUT holds after the set
    };
    // The default of 14,400 s. A refused value must leave it untouched, neither clamped to the
    // range nor set to zero.
    const std::int64_t before = std::chrono::seconds{std::chrono::hours{4}}.count();
    // Floats between 16,777,216 and 33,554,432 are 2 apart, so 31,536,001 cannot be written as one
    // and 31,536,002 is the nearest value too large. The values after it do not fit a 32-bit
    // integer, and NaN fails every ordered comparison, so the range has to be checked before the
    // conversion.
    const Case cases[] = {
        {0.0F, true, 0},
        {1.5F, true, 1},  // whole seconds
        {14400.0F, true, 14400},
        {31'536'000.0F, true, 31'536'000},
        {31'536'002.0F, false, before},  // the next float past a year
        {-1.0F, false, before},
        {8e9F, false, before},
        {1e38F, false, before},
        {std::numeric_limits<float>::infinity(), false, before},
        {std::numeric_limits<float>::quiet_NaN(), false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s");
        // A new manager for each case, so that a refused value is measured against the default and
        // not against what the case before it set.
        game::AdmobManager m;
        EXPECT_EQ(field->set(&m, engine::Value(c.seconds)), c.fits);
        EXPECT_EQ(m.TIMEOUT.count(), c.held);
    }
}

// Adds the largest timeout to the latest clock reading, where a sum that wrapped round would land
// in the past and make a fresh ad look expired.
TEST(AdmobAppOpen, WithTheLongestTimeoutOnAClockAtItsLimitTheLaunchAdStillShows) {
    game_test::AdmobSetup setup;
    setup.configure = [](game::AdmobManager& m) { m.TIMEOUT = std::chrono::seconds{31'536'000}; };
    game_test::AdmobWorld w(std::move(setup));
    const engine::LocalTime limit = engine::WorldOptions{}.local_clock_start + std::chrono::years{200};
    // The clock is moved by whole seconds, and the conversion to them has to be explicit. The
    // distance is measured from the clock's present reading, so it lands on the limit whatever
    // that reading is.
    w.world.advance_local_clock(std::chrono::floor<std::chrono::seconds>(limit - w.world.local_now()));
    auto& m = w.manager();
    ASSERT_TRUE(app_open_run_until(w, [&m] { return m.isShowingAppopen; }, app_open_startup_wait));
    // The expiry lies a year beyond the clock's limit, so the sum must be kept whole and not cut
    // back to the limit.
    EXPECT_EQ(m._expireTime, limit + m.TIMEOUT);
    EXPECT_EQ(w.count_status("DateTime.Now > _expireTime "), 0);
}

TEST(AdmobAppOpen, BeforeAnyLoadHasSucceededAShowTakesTheExpiryBranch) {
    game_test::AdmobSetup setup;
    setup.started = true;  // the launch's load is on its way
    game_test::AdmobWorld w(setup);
    auto& m = w.manager();
    ASSERT_EQ(m._appOpenAd, nullptr);
    // The minimum lies before any reading of the clock, so "nothing loaded yet" needs no flag of
    // its own: the ordinary expiry check already sends the show to a load.
    ASSERT_EQ(m._expireTime, engine::LocalTime::min());
    w.take_status();
    m.ShowAppOpenAdIfAvailable();
    EXPECT_EQ(w.take_status(), (std::vector<std::string>{"DateTime.Now > _expireTime ", "Loading app open ad."}));
}

TEST(AdmobAppOpen, AReturnWhileAnotherFullScreenAdShowsShowsNothingAndLoadsNothing) {
    game_test::AdmobWorld w(app_open_quiet_start());
    auto& m = w.manager();
    w.run_seconds(app_open_startup_wait);
    app_open_change_state(w, AppState::Background);
    // Set by hand, with no interstitial on screen: the manager's guard goes by its flags, and this
    // one alone has to stop the show.
    m.isShowingInterstitial = true;
    const std::size_t loads = app_open_count(w, "ads_load");
    w.take_status();
    app_open_change_state(w, AppState::Foreground);
    EXPECT_EQ(w.take_status(),
              (std::vector<std::string>{"App State changed to : Foreground", "AnyFullScreenAdShowing == true"}));
    EXPECT_FALSE(m.isShowingAppopen);
    EXPECT_EQ(app_open_count(w, "ads_load"), loads);
    EXPECT_EQ(app_open_count(w, "ads_show"), 0U);
}

TEST(AdmobAppOpen, AReturnBeforeTheLoadAfterACloseHasCompletedAsksForYetAnotherLoad) {
    game_test::AdmobWorld w(app_open_quiet_start());
    auto& m = w.manager();
    w.run_seconds(app_open_startup_wait);
    app_open_change_state(w, AppState::Background);
    app_open_change_state(w, AppState::Foreground);
    ASSERT_TRUE(m.isShowingAppopen);
    // Raised while the ad is still up, so the load its close asks for takes 3 s and is still on
    // its way when the player returns.
    w.sdk().network().set_load_latency(AdFormat::app_open, 3.0);
    ASSERT_TRUE(app_open_run_until(w, [&m] { return !m.isShowingAppopen; }, app_open_watch_wait));
    // Counted after the close, so the close's own load is already in the number and the one more
    // expected below belongs to the return.
    const std::size_t loads = app_open_count(w, "ads_load");

    app_open_change_state(w, AppState::Background);
    w.take_status();
    app_open_change_state(w, AppState::Foreground);
    // The expiry line is missing because the time stored by the earlier load is still ahead. An ad
    // that is merely absent takes another path, which asks for a load first and then says the ad
    // is not ready.
    EXPECT_EQ(w.take_status(), (std::vector<std::string>{"App State changed to : Foreground",
                                                         "Loading app open ad.", "App open ad is not ready yet."}));
    EXPECT_EQ(app_open_count(w, "ads_load"), loads + 1);

    // Longer than the 3 s latency, so both the close's load and the return's have answered before
    // the live ads are compared.
    w.run_seconds(3.5);
    EXPECT_EQ(app_open_live_serials(w), app_open_stored(m)) << "each completion replaced and destroyed the ad before";
}

TEST(AdmobAppOpen, WithCanShowAppOpenOffNoAppOpenAdIsEverRequested) {
    game_test::AdmobSetup setup;
    setup.configure = [](game::AdmobManager& m) { m.CanShowAppOpen = false; };
    game_test::AdmobWorld w(std::move(setup));
    auto& m = w.manager();
    w.run_seconds(app_open_startup_wait);
    EXPECT_GE(w.count_status("CanShowAppOpen =false"), 1);
    app_open_change_state(w, AppState::Background);
    w.take_status();
    app_open_change_state(w, AppState::Foreground);
    EXPECT_EQ(w.take_status(),
              (std::vector<std::string>{"App State changed to : Foreground", "CanShowAppOpen =false"}));
    // The switch stops the request itself and not just the show, so the network never hears of an
    // app-open load.
    EXPECT_EQ(app_open_count(w, "ads_load"), 0U);
    EXPECT_EQ(m._appOpenAd, nullptr);
}

TEST(AdmobAppOpen, ALoadThatBringsNoAdSaysWhyAndIsNotRetried) {
    struct Case {
        LoadOutcome outcome;
        std::string prefix;  // the rest is the error's full text, when there is one
    };
    const std::vector<Case> cases = {
        {LoadOutcome::no_fill(), "App open ad failed to load an ad with error : "},
        {LoadOutcome::failing(platform::ads::LoadErrorCode::network_error),
         "App open ad failed to load an ad with error : "},
        {LoadOutcome::nothing(), "Unexpected error: App open ad load event fired with  null ad and null error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ads::to_string(c.outcome));
        game_test::AdmobSetup setup;
        // The outcome is set while the manager is being configured, ahead of the first load, so
        // the start-up loads meet it too.
        setup.configure = [&c](game::AdmobManager& m) { m.sdk().network().set_outcome(AdFormat::app_open, c.outcome); };
        game_test::AdmobWorld w(std::move(setup));
        w.run_seconds(app_open_startup_wait);
        ASSERT_GE(app_open_count(w, "ads_load"), 1U);
        std::vector<std::string> expected;
        // The expected line is rebuilt from the code, domain and message the network logged, so
        // the test does not repeat the SDK's wording.
        for (const auto& e : w.events("ads_load_failed")) {
            if (app_open_is(e)) {
                const platform::ads::AdError error{e["code"].get<int>(), e["domain"].get<std::string>(),
                                                   e["message"].get<std::string>()};
                expected.push_back(c.prefix + error.full_text());
            }
        }
        // With no app-open failure in the log there is no error text to append, and the prefix is
        // the whole line.
        if (expected.empty()) {
            expected.push_back(c.prefix);
        }
        const auto lines = w.status_lines();
        for (const auto& line : expected) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        }
        EXPECT_EQ(w.manager()._appOpenAd, nullptr);
        const std::size_t loads = app_open_count(w, "ads_load");
        // Another 2 s is time enough for a retry to be asked for, if there were one.
        w.run_seconds(app_open_startup_wait);
        EXPECT_EQ(app_open_count(w, "ads_load"), loads) << "no retry";
    }
}

TEST(AdmobAppOpen, AnAdThatFailsToOpenRestoresTheScreenAndAsksForANewLoad) {
    game_test::AdmobWorld w;
    auto& m = w.manager();
    int closed = 0;
    m.FullScreenAd_Closed.push_back([&closed] { ++closed; });
    w.sdk().network().set_show_failure(platform::ads::ShowErrorCode::internal_error);
    ASSERT_TRUE(app_open_run_until(w, [&w] { return !w.events("ads_failed_to_open").empty(); }, app_open_startup_wait));
    // The failure is logged before the manager has necessarily heard of it; one more step lets its
    // callback run.
    w.step();
    const auto failure = w.events("ads_failed_to_open").front();
    const platform::ads::AdError error{failure["code"].get<int>(), failure["domain"].get<std::string>(),
                                       failure["message"].get<std::string>()};
    EXPECT_EQ(w.count_status("App open ad failed to open full screen content with error : " + error.full_text()), 1);
    EXPECT_FALSE(m.isShowingAppopen);
    EXPECT_FALSE(app_open_backdrop(w));
    // Whoever waits for a full-screen ad to close is told once even though this one never opened,
    // so nothing is left waiting.
    EXPECT_EQ(closed, 1);
    EXPECT_GE(app_open_count(w, "ads_load"), 2U) << "one at start-up, one after the failure";
}

TEST(AdmobAppOpen, EachShowPaysWithTheAppOpenLabel) {
    // Declared before the world, so the logger is in place for the launch ad and is given back
    // after the world has gone.
    AppOpenAnalyticsSpy spy;
    game_test::AdmobWorld w;
    auto& m = w.manager();
    ASSERT_TRUE(app_open_run_until(w, [&spy] { return !spy.sent.empty(); }, app_open_startup_wait));
    EXPECT_TRUE(m.isShowingAppopen);
    // Ten more frames with the ad still up, to show that one show pays once.
    w.step(10);
    ASSERT_EQ(spy.sent.size(), 1U);
    EXPECT_EQ(spy.sent[0], (std::vector<std::string>{
                               "adValue.CurrencyCode = USD",
                               ", adValue.Value = 1000",
                               std::string(", Formate = AppOpen, _AppOpen AdId = ") + game::TestAdUnitIds::app_open,
                           }));
    EXPECT_EQ(w.count_status("App open ad full screen content opened."), 1);
}

TEST(AdmobAppOpen, WithOnlyTheTopSwitchAnAppOpenAdHidesTheTopBannerAndLeavesTheBottomOne) {
    game_test::AdmobSetup setup = app_open_quiet_start();
    setup.configure = [](game::AdmobManager& m) {
        m.CanShowAppOpenAtStartup = false;
        m.HideTopBannersWhenShowingAppOpen = true;
    };
    game_test::AdmobWorld w(std::move(setup));
    auto& m = w.manager();
    m.Show_BannerAd(0);  // Top
    m.Show_BannerAd(1);  // Bottom
    w.run_seconds(app_open_startup_wait);
    app_open_change_state(w, AppState::Background);
    app_open_change_state(w, AppState::Foreground);
    ASSERT_TRUE(m.isShowingAppopen);
    // The hidden banner is remembered in `_bannerShowingForAllADs`, which tells the close what to
    // bring back. The bottom banner has a switch of its own, which is off here, and stays visible
    // throughout.
    EXPECT_FALSE(m._bannerViews[0]->visible());
    EXPECT_TRUE(m._bannerShowingForAllADs[0]);
    EXPECT_TRUE(m._bannerViews[1]->visible());

    ASSERT_TRUE(app_open_run_until(w, [&m] { return !m.isShowingAppopen; }, app_open_watch_wait));
    EXPECT_TRUE(m._bannerViews[0]->visible());
    EXPECT_TRUE(m._bannerShowing[0]);
    EXPECT_TRUE(m._bannerViews[1]->visible());
}

TEST(AdmobAppOpen, OnLowMemoryEveryAppOpenStepStopsWithItsStatus) {
    game_test::AdmobWorld w(app_open_quiet_start());
    auto& m = w.manager();
    w.run_seconds(app_open_startup_wait);
    // Set after the start-up loads, so that there is a stored ad for the show and destroy steps to
    // leave alone.
    m.lowRam = true;
    const std::string low = "LowRAM so returning without destroy banner";
    struct Case {
        std::string name;
        std::function<void()> call;
        std::vector<std::string> status;
    };
    // The load announces itself before it checks the memory, so it gives two lines where the other
    // steps give one.
    const std::vector<Case> cases = {
        {"load", [&m] { m.LoadAppOpenAd(); }, {"Loading app open ad.", low}},
        {"show", [&m] { m.ShowAppOpenAdIfAvailable(); }, {low}},
        {"destroy", [&m] { m.DestroyAppOpenAd(); }, {low}},
        {"state change", [&m] { m.OnAppStateChanged(AppState::Background); }, {low}},
    };
    const std::size_t loads = app_open_count(w, "ads_load");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.take_status();
        c.call();
        EXPECT_EQ(w.take_status(), c.status);
    }
    EXPECT_EQ(app_open_count(w, "ads_load"), loads);
    // The destroy step stopped before it reached the ad, and the state change stopped before it
    // set `firstrun`.
    EXPECT_NE(m._appOpenAd, nullptr);
    EXPECT_FALSE(m.firstrun);
    EXPECT_FALSE(m.isShowingAppopen);
}

TEST(AdmobAppOpen, DestroyingTheAdOnScreenLetsItCloseAndThenDestroysIt) {
    game_test::AdmobWorld w;
    // In manual mode the ad stays up until the test closes it, so the destroy surely falls while
    // it is on screen.
    w.network().set_viewer(platform::ads::ViewerMode::manual);
    auto& m = w.manager();
    ASSERT_TRUE(app_open_run_until(w, [&m] { return m.isShowingAppopen; }, app_open_startup_wait));
    w.step();  // it opens
    const auto shown = m._appOpenAd;
    // The manager lets go of the ad at once, but its destruction waits for the close. The test's
    // own pointer lets it watch that happen.
    m.DestroyAppOpenAd();
    EXPECT_EQ(m._appOpenAd, nullptr);
    EXPECT_EQ(w.count_status("Destroying app open ad."), 1);
    EXPECT_FALSE(shown->destroyed()) << "destroyed on screen, it would never close";
    // A value here would be the network's reason for refusing the close; none means that an ad was
    // really open.
    ASSERT_FALSE(w.network().close().has_value());
    w.step();
    EXPECT_TRUE(shown->destroyed());
    EXPECT_FALSE(m.isShowingAppopen);
    EXPECT_FALSE(app_open_backdrop(w));
}

TEST(AdmobAppOpen, AfterAStartThatStoppedBeforeTheIdsAShowAsksForNoLoad) {
    game_test::AdmobSetup setup;
    // Outside test mode with remote configuration on, the start stops before the ad ids are set.
    // The show still reaches the expiry branch, but no load may go out without an id.
    setup.configure = [](game::AdmobManager& m) { m._UseRemoteConfig = true; };
    setup.test_mode = false;
    game_test::AdmobWorld w(setup);
    const auto loads = app_open_count(w, "ads_load");
    w.manager().ShowAppOpenAdIfAvailable();
    EXPECT_EQ(w.count_status("DateTime.Now > _expireTime "), 1);
    EXPECT_EQ(app_open_count(w, "ads_load"), loads);
}

TEST(AdmobAppOpen, WhenTheManagerGoesItsAdsAndBannerViewsGoWithItAndALateLoadIsLetGo) {
    game_test::AdmobWorld w;
    auto& m = w.manager();
    m.Show_BannerAd(0);
    m.Show_BannerAd(1);
    ASSERT_TRUE(app_open_run_until(w, [&m] { return m.isShowingAppopen; }, app_open_startup_wait));
    w.run_seconds(app_open_load_wait);  // the second start-up ad is stored while the first is on screen
    m.LoadAppOpenAd();                  // and one more is on its way
    // Copies of the shared pointers, taken because the manager's own go with it and the views must
    // still be there to ask.
    std::vector<std::shared_ptr<platform::ads::BannerView>> views(m._bannerViews.begin(), m._bannerViews.begin() + 2);
    w.world.destroy(m);
    // Longer than the 1 s load, so the last ad arrives after its manager has gone. Nobody is left
    // to store it, so it has to be destroyed on arrival.
    w.run_seconds(app_open_load_wait);
    // Covers three ads in different states: the one on screen, the one stored behind it and the
    // one that came late.
    EXPECT_TRUE(app_open_live_serials(w).empty());
    for (const auto& view : views) {
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->destroyed());
    }
}

}  // namespace admob_app_open_test
