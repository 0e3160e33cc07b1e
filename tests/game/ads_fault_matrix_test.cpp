// The ads kit under the faults of the simulated network and viewer, each row a hundred
// rewarded skips made as a cut-scene's skip-by-ad button makes them: every earned reward is paid
// once and only once, nothing is left on screen or behind, and the banners come back every time.
//
// What the app's background means here: an ad on screen when the app goes away still closes (the
// viewer keeps watching) and pays its reward, and the return shows no app-open ad over it; a show
// made while the app is in the background fails to open, pays nothing, and the return then shows
// the stored app-open ad as any return does.
//
// Beyond the rows, ten thousand seeded random sequences mix the same faults with every kind of
// full-screen ad, returns with an app-open ad due and scene loads, and check after every frame
// what no frame may break (a reward paid without being earned, or twice; two ads on screen) and
// after every close what the screen must come back to.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <numeric>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/network.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/ads_controller.h"
#include "admob_world.h"

namespace ads_fault_matrix_test {

// What happens around a request, besides the network's and the viewer's configuration.
enum class FaultAround {
    nothing,
    background_during_ad,        // the app goes away while the ad is on screen, and comes back
    background_through_close,    // the same, and the ad closes while the app is away
    request_in_background,       // the skip is asked for while the app is away
    return_during_interstitial,  // first an interstitial, and a return with an app-open ad due meanwhile
};

enum class FaultPays { always, never, either };

struct FaultRow {
    const char* name;
    void (*set)(platform::ads::Network&);
    FaultAround around;
    FaultPays pays;      // what every request must end in
    int app_open_shows;  // app-open ads each request shows on a return
};

// A failing row is named by its name, not by its bytes.
inline void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

namespace {

using platform::ads::AdFormat;
using platform::ads::LoadErrorCode;
using platform::ads::LoadOutcome;
using platform::ads::Network;
using platform::ads::RewardTiming;
using platform::ads::ShowErrorCode;

constexpr int fault_requests = 100;
// Shorter than the defaults so that a hundred requests per row stay quick; the order of events
// is the same.
constexpr double fault_watch_seconds = 1.0;
constexpr double fault_load_latency = 0.5;
// A request that has not settled by then never will.
constexpr int fault_settle_frame_limit = 60 * 30;
constexpr int fault_banner_slots[] = {0, 1};

void fault_fill_everything(Network& /*network*/) {}

template <LoadErrorCode code>
void fault_rewarded_kinds_fail(Network& network) {
    network.set_outcome(AdFormat::rewarded, LoadOutcome::failing(code));
    network.set_outcome(AdFormat::rewarded_interstitial, LoadOutcome::failing(code));
}

template <ShowErrorCode code>
void fault_every_show_fails(Network& network) {
    network.set_show_failure(code);
}

template <RewardTiming timing>
void fault_reward_timing(Network& network) {
    network.set_reward_timing(timing);
}

const FaultRow fault_rows[] = {
    {"RewardBeforeClose", fault_reward_timing<RewardTiming::before_close>, FaultAround::nothing, FaultPays::always, 0},
    {"RewardAfterClose", fault_reward_timing<RewardTiming::after_close>, FaultAround::nothing, FaultPays::always, 0},
    {"RewardNever", fault_reward_timing<RewardTiming::never>, FaultAround::nothing, FaultPays::never, 0},
    {"NoFill", fault_rewarded_kinds_fail<LoadErrorCode::no_fill>, FaultAround::nothing, FaultPays::never, 0},
    {"LoadInternalError", fault_rewarded_kinds_fail<LoadErrorCode::internal_error>, FaultAround::nothing,
     FaultPays::never, 0},
    {"LoadInvalidRequest", fault_rewarded_kinds_fail<LoadErrorCode::invalid_request>, FaultAround::nothing,
     FaultPays::never, 0},
    {"LoadNetworkError", fault_rewarded_kinds_fail<LoadErrorCode::network_error>, FaultAround::nothing,
     FaultPays::never, 0},
    {"LoadAnswersNothing",
     [](Network& n) {
         n.set_outcome(AdFormat::rewarded, LoadOutcome::nothing());
         n.set_outcome(AdFormat::rewarded_interstitial, LoadOutcome::nothing());
     },
     FaultAround::nothing, FaultPays::never, 0},
    {"OnlyTheFallbackFills", [](Network& n) { n.set_outcome(AdFormat::rewarded, LoadOutcome::no_fill()); },
     FaultAround::nothing, FaultPays::always, 0},
    {"HalfTheLoadsFill",
     [](Network& n) {
         n.set_outcome(AdFormat::rewarded, LoadOutcome::fill(0.5));
         n.set_outcome(AdFormat::rewarded_interstitial, LoadOutcome::fill(0.5));
     },
     FaultAround::nothing, FaultPays::either, 0},
    {"ShowFailsInternalError", fault_every_show_fails<ShowErrorCode::internal_error>, FaultAround::nothing,
     FaultPays::never, 0},
    {"ShowFailsAlreadyUsed", fault_every_show_fails<ShowErrorCode::already_used>, FaultAround::nothing,
     FaultPays::never, 0},
    {"ShowFailsNotReady", fault_every_show_fails<ShowErrorCode::not_ready>, FaultAround::nothing, FaultPays::never, 0},
    {"ShowFailsNotInForeground", fault_every_show_fails<ShowErrorCode::app_not_foreground>, FaultAround::nothing,
     FaultPays::never, 0},
    {"BackgroundDuringTheAd", fault_fill_everything, FaultAround::background_during_ad, FaultPays::always, 0},
    {"BackgroundUntilTheAdHasClosed", fault_fill_everything, FaultAround::background_through_close,
     FaultPays::always, 1},
    {"RequestWhileInTheBackground", fault_fill_everything, FaultAround::request_in_background, FaultPays::never, 1},
    {"AppOpenDueOnAReturnDuringAnInterstitial", fault_fill_everything, FaultAround::return_during_interstitial,
     FaultPays::always, 0},
};

game_test::AdmobSetup fault_setup(const FaultRow& row, std::uint64_t seed) {
    game_test::AdmobSetup setup;
    setup.seed = seed;
    setup.configure = [](game::AdmobManager& m) {
        m.HideBannerWhenShowingFullScreenAd = true;
        m.CanShowAppOpenAtStartup = false;  // app-open ads are stored, and shown only on a return
    };
    setup.sdk_setup = [set = row.set](platform::ads::MobileAds& sdk) {
        sdk.network().set_watch_seconds(fault_watch_seconds);
        for (const AdFormat format : {AdFormat::banner, AdFormat::interstitial, AdFormat::rewarded,
                                      AdFormat::rewarded_interstitial, AdFormat::app_open}) {
            sdk.network().set_load_latency(format, fault_load_latency);
        }
        set(sdk.network());
    };
    return setup;
}

// Start-up has run and its loads have answered, and banner slots 0 and 1 are on screen.
class FaultWorld : public game_test::AdmobWorld {
public:
    explicit FaultWorld(const FaultRow& row, std::uint64_t seed = 1) : AdmobWorld(fault_setup(row, seed)) {
        run_seconds(5);
        for (const int slot : fault_banner_slots) {
            facade().ShowBannerAd_Admob(slot);
        }
        run_seconds(fault_load_latency + 0.1);
    }

