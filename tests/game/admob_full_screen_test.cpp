// The three full-screen kinds of the AdMob manager: load, show, close and fail-to-open with their
// exact status lines, the refusals, indices outside the slots, overlapping loads and the paid and
// show analytics events.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "admob_world.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/network.h"
#include "game/ads/admob/admob_manager.h"

namespace admob_full_screen_test {
namespace {

using game::FullScreenKind;
using platform::ads::AdFormat;

// The kind's public operations, as the facade calls them.
void fs_load(game::AdmobManager& m, FullScreenKind kind, int index) {
    switch (kind) {
        case FullScreenKind::interstitial: m.RequestAndLoadInterstitialAd(index); return;
        case FullScreenKind::rewarded: m.RequestAndLoadRewardedAd(index); return;
        case FullScreenKind::rewarded_interstitial: m.RequestAndLoadRewarded_InterstitalAd(index); return;
    }
}
void fs_show(game::AdmobManager& m, FullScreenKind kind, int index, game::AdmobManager::Callback reward,
             game::AdmobManager::Callback failed) {
    // Only the index reaches ShowInterstitialAd, so the interstitial kind drops both callbacks
    // here. That is why the tests expect zero reward and failed calls for it, whatever happens to
    // the ad.
    switch (kind) {
        case FullScreenKind::interstitial: m.ShowInterstitialAd(index); return;
        case FullScreenKind::rewarded: m.ShowRewardedAd(index, std::move(reward), std::move(failed)); return;
        case FullScreenKind::rewarded_interstitial:
            m.ShowRewardedInterstitalAd(index, std::move(reward), std::move(failed));
            return;
    }
}
void fs_destroy(game::AdmobManager& m, FullScreenKind kind, int index) {
    switch (kind) {
        case FullScreenKind::interstitial: m.DestroyInterstitialAd(index); return;
        case FullScreenKind::rewarded: m.DestroyRewardedlAd(index); return;
        case FullScreenKind::rewarded_interstitial: m.DestroyRewarded_InterstitalAd(index); return;
    }
}
std::vector<game::AdmobManager::Ad>& fs_slots(game::AdmobManager& m, FullScreenKind kind) {
    // The interstitial case breaks out to the return below the switch, so each enumerator is named
    // and the function still ends in a return. The result is a reference to the manager's own
    // vector, so a later read sees the slot as it is then.
    switch (kind) {
        case FullScreenKind::rewarded: return m._rewardedAd;
        case FullScreenKind::rewarded_interstitial: return m._rewardedInterstitialAd;
        case FullScreenKind::interstitial: break;
    }
    return m._interstitialAd;
}
// Returns a reference to the manager's own member, so each call reads the current state and not a
// copy taken earlier.
bool& fs_flag(game::AdmobManager& m, FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::rewarded: return m.isShowingRewarded;
        case FullScreenKind::rewarded_interstitial: return m.isShowingRewardedInterstitial;
        case FullScreenKind::interstitial: break;
    }
    return m.isShowingInterstitial;
}

// An SDK error as the event log wrote it, in its full text form.
platform::ads::AdError fs_logged_error(const engine::Json& e) {
    // Rebuilding the error from its three logged fields lets a test format it with full_text() and
    // compare the result with the manager's status line. The expected text therefore follows the
    // error that was really raised instead of repeating its wording.
    return {e["code"].get<int>(), e["domain"].get<std::string>(), e["message"].get<std::string>()};
}

struct FsCounters {
    int shown = 0;
    int closed = 0;
    int reward = 0;
    int failed = 0;
};

// The start-up without the app-open ad it would show on the splash.
game_test::AdmobSetup fs_without_app_open(game_test::AdmobSetup setup) {
    // The caller's hook is moved into the lambda's own capture before the lambda is assigned back
    // to the same member, so it isn't lost when the member is overwritten. It runs after
    // CanShowAppOpen is cleared, so a test that needs the app-open ad can still switch it on.
    setup.configure = [more = std::move(setup.configure)](game::AdmobManager& m) {
        m.CanShowAppOpen = false;
        if (more) {
            more(m);
        }
    };
    return setup;
}

// A world whose viewer is the test: every full-screen ad loaded, nothing shown yet.
class FsWorld : public game_test::AdmobWorld {
public:
    // The setup is wrapped before the base class receives it, because the base constructor is the
    // one that is given the configure hook.
    explicit FsWorld(game_test::AdmobSetup setup = {}) : AdmobWorld(fs_without_app_open(std::move(setup))) {
        // In manual mode the tests play the viewer themselves through network().reward(), paid()
        // and close(), which lets them check the manager's state between those moments.
        network().set_viewer(platform::ads::ViewerMode::manual);
        manager().FullScreenAd_Shown.emplace_back([this] { ++count.shown; });
        manager().FullScreenAd_Closed.emplace_back([this] { ++count.closed; });
        // With one slot per kind in test mode the last start-up load is requested at 3.5 s, so
        // five seconds leave time for its answer. Taking the status afterwards empties the log,
        // and each test then compares only the lines its own steps caused.
        run_seconds(5);  // both start-up loads of every slot have answered
        (void)take_status();
    }
    // Both counting callbacks are passed for every kind. Since fs_show drops them for
    // interstitials, count.reward and count.failed can only move for the two rewarded kinds.
    void show(FullScreenKind kind, int index = 0) {
        fs_show(manager(), kind, index, [this] { ++count.reward; }, [this] { ++count.failed; });
    }
    [[nodiscard]] int live(const char* format) { return ads()["live"][format].get<int>(); }
    [[nodiscard]] int abandoned(const char* format) { return ads()["abandoned"][format].get<int>(); }