    // The recorded events of `kind` (and of ad format `format`, and with error `code`, when given)
    // from `first` on.
    [[nodiscard]] int events_since(std::size_t first, std::string_view kind, std::string_view format = {},
                                   std::optional<int> code = std::nullopt) const {
        int count = 0;
        const auto& all = log.recorded();
        for (std::size_t i = first; i < all.size(); ++i) {
            const engine::Json& e = all[i];
            if (e["ev"] == kind && (format.empty() || e["kind"] == format) && (!code || e["code"] == *code)) {
                ++count;
            }
        }
        return count;
    }
    [[nodiscard]] int showing_flags() const {
        const game::AdmobManager& m = manager();
        return static_cast<int>(m.isShowingInterstitial) + static_cast<int>(m.isShowingRewarded) +
               static_cast<int>(m.isShowingRewardedInterstitial) + static_cast<int>(m.isShowingAppopen);
    }
    [[nodiscard]] bool backdrop_on() const { return facade().BlackBackgroundImage.get()->active_self(); }

    void set_background(bool background) {
        world.set_background(background);
        step();  // the SDK tells its listeners through the main-thread queue
    }
    // Steps until nothing full-screen is up or on the SDK's screen, then until a load asked for at
    // the close has answered; false when the screen never clears.
    bool settle() {
        for (int frame = 0; frame < fault_settle_frame_limit; ++frame) {
            if (showing_flags() == 0 && sdk().snapshot()["screen"].empty()) {
                run_seconds(fault_load_latency + 0.1);
                return true;
            }
            step();
        }
        return false;
    }
};

// An interstitial on screen, and the app away and back with the stored app-open ad due: the
// return shows nothing over the interstitial. Empty when so, else what went wrong.
std::string fault_return_during_interstitial(FaultWorld& w) {
    game::AdmobManager& m = w.manager();
    const std::size_t first = w.log.recorded().size();
    w.facade().ShowInterstitialAd_Admob();
    w.step();  // it opens
    if (!m.isShowingInterstitial) {
        return "the interstitial did not show";
    }
    w.set_background(true);
    if (!m.firstrun || m._appOpenAd == nullptr || !m._appOpenAd->can_show() ||
        w.world.local_now() >= m._expireTime) {
        return "no app-open ad is stored and due for the return";
    }
    w.set_background(false);
    std::string problems;
    if (w.events_since(first, "ads_show", "app_open") != 0 || m.isShowingAppopen) {
        problems += "an app-open ad showed over the interstitial; ";
    }
    if (w.showing_flags() != 1) {
        problems += fmt::format("{} full-screen flags set; ", w.showing_flags());
    }
    if (!w.settle()) {
        problems += "the interstitial never closed; ";
    }
    return problems;
}

// One skip by ad, from the button to the screen's return; `paid` counts its reward calls.
std::string fault_request(FaultWorld& w, const FaultRow& row, int& paid) {
    std::string problems;
    if (row.around == FaultAround::return_during_interstitial) {
        problems += fault_return_during_interstitial(w);
    }
    if (row.around == FaultAround::request_in_background) {
        w.set_background(true);
    }
    const std::size_t shown_from = w.log.recorded().size();
    w.facade().ShowRewardedAd_Admob([&paid] { ++paid; });
    if (row.around == FaultAround::background_during_ad) {
        w.step();  // it opens
        w.set_background(true);
        w.run_seconds(fault_watch_seconds / 2);
        w.set_background(false);
        if (!w.manager().isShowingRewarded || w.showing_flags() != 1) {
            problems += "the rewarded ad is not alone on screen after the return; ";
        }
    }
    if (row.around == FaultAround::background_through_close) {
        w.step();  // it opens
        w.set_background(true);
        w.run_seconds(fault_watch_seconds * 2);
        if (w.events_since(shown_from, "ads_closed", "rewarded") != 1 || w.showing_flags() != 0) {
            problems += "the rewarded ad did not close while the app was away; ";
        }
        w.set_background(false);
    }
    if (row.around == FaultAround::request_in_background) {
        w.step(2);  // the refusal reaches the game
        const int not_in_foreground = static_cast<int>(ShowErrorCode::app_not_foreground);
        if (w.events_since(shown_from, "ads_failed_to_open", "rewarded", not_in_foreground) != 1) {
            problems += "the show in the background did not fail as not in the foreground; ";
        }
        w.set_background(false);
    }
    if (!w.settle()) {
        problems += "the screen never cleared; ";
    }
    return problems;
}

// What must hold once a request has settled. Empty when all does.
std::string fault_screen_problems(FaultWorld& w) {
    std::string problems;
    const game::AdmobManager& m = w.manager();
    if (w.showing_flags() != 0) {
        problems += "a showing flag is left set; ";
    }
    if (w.backdrop_on()) {
        problems += "the backdrop is on; ";
    }
    for (const int slot : fault_banner_slots) {
        const auto index = static_cast<std::size_t>(slot);
        const auto& view = m._bannerViews[index];
        if (!m._bannerShowing[index] || view == nullptr || !view->loaded() || !view->visible()) {
            problems += fmt::format("banner {} is not back; ", slot);
        }
    }
    return problems;
}

// The ad objects a world's game holds once its requests are over: no more than a slot each, and
// none let go of undestroyed. Empty when so, else what was left behind.
std::string fault_ads_left_behind(FaultWorld& w) {
    const engine::Json ads = w.ads();
    const game::AdmobManager& m = w.manager();
    const struct {
        const char* format;
        std::size_t slots;
    } held[] = {{"banner", m._BannerAdUnit.size()},
                {"interstitial", m._InterstitialAdUnit.size()},
                {"rewarded", m._RewardedAdUnit.size()},
                {"rewarded_interstitial", m._RewardedInterstitalAdUnit.size()},
                {"app_open", 1}};
    std::string problems;
    for (const auto& h : held) {
        if (ads["live"][h.format].get<std::size_t>() > h.slots || ads["abandoned"][h.format].get<int>() != 0) {
            problems += fmt::format("{}: {} live for {} slot(s), {} abandoned; ", h.format,
                                    ads["live"][h.format].dump(), h.slots, ads["abandoned"][h.format].dump());
        }
    }
    if (!ads["screen"].empty()) {
        problems += "an ad is still on screen; ";
    }
    return problems;
}

}  // namespace

class AdsFaultMatrix : public ::testing::TestWithParam<FaultRow> {};

TEST_P(AdsFaultMatrix, EveryEarnedRewardIsPaidOnceAndTheScreenComesBackAfterEveryRequest) {
    const FaultRow& row = GetParam();
    std::vector<int> paid(fault_requests, 0);  // outlives the world, which holds the callbacks
    FaultWorld w(row);
    ASSERT_EQ(fault_screen_problems(w), "") << "before the first request";
    int earned_total = 0;
    for (int i = 0; i < fault_requests; ++i) {
        SCOPED_TRACE(::testing::Message() << "request " << i);
        const std::size_t first = w.log.recorded().size();
        int& paid_now = paid[static_cast<std::size_t>(i)];
        ASSERT_EQ(fault_request(w, row, paid_now), "");
        const int earned = w.events_since(first, "ads_reward");
        earned_total += earned;
        ASSERT_LE(earned, 1) << "one show, one reward";
        ASSERT_EQ(paid_now, earned) << "the skip runs exactly when the viewer earned the reward";
        if (row.pays != FaultPays::either) {
            ASSERT_EQ(earned, row.pays == FaultPays::always ? 1 : 0);
        }
        ASSERT_EQ(std::accumulate(paid.begin(), paid.end(), 0), earned_total)
            << "no late reward reached an earlier request";
        const int app_open_shows = w.events_since(first, "ads_show", "app_open");
        ASSERT_EQ(app_open_shows, row.app_open_shows)
            << "an app-open ad shows on a return only when nothing else is on screen";
        ASSERT_EQ(fault_screen_problems(w), "");
    }
    if (row.pays == FaultPays::either) {
        EXPECT_GT(earned_total, 0);
        EXPECT_LT(earned_total, fault_requests);
    }

    EXPECT_EQ(fault_ads_left_behind(w), "");
    EXPECT_EQ(w.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, AdsFaultMatrix, ::testing::ValuesIn(fault_rows),
                         [](const ::testing::TestParamInfo<FaultRow>& row) { return std::string(row.param.name); });

// ---- seeded random sequences ---------------------------------------------------------------------
// A sequence is a network and a viewer picked at random and a few events of the player, the app
// and the scenes, each followed by a random stretch of frames; then the screen settles and what
// must hold after every close is checked. A world plays a chain of sequences after its start-up,
// so the many sequences cost mostly their own frames.

namespace {

constexpr int fault_chain_length = 100;  // sequences a world plays in turn

const LoadOutcome fault_random_outcomes[] = {
    LoadOutcome::fill(),
    LoadOutcome::fill(),
    LoadOutcome::fill(0.5),
    LoadOutcome::no_fill(),
    LoadOutcome::failing(LoadErrorCode::internal_error),
    LoadOutcome::failing(LoadErrorCode::invalid_request),
    LoadOutcome::failing(LoadErrorCode::network_error),
    LoadOutcome::nothing(),
};
constexpr AdFormat fault_full_screen_formats[] = {AdFormat::interstitial, AdFormat::rewarded,
                                                  AdFormat::rewarded_interstitial, AdFormat::app_open};
constexpr RewardTiming fault_timings[] = {RewardTiming::before_close, RewardTiming::after_close,
                                          RewardTiming::never};

const FaultRow fault_random_start{"RandomStart", fault_fill_everything, FaultAround::nothing, FaultPays::either, 0};

enum class FaultEvent {
    rewarded,
    rewarded_interstitial,
    interstitial,
    away_and_back,  // the app goes to the background and comes back (an app-open ad may be due)
    hours_pass,     // the player comes back hours later: the stored app-open ad expires
    scene_load,
    scene_load_async,
    wait,
    count
};

// What the chain has seen so far, frame by frame: the ads on the SDK's screen, the rewards the
// viewer earned and the ones the game paid, and a close whose screen is still to be checked.
struct FaultTally {
    std::size_t seen = 0;
    int on_screen = 0;
    int earned = 0;
    std::deque<int> paid;  // per request that has a reward; a deque, so each counter stays put
    // Summed as they are paid, so that a frame's checks do not walk every request of the chain.
    int paid_sum = 0;
    bool paid_twice = false;
    bool close_to_check = false;
    std::string problems;

    [[nodiscard]] int paid_total() const { return paid_sum; }
    // The reward callback of one more request that has a reward.
    [[nodiscard]] auto payer() {
        return [this, &count = paid.emplace_back(0)] {
            ++paid_sum;
            paid_twice |= ++count > 1;
        };
    }
};

class FaultChain {
public:
    FaultChain(FaultWorld& w, FaultTally& tally) : w_(w), t_(tally) {}

    // One frame, and every invariant a frame can break.
    void step() {
        w_.step();
        const auto& all = w_.log.recorded();
        for (; t_.seen < all.size(); ++t_.seen) {
            // Read as the string it is: a comparison with the JSON value would make a JSON value of
            // each name it is compared with.
            const std::string& ev = all[t_.seen]["ev"].get_ref<const std::string&>();
            if (ev == "ads_opened") {
                if (++t_.on_screen > 1) {
                    problem("two full-screen ads on screen");
                }
            } else if (ev == "ads_closed") {
                --t_.on_screen;
                t_.close_to_check = true;
            } else if (ev == "ads_failed_to_open") {
                t_.close_to_check = true;
            } else if (ev == "ads_reward") {
                ++t_.earned;
            }
        }
        if (t_.paid_total() > t_.earned) {
            problem("a reward paid that the viewer never earned");
        }
        if (t_.paid_twice) {
            problem("a reward paid twice");
        }
        if (w_.showing_flags() > 1) {
            problem(fmt::format("{} full-screen flags set", w_.showing_flags()));
        }
        if (t_.close_to_check && t_.on_screen == 0 && w_.showing_flags() == 0) {
            t_.close_to_check = false;
            if (const std::string screen = fault_screen_problems(w_); !screen.empty()) {
                problem("after a close: " + screen);
            }
        }
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            step();
        }
    }

    void play(std::uint64_t seed) {
        std::mt19937_64 random(seed);
        const auto pick = [&random](std::size_t n) {
            return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
        };
        const auto frames = [&random](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
        Network& network = w_.network();
        for (const AdFormat format : fault_full_screen_formats) {
            network.set_outcome(format, fault_random_outcomes[pick(std::size(fault_random_outcomes))]);
        }
        network.set_reward_timing(fault_timings[pick(std::size(fault_timings))]);
        const std::size_t show_failure = pick(8);
        network.set_show_failure(show_failure < 4 ? std::optional(static_cast<ShowErrorCode>(show_failure))
                                                  : std::nullopt);
        const int events = 3 + frames(5);
        for (int i = 0; i < events; ++i) {
            const auto event = static_cast<FaultEvent>(pick(static_cast<std::size_t>(FaultEvent::count)));
            act(event, frames);
            run(frames(40));
        }
        settle();
    }

    // Back in the foreground, the screen clear and the loads asked for at the close answered (an
    // app-open ad due on the return, or a show that waited for its load, may come up meanwhile).
    void settle() {
        if (w_.world.in_background()) {
            w_.world.set_background(false);
        }
        const auto clear = [this] {
            return w_.showing_flags() == 0 && t_.on_screen == 0 && !w_.sdk().full_screen_ad_on_screen();
        };
        for (int frame = 0; frame < fault_settle_frame_limit; ++frame) {
            step();
            if (!clear()) {
                continue;
            }
            run(static_cast<int>((fault_load_latency + 0.1) * 60.0));
            if (!clear()) {
                continue;
            }
            if (t_.paid_total() != t_.earned) {
                problem(fmt::format("{} rewards earned, {} paid", t_.earned, t_.paid_total()));
            }
            if (const std::string screen = fault_screen_problems(w_); !screen.empty()) {
                problem("settled: " + screen);
            }
            return;
        }
        problem("the screen never cleared");
    }

private:
    template <class Frames>
    void act(FaultEvent event, Frames& frames) {
        switch (event) {
            case FaultEvent::rewarded:
                w_.facade().ShowRewardedAd_Admob(t_.payer());
                break;
            case FaultEvent::rewarded_interstitial:
                w_.facade().ShowRewardedInterstitialAd_Admob(t_.payer());
                break;
            case FaultEvent::interstitial: w_.facade().ShowInterstitialAd_Admob(); break;
            case FaultEvent::away_and_back:
                w_.world.set_background(true);
                run(1 + frames(120));
                w_.world.set_background(false);
                break;
            case FaultEvent::hours_pass: w_.world.advance_local_clock(std::chrono::hours(5)); break;
            case FaultEvent::scene_load: w_.world.load_scene(1 + frames(1)); break;
            case FaultEvent::scene_load_async: w_.world.load_scene_async(1 + frames(1)); break;
            case FaultEvent::wait: run(frames(120)); break;
            case FaultEvent::count: break;
        }
    }

    void problem(const std::string& what) {
        if (t_.problems.find(what) == std::string::npos) {
            t_.problems += what + "; ";
        }
    }

    FaultWorld& w_;
    FaultTally& t_;
};

// Plays `count` seeded sequences from `first_seed` on, a new world every chain; gives the broken
// invariants of the first sequence that broke any, named by its seed, or empty.
std::string fault_random_sequences(std::uint64_t first_seed, int count) {
    for (int start = 0; start < count; start += fault_chain_length) {
        FaultTally tally;  // outlives the world, which holds the reward callbacks
        FaultWorld w(fault_random_start, first_seed + static_cast<std::uint64_t>(start));
        tally.seen = w.log.recorded().size();
        FaultChain chain(w, tally);
        const int end = std::min(count, start + fault_chain_length);
        for (int i = start; i < end; ++i) {
            const std::uint64_t seed = first_seed + static_cast<std::uint64_t>(i);
            chain.play(seed);
            if (!tally.problems.empty()) {
                return fmt::format("sequence {} (world of sequence {}): {}", seed, first_seed + start, tally.problems);
            }
        }
        if (const std::string left = fault_ads_left_behind(w); !left.empty()) {
            return fmt::format("world of sequence {}: ad objects left behind: {}", first_seed + start, left);
        }
        if (!w.errors().empty()) {
            return fmt::format("world of sequence {}: error line {}", first_seed + start, w.errors().front());
        }
    }
    return {};
}

}  // namespace

TEST(AdsFaultSequences, TenThousandSeededSequencesBreakNoInvariant) {
    EXPECT_EQ(fault_random_sequences(1, 10000), "");
}

}  // namespace ads_fault_matrix_test