    FsCounters count;
};

// The analytics calls the manager makes, caught where the game would hand them to the logger.
class FsAnalyticsCatch {
public:
    // The logger is a static member that outlives any one test, so the previous one is saved first
    // and put back by the destructor. Without that, a later call would reach a lambda whose
    // catcher is gone.
    FsAnalyticsCatch() : saved_(game::AdmobManager::AnalyticsLogger) {
        game::AdmobManager::AnalyticsLogger = [this](const std::string& e, const std::string& n, const std::string& v) {
            calls.push_back({e, n, v});
        };
    }
    // The installed lambda holds this object's address and the destructor restores the logger, so
    // a copy would collect nothing itself and would restore the logger a second time.
    FsAnalyticsCatch(const FsAnalyticsCatch&) = delete;
    FsAnalyticsCatch& operator=(const FsAnalyticsCatch&) = delete;
    ~FsAnalyticsCatch() { game::AdmobManager::AnalyticsLogger = saved_; }

    std::vector<std::vector<std::string>> calls;

private:
    decltype(game::AdmobManager::AnalyticsLogger) saved_;
};

}  // namespace

// One row per full-screen kind, holding what differs between them. The parameterised tests share
// their steps and take the expected texts and counts from here, so a behaviour that differs by
// kind belongs in a new field.
struct KindCase {
    const char* name;
    FullScreenKind kind;
    const char* format;  // the SDK's name for it in the event log
    // The public test unit that start-up gives this kind in test mode. The paid event's label ends
    // with it, and so does the rewarded interstitial's show event.
    const char* test_id;
    // Decides whether the viewer earns a reward in the test and whether one reward or failed call
    // is expected instead of none.
    bool rewarded;
    const char* opened;  // empty: no line
    const char* closed;
    const char* failed_to_open;  // followed by the error's full text
    const char* load_error;      // followed by the error's full text, or its message alone
    // True only for the rewarded interstitial, whose load error line carries error.message where
    // the other two carry error.full_text().
    bool load_error_message_only;
    // The line for a load that answers with neither an ad nor an error.
    const char* load_neither;
    const char* paid_label;  // followed by the slot's id
};

// The texts are compared exactly, including odd spellings such as "Formate", the double space in
// "ad  0" and the trailing space after the interstitial's closed line. Tidying one of them here or
// in the manager makes a test fail. The interstitial lines contain the slot number, so they fit
// slot 0 only.
inline const KindCase kind_cases[] = {
    {"Interstitial", FullScreenKind::interstitial, "interstitial", "ca-app-pub-3940256099942544/1033173712", false,
     "", "Interstitial ad 0 full screen content closed. ",
     "Interstitial ad 0 failed to open full screen content with error : ",
     "Interstitial ad 0 failed to load an ad with error : ", false,
     "Unexpected error: Interstitial ad  0 load event fired with null ad and null error.",
     ", Formate = Interstitial, Interstitial Ad Id = "},
    {"Rewarded", FullScreenKind::rewarded, "rewarded", "ca-app-pub-3940256099942544/5224354917", true,
     "Rewarded ad full screen content opened.", "Rewarded ad full screen content closed.",
     "Rewarded ad failed to open full screen content with error : ",
     "Rewarded ad failed to load an ad with error : ", false,
     "Unexpected error: Rewarded load event fired with null ad and null error.",
     ", Formate = Rewarded video, Rewarded Ad Id = "},
    {"RewardedInterstitial", FullScreenKind::rewarded_interstitial, "rewarded_interstitial",
     "ca-app-pub-3940256099942544/5354046379", true, "Rewarded interstitial ad full screen content opened.",
     "Rewarded interstitial ad full screen content closed.",
     "Rewarded interstitial ad failed to open full screen content with error : ",
     "RewardedInterstital ad failed to load with error: ", true, "RewardedInterstital ad failed to load.",
     ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = "},
};

// Each TEST_P below runs once for each row of kind_cases.
class AdmobFullScreenKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(AdmobFullScreenKind, ShowsRewardsClosesAndLoadsAFreshAdForTheSlot) {
    const KindCase& c = GetParam();
    FsWorld w;
    game::AdmobManager& m = w.manager();
    ASSERT_TRUE(m.IsReady(c.kind, 0));
    // Start-up has already requested loads for this format, so the tests compare against a count
    // taken here and not against a fixed number.
    const auto loads_before = w.loads(c.format).size();

    w.show(c.kind);
    EXPECT_TRUE(fs_flag(m, c.kind)) << "set at the show, before the SDK reports the opening";
    EXPECT_EQ(w.count.shown, 1);
    w.step();
    if (c.rewarded) {
        // The viewer calls return an optional that has to be empty for the test to go on. The step
        // after each call lets the manager handle the event before the next one, so the reward
        // arrives before the close.
        ASSERT_FALSE(w.network().reward().has_value());
        w.step();
    }
    ASSERT_FALSE(w.network().close().has_value());
    w.step();

    // The flag falls with the close and doesn't wait for the fresh load, which is still unanswered
    // at this point.
    EXPECT_FALSE(fs_flag(m, c.kind));
    EXPECT_EQ(w.count.closed, 1);
    EXPECT_EQ(w.count.reward, c.rewarded ? 1 : 0);
    EXPECT_EQ(w.count.failed, 0);
    std::vector<std::string> expected;
    if (*c.opened != '\0') {
        expected.emplace_back(c.opened);
    }
    expected.emplace_back(c.closed);
    EXPECT_EQ(w.take_status(), expected);
    EXPECT_EQ(fs_slots(m, c.kind)[0], nullptr) << "empty until the fresh load answers";
    EXPECT_EQ(w.loads(c.format).size(), loads_before + 1);
    EXPECT_EQ(w.live(c.format), 0) << "the shown ad is destroyed";

    // Gives the load requested at the close time to answer. One live ad and no abandoned one then
    // show that the old ad was released and the new one is held by the slot.
    w.run_seconds(1.1);
    EXPECT_TRUE(m.IsReady(c.kind, 0));
    EXPECT_EQ(w.live(c.format), 1);
    EXPECT_EQ(w.abandoned(c.format), 0);
}

TEST_P(AdmobFullScreenKind, AnAdThatFailsToOpenClosesTheScreenAndLoadsAgainWithoutAFailureCall) {
    const KindCase& c = GetParam();
    FsWorld w;
    game::AdmobManager& m = w.manager();
    const auto loads_before = w.loads(c.format).size();
    // Set after the world is built, so the slot holds a properly loaded ad and only the opening
    // fails.
    w.network().set_show_failure(platform::ads::ShowErrorCode::internal_error);

    w.show(c.kind);
    w.step();

    EXPECT_FALSE(fs_flag(m, c.kind));
    // The shown hook fires for the show request even though the ad never opens, and the closed
    // hook follows it. Listeners that pause on one and resume on the other therefore stay
    // balanced.
    EXPECT_EQ(w.count.shown, 1);
    EXPECT_EQ(w.count.closed, 1);
    // The failed callback stays silent even for the rewarded kinds. It is called when a show finds
    // no usable ad, as in the not-ready test, and not when an ad fails to open.
    EXPECT_EQ(w.count.failed, 0);
    EXPECT_EQ(w.count.reward, 0);
    const auto failures = w.events("ads_failed_to_open");
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(w.take_status(), std::vector<std::string>{c.failed_to_open + fs_logged_error(failures[0]).full_text()});
    EXPECT_EQ(w.loads(c.format).size(), loads_before + 1);
    w.run_seconds(1.1);
    EXPECT_EQ(w.live(c.format), 1);
    EXPECT_EQ(w.abandoned(c.format), 0);
}

TEST_P(AdmobFullScreenKind, AFailedLoadSaysWhyLeavesTheSlotEmptyAndIsNotRetried) {
    const KindCase& c = GetParam();
    struct Outcome {
        platform::ads::LoadOutcome outcome;
        bool is_error;
    };
    // The two ways a load can bring no ad: with an error, and with neither ad nor error. Each gets
    // a new world, because the first run leaves the slot empty and lines in the log.
    for (const Outcome& o : {Outcome{platform::ads::LoadOutcome::failing(platform::ads::LoadErrorCode::network_error),
                                     true},
                             Outcome{platform::ads::LoadOutcome::nothing(), false}}) {
        SCOPED_TRACE(platform::ads::to_string(o.outcome));
        FsWorld w;
        game::AdmobManager& m = w.manager();
        // The outcome is changed only after start-up has filled the slot, so the load below
        // replaces a real ad and the final live count can prove that ad was destroyed. The table's
        // format name must parse, since the optional is dereferenced unchecked.
        w.network().set_outcome(*platform::ads::parse_ad_format(c.format), o.outcome);
        fs_load(m, c.kind, 0);
        EXPECT_EQ(fs_slots(m, c.kind)[0], nullptr) << "a load request empties the slot";
        w.run_seconds(1.1);

        std::string expected = c.load_neither;
        if (o.is_error) {
            const auto failed = w.events("ads_load_failed");
            // Exactly one failure belongs to this test, since the start-up loads succeeded. The
            // SDK logs this event only in the error case, so the other case relies on load_neither
            // alone.
            ASSERT_EQ(failed.size(), 1U);
            const platform::ads::AdError error = fs_logged_error(failed[0]);
            expected = c.load_error + (c.load_error_message_only ? error.message : error.full_text());
        }
        EXPECT_EQ(w.take_status(), std::vector<std::string>{expected});
        const auto loads = w.loads(c.format).size();
        w.run_seconds(3);
        EXPECT_EQ(w.loads(c.format).size(), loads) << "no retry";
        EXPECT_EQ(fs_slots(m, c.kind)[0], nullptr);
        EXPECT_EQ(w.live(c.format), 0) << "the replaced ad was destroyed";
    }
}

TEST_P(AdmobFullScreenKind, AShowWhileAnyFullScreenAdShowsIsRefusedWithoutACallback) {
    const KindCase& c = GetParam();
    // A pointer to member lets one loop raise each of the four flags by hand, with no ad really on
    // screen. A new world per flag makes sure that a single flag is enough to refuse the show,
    // including the flag of the kind being shown.
    for (bool game::AdmobManager::*flag :
         {&game::AdmobManager::isShowingAppopen, &game::AdmobManager::isShowingInterstitial,
          &game::AdmobManager::isShowingRewarded, &game::AdmobManager::isShowingRewardedInterstitial}) {
        FsWorld w;
        game::AdmobManager& m = w.manager();
        m.*flag = true;
        // Kept to check that the refusal leaves the very same ad in the slot, neither destroyed
        // nor replaced.
        const auto ad = fs_slots(m, c.kind)[0];
        const auto loads = w.loads(c.format).size();
        w.show(c.kind);
        w.step();
        EXPECT_EQ(w.take_status(), std::vector<std::string>{"AnyFullScreenAdShowing == true"});
        EXPECT_EQ(w.count.shown, 0);
        EXPECT_EQ(w.count.failed + w.count.reward, 0);
        EXPECT_EQ(w.loads(c.format).size(), loads);
        EXPECT_EQ(fs_slots(m, c.kind)[0], ad);
        // The refused show must not lower a flag it didn't raise, or the next show could open over
        // the ad still on screen.
        EXPECT_TRUE(m.AnyFullScreenAdShowing());
    }
}

TEST_P(AdmobFullScreenKind, ANotReadySlotRequestsALoadAndARewardedKindCallsFailedOnce) {
    const KindCase& c = GetParam();
    FsWorld w;
    game::AdmobManager& m = w.manager();
    // Destroying empties the slot. The load count is taken after this, so the extra load below can
    // only come from the show.
    fs_destroy(m, c.kind, 0);
    ASSERT_EQ(fs_slots(m, c.kind)[0], nullptr);
    const auto loads = w.loads(c.format).size();
    w.show(c.kind);
    // No step is taken first, so the failed callback has to run inside the show call itself.
    EXPECT_EQ(w.count.failed, c.rewarded ? 1 : 0);
    EXPECT_EQ(w.count.reward, 0);
    EXPECT_EQ(w.count.shown, 0);
    EXPECT_EQ(w.loads(c.format).size(), loads + 1);
    const std::vector<std::string> interstitial_line{"Interstitial ad 0 is not ready yet."};
    // Only the interstitial writes a line here. The rewarded kinds report the same condition
    // through the callback and leave the log empty.
    EXPECT_EQ(w.take_status(), c.kind == FullScreenKind::interstitial ? interstitial_line : std::vector<std::string>{});
}

TEST_P(AdmobFullScreenKind, APaidEventSendsTheAmountsLow32BitsWithTheKindsLabel) {
    const KindCase& c = GetParam();
    struct Paid {
        std::int64_t micros;
        const char* sent;
    };
    // The amount is cut to a signed 32-bit number before it is sent. For example, 5000000007 -
    // 4294967296 = 705032711, and 0x180000000 leaves 0x80000000, which reads as -2147483648. Small
    // values such as 1000 and -5 pass unchanged.
    const Paid paid[] = {
        {1000, "1000"},
        {5'000'000'007, "705032711"},          // beyond 32 bits: the low ones
        {0x1'8000'0000, "-2147483648"},        // the low 32 bits read as a signed number
        {-5, "-5"},
    };
    FsWorld w;
    FsAnalyticsCatch analytics;  // after the registry, which sets the game's own
    w.show(c.kind);
    w.step();
    // Several payments may arrive for one ad on screen. All four are delivered by the single step
    // below and must be logged in the order they were made.
    for (const Paid& p : paid) {
        ASSERT_FALSE(w.network().paid(p.micros, "EUR").has_value());
    }
    w.step();
    // A missing amount writes one status line and sends nothing to analytics, so the label
    // "unused" must not appear among the calls.
    w.manager().LogPaidEvent(std::nullopt, "unused");

    std::vector<std::vector<std::string>> expected;
    // Only the rewarded interstitial reports its show to analytics, and it does so ahead of the
    // paid events.
    if (c.kind == FullScreenKind::rewarded_interstitial) {
        expected.push_back({"Ad Action = Show", ", Ad Type = RewardedInterstitial",
                            std::string(", RewardedInterstitial Ad Id = ") + c.test_id});
    }
    for (const Paid& p : paid) {
        expected.push_back({"adValue.CurrencyCode = EUR", std::string(", adValue.Value = ") + p.sent,
                            std::string(c.paid_label) + c.test_id});
    }
    EXPECT_EQ(analytics.calls, expected);
    const auto lines = w.take_status();
    // Counted rather than compared as a whole list, since the rewarded kinds also write their
    // opened line during this test.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AdValue is null in OnAdPaid callback."), 1);
}

TEST_P(AdmobFullScreenKind, AnAdReplacedOnScreenIsDestroyedOnlyWhenItCloses) {
    const KindCase& c = GetParam();
    FsWorld w;
    game::AdmobManager& m = w.manager();
    // This handle lets the test ask the ad itself whether it was destroyed after the slot has let
    // go of it.
    const auto shown = fs_slots(m, c.kind)[0];
    w.show(c.kind);
    w.step();
    fs_load(m, c.kind, 0);  // the facade asks for a fresh ad while this one is on screen
    // The load above has already emptied the slot, so this destroy must not reach the ad on screen
    // by another way.
    fs_destroy(m, c.kind, 0);
    EXPECT_FALSE(shown->destroyed());
    // The replacement has had time to load by now, and even its arrival must leave the ad on
    // screen alone.
    w.run_seconds(1.1);
    EXPECT_FALSE(shown->destroyed());
    ASSERT_FALSE(w.network().close().has_value());
    w.step();
    EXPECT_TRUE(shown->destroyed());
    // Lets any load requested at the close answer too. However many loads overlapped, one live ad
    // may remain for the slot.
    w.run_seconds(1.1);
    EXPECT_EQ(w.live(c.format), 1);
    EXPECT_EQ(w.abandoned(c.format), 0);
}

// GoogleTest needs unique parameter names made of letters, digits and underscores, so each row's
// name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Kinds, AdmobFullScreenKind, ::testing::ValuesIn(kind_cases),
                         [](const ::testing::TestParamInfo<KindCase>& kind) { return std::string(kind.param.name); });

// The default setup has one slot per kind, so 1 is just past the end and -1 just before the start.
TEST(AdmobFullScreen, AnIndexOutsideTheSlotsFollowsEachKindsOwnRule) {
    struct Case {
        const char* what;
        std::function<void(game::AdmobManager&, game::AdmobManager::Callback)> call;
        std::vector<std::string> lines;
        int failed;
    };
    // The kinds differ on purpose in this table. A bad index gives both interstitial calls a line,
    // makes the rewarded show call failed without a line, and makes the rewarded interstitial show
    // do both. Destroying outside the slots is silent for all three.
    const std::vector<Case> cases = {
        {"interstitial load", [](auto& m, auto) { m.RequestAndLoadInterstitialAd(1); },
         {"_interstitialAd 1 is Out of bound"}, 0},
        {"rewarded load", [](auto& m, auto) { m.RequestAndLoadRewardedAd(-1); }, {"Rewarded Ad -1 is Out of bound"}, 0},
        {"rewarded interstitial load", [](auto& m, auto) { m.RequestAndLoadRewarded_InterstitalAd(1); }, {}, 0},
        {"interstitial show", [](auto& m, auto) { m.ShowInterstitialAd(1); }, {"Interstitial Ad 1 is Out of bound"}, 0},
        {"rewarded show", [](auto& m, auto failed) { m.ShowRewardedAd(1, {}, failed); }, {}, 1},
        {"rewarded interstitial show", [](auto& m, auto failed) { m.ShowRewardedInterstitalAd(-1, {}, failed); },
         {"Rewarded_Interstitalad is not ready yet, failed."}, 1},
        {"interstitial destroy", [](auto& m, auto) { m.DestroyInterstitialAd(1); }, {}, 0},
        {"rewarded destroy", [](auto& m, auto) { m.DestroyRewardedlAd(-1); }, {}, 0},
        {"rewarded interstitial destroy", [](auto& m, auto) { m.DestroyRewarded_InterstitalAd(1); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FsWorld w;
        // These counts cover all formats, so a bad index that wrongly touched another kind's slot
        // would be noticed as well.
        const auto loads = w.events("ads_load").size();
        const auto destroys = w.events("ads_destroy").size();
        int failed = 0;
        c.call(w.manager(), [&failed] { ++failed; });
        w.step();
        EXPECT_EQ(w.take_status(), c.lines);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(w.events("ads_load").size(), loads) << "no load is requested";
        EXPECT_EQ(w.events("ads_destroy").size(), destroys);
    }
}

TEST_P(AdmobFullScreenKind, WhenTheManagerGoesWithAnAdOnScreenEveryAdIsDestroyedOnce) {
    const KindCase& c = GetParam();
    FsWorld w;
    w.show(c.kind);
    w.step();
    w.world.destroy(w.manager());
    w.step();
    // Counts destroy events by the ad's serial number over the world's whole life, so ads replaced
    // during start-up are checked along with the one on screen.
    std::map<std::uint64_t, int> destroys;
    for (const auto& e : w.events("ads_destroy")) {
        ++destroys[e["serial"].get<std::uint64_t>()];
    }
    for (const auto& [serial, times] : destroys) {
        EXPECT_EQ(times, 1) << "ad " << serial;
    }
    EXPECT_EQ(w.live(c.format), 0);
}

TEST(AdmobFullScreen, AShowInTheEmptyTimeAfterACloseStartsASecondLoadAndOneAdStays) {
    FsWorld w;
    game::AdmobManager& m = w.manager();
    // The viewer closes this ad without earning its reward, so count.reward must stay at zero to
    // the end.
    w.show(FullScreenKind::rewarded);
    w.step();
    ASSERT_FALSE(w.network().close().has_value());
    w.step();
    const auto loads = w.loads("rewarded").size();
    ASSERT_EQ(m._rewardedAd[0], nullptr);

    // The slot is empty although a load is already under way, so this show takes the not-ready
    // path: one failed call and another load.
    w.show(FullScreenKind::rewarded);
    EXPECT_EQ(w.count.failed, 1);
    EXPECT_EQ(w.count.reward, 0);
    EXPECT_EQ(w.loads("rewarded").size(), loads + 1) << "a second load for the slot, nothing destroyed";
    w.run_seconds(1.1);
    EXPECT_TRUE(m.IsReady(FullScreenKind::rewarded, 0));
    EXPECT_EQ(w.live("rewarded"), 1) << "the earlier answer's ad was destroyed by the later one";
    EXPECT_EQ(w.abandoned("rewarded"), 0);
    EXPECT_EQ(w.count.reward, 0);
}

TEST(AdmobFullScreen, EmptyUnitListsStopEachKindWithItsOwnLine) {
    game_test::AdmobSetup setup;
    setup.interstitials = 0;
    setup.rewarded = 0;
    setup.rewarded_interstitials = 0;
    FsWorld w(setup);
    game::AdmobManager& m = w.manager();
    int failed = 0;
    const auto count_failed = [&failed] { ++failed; };
    // An interstitial load with no units returns without a line, unlike its show and destroy and
    // unlike the two rewarded loads.
    m.RequestAndLoadInterstitialAd(0);
    EXPECT_EQ(w.take_status(), std::vector<std::string>{});
    m.RequestAndLoadRewardedAd(0);
    m.RequestAndLoadRewarded_InterstitalAd(0);
    m.ShowInterstitialAd(0);
    m.ShowRewardedAd(0, count_failed, count_failed);
    m.ShowRewardedInterstitalAd(0, count_failed, count_failed);
    m.DestroyInterstitialAd(0);
    // The lines follow the order of the six calls after the first check: two loads, three shows,
    // one destroy.
    const std::vector<std::string> expected{"_RewardedAdUnit is Null",     "_RewardedInterstitalAdUnit is Null",
                                            "_InterstitialAdUnit is Null", "_RewardedAdUnit is Null",
                                            "_RewardedInterstitalAdUnit is Null", "_InterstitialAdUnit is Null"};
    EXPECT_EQ(w.take_status(), expected);
    // The same counter is passed as reward and failed callback, so zero means neither ran. This
    // differs from an index outside existing slots, where the rewarded shows do call failed.
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(w.events("ads_load").empty());
}

TEST(AdmobFullScreen, LowMemoryStopsEveryLoadShowAndDestroyWithoutACallback) {
    FsWorld w;
    game::AdmobManager& m = w.manager();
    // Raised only after start-up, so the slots are full and it is the flag, not a missing ad, that
    // stops the calls.
    m.lowRam = true;
    const auto loads = w.events("ads_load").size();
    int calls = 0;
    const auto count = [&calls] { ++calls; };
    m.RequestAndLoadRewardedAd(0);
    m.ShowRewardedAd(0, count, count);
    m.ShowInterstitialAd(0);
    m.DestroyRewarded_InterstitalAd(0);
    // One identical line for each of the four calls. The wording mentions a banner even for loads
    // and shows, and is compared as it stands.
    EXPECT_EQ(w.take_status(), std::vector<std::string>(4, "LowRAM so returning without destroy banner"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(w.events("ads_load").size(), loads);
    // The destroy request was stopped too, so the ad is still in its slot and ready.
    EXPECT_TRUE(m.IsReady(FullScreenKind::rewarded_interstitial, 0));
}

}  // namespace admob_full_screen_test
