// The mobile ads SDK stand-in: its start, loads and what the network answers, the show rules of a
// full-screen ad and what the viewer does with it, banner views, the app's state changes, and
// the event log and snapshot that tell it all.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/test_world.h"
#include "engine/core/world.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/network.h"
#include "platform/ads/unit_ids.h"

namespace ads_sdk_test {

namespace {

using platform::ads::AdError;
using platform::ads::AdFormat;
using platform::ads::AdRequest;
using platform::ads::AdSize;
using platform::ads::FullScreenAd;
using platform::ads::LoadErrorCode;
using platform::ads::LoadOutcome;
using platform::ads::ShowErrorCode;

// Converts seconds into steps in SdkWorld::seconds. It has to match the frames the world counts as
// one second: a latency of 2.5 is answered on step 150 below, and several tests spell out such
// step counts directly instead of going through this constant.
constexpr int sdk_frames_per_second = 60;

// A world with the SDK, and what its loads delivered.
struct SdkWorld {
    // The step runs one frame before the test body, so a test begins in a world that has already
    // ticked. The default seed is fixed, which keeps draws repeatable; only the fill-rate test
    // passes its own.
    explicit SdkWorld(std::uint64_t seed = 1) : t(engine::WorldOptions{.seed = seed}) { t.step(); }

    platform::ads::MobileAds& sdk() { return t.world.service<platform::ads::MobileAds>(); }
    platform::ads::Network& network() { return sdk().network(); }
    // Rounds to the nearest frame: 2.5 gives 150.5, cut to 150. Without the added half, a product
    // that lands just under a whole number in floating point would lose a frame. It suits
    // non-negative times only, because the cast cuts towards zero.
    void seconds(double s) { t.step(static_cast<int>(s * sdk_frames_per_second + 0.5)); }

    // One slot per request, filled in when the completion runs. `called` is needed because an
    // answer may carry neither ad nor error (LoadOutcome::nothing), which would otherwise look the
    // same as no answer yet.
    struct Delivery {
        std::shared_ptr<FullScreenAd> ad;
        std::optional<AdError> error;
        bool called = false;
    };
    // Loads and keeps what the completion receives in `deliveries`.
    std::size_t load(AdFormat format, const std::string& unit, AdRequest request = {}) {
        // The completion keeps an index, not a reference, because a later load may grow the vector
        // and move its elements while this one is pending. It also keeps `this`, so an SdkWorld
        // must stay where it is until its loads are answered.
        const auto index = deliveries.size();
        deliveries.emplace_back();
        sdk().load(format, unit, request, [this, index](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
            deliveries[index] = Delivery{std::move(ad), std::move(e), true};
        });
        // Returned before any answer exists: the slot reads called == false until the world has
        // been stepped past the load latency.
        return index;
    }
    // A loaded ad of `format` on its test unit, a second of real time later; the caller holds it alone.
    std::shared_ptr<FullScreenAd> loaded(AdFormat format) {
        const auto index = load(format, std::string(platform::ads::test_unit_id(format)));
        seconds(1);
        // Moves the pointer out, leaving the slot's ad null. A copy left in `deliveries` would
        // keep the ad alive after the caller's reset(), and the test of an abandoned ad depends on
        // that reset destroying it. The result is null when the load brought no ad, so callers
        // check it first.
        return std::move(deliveries.at(index).ad);
    }
    // The kinds of the SDK's events so far that follow `from`, the serials left out.
    std::vector<std::string> kinds_since(std::size_t from) const {
        std::vector<std::string> kinds;
        const auto& all = t.log.recorded();
        // Walks the shared log from a position given by mark(). Records starting with "ads_" keep
        // their kind, and a "call" record is replaced by its text, so SDK events and the test's
        // own notes come out as one ordered list. Other engine events are dropped.
        for (std::size_t i = from; i < all.size(); ++i) {
            const auto kind = all[i]["ev"].get<std::string>();
            if (kind.rfind("ads_", 0) == 0 || kind == "call") {
                kinds.push_back(kind == "call" ? all[i]["what"].get<std::string>() : kind);
            }
        }
        return kinds;
    }
    // The log's current length, used as a start position for kinds_since. Take it just before the
    // action under test, so that earlier events such as the load stay out of the comparison.
    std::size_t mark() const { return t.log.recorded().size(); }
    void note(const std::string& what) { t.mark(what); }

    // Declared before `deliveries`, so it is destroyed after it: ads still held there are released
    // while the world and its SDK exist. Swapping the two members would reverse that.
    fixtures::TestWorld t;
    std::vector<Delivery> deliveries;
};

// Handlers that write each event into the log as a "call", so the test reads their order.
void ads_sdk_listen(SdkWorld& w, FullScreenAd& ad) {
    // The handlers hold `w` by reference, so the SdkWorld has to outlive any event the ad can
    // still raise. Assigning them replaces whatever handlers the ad had before.
    ad.on_opened = [&w] { w.note("opened"); };
    ad.on_closed = [&w] { w.note("closed"); };
    ad.on_paid = [&w](const std::optional<platform::ads::AdValue>& v) {
        // An absent value is written as "paid -1 " with an empty currency, so a payment without a
        // value stays distinct from a real one such as "paid 1000 USD".
        w.note("paid " + std::to_string(v ? v->value_micros : -1) + " " + (v ? v->currency_code : ""));
    };
    ad.on_failed_to_open = [&w](const AdError& e) { w.note("failed " + std::to_string(e.code)); };
}

}  // namespace

TEST(AdsSdkStart, CompletesAfterItsLatencyWithAStatusOrWithNoneWhenTheNetworkFailsIt) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        SdkWorld w;
        w.network().set_start_fails(fails);
        w.sdk().set_ios_app_pause_on_background(true);
        w.sdk().set_raise_ad_events_on_main_thread(true);
        // Two layers: the outer optional says whether the completion has run, the inner one
        // whether it brought a status. A failed start therefore leaves the outer set and the inner
        // empty, which a single optional could not tell from no answer.
        std::optional<std::optional<platform::ads::InitializationStatus>> answer;
        std::int64_t answered_in = -1;
        w.sdk().initialize([&](std::optional<platform::ads::InitializationStatus> status) {
            answer = std::move(status);
            answered_in = w.t.world.clock().frame();
        });
        // Set after initialize() but before its answer; the snapshot below must show it whether
        // the start succeeds or fails.
        w.sdk().set_request_configuration({platform::ads::TagForChildDirectedTreatment::tagged_false,
                                           platform::ads::TagForUnderAgeOfConsent::tagged_false, true});
        EXPECT_FALSE(answer) << "never within the call";
        w.seconds(1);
        ASSERT_TRUE(answer);
        // This is the clock's own frame number, read inside the completion, not a count of steps
        // since the call. The constructor's step comes before it.
        EXPECT_EQ(answered_in, 30);
        EXPECT_EQ(answer->has_value(), !fails);
        EXPECT_EQ(w.sdk().started(), !fails);
        const auto state = w.sdk().snapshot();
        EXPECT_EQ(state["started"], !fails);
        EXPECT_EQ(state["ios_app_pause_on_background"], true);
        EXPECT_EQ(state["raise_ad_events_on_main_thread"], true);
        EXPECT_EQ(state["request_configuration"],
                  (engine::Json{{"child_directed", "false"},
                                {"under_age_of_consent", "false"},
                                {"publisher_first_party_id", true}}));
        // Exactly one event of the matching kind, so a start that reported its result twice would
        // fail here.
        EXPECT_EQ(w.t.events(fails ? "ads_start_failed" : "ads_started").size(), 1U);
    }
}

TEST(AdsSdkLoad, TheNetworkAnswersEachRequestByItsUnitIdAndTheFormatsOutcome) {
    struct LoadCase {
        AdFormat format;
        std::string unit;
        std::optional<LoadOutcome> outcome;       // the format's configuration; none: the default
        std::optional<LoadErrorCode> error;       // none: an ad, unless `nothing`
        bool nothing = false;
    };
    // A well-formed unit that is not one of the test units: 16 digits, a slash, then 10 digits.
    // The malformed rows each depart from this shape.
    const std::string real = "ca-app-pub-1234567890123456/1234567890";
    // Each malformed row breaks one part of the shape: nothing at all, too few digits, a leading
    // space, a letter among the digits, a dash for the slash. The row with 17 and 9 digits has the
    // same total length as a valid id, so a check on length alone would let it through.
    const std::vector<LoadCase> cases{
        {AdFormat::interstitial, "ca-app-pub-3940256099942544/1033173712", {}, {}},
        {AdFormat::rewarded, "ca-app-pub-3940256099942544/5224354917", {}, {}},
        {AdFormat::rewarded_interstitial, "ca-app-pub-3940256099942544/5354046379", {}, {}},
        {AdFormat::app_open, "ca-app-pub-3940256099942544/9257395921", {}, {}},
        {AdFormat::interstitial, real, {}, {}},
        {AdFormat::interstitial, "", {}, LoadErrorCode::invalid_request},
        {AdFormat::interstitial, "ca-app-pub-123/456", {}, LoadErrorCode::invalid_request},
        {AdFormat::interstitial, " " + real, {}, LoadErrorCode::invalid_request},
        {AdFormat::interstitial, "ca-app-pub-12345678901234567/123456789", {}, LoadErrorCode::invalid_request},
        {AdFormat::interstitial, "ca-app-pub-123456789012345a/1234567890", {}, LoadErrorCode::invalid_request},
        {AdFormat::interstitial, "ca-app-pub-1234567890123456-1234567890", {}, LoadErrorCode::invalid_request},
        // A test unit names its format.
        {AdFormat::rewarded, "ca-app-pub-3940256099942544/1033173712", {}, LoadErrorCode::invalid_request},
        // Banners load through a view.
        {AdFormat::banner, "ca-app-pub-3940256099942544/6300978111", {}, LoadErrorCode::invalid_request},
        // The configured outcome holds for test and real units alike, not for malformed ones.
        {AdFormat::rewarded, "ca-app-pub-3940256099942544/5224354917", LoadOutcome::no_fill(), LoadErrorCode::no_fill},
        {AdFormat::interstitial, real, LoadOutcome::failing(LoadErrorCode::network_error), LoadErrorCode::network_error},
        {AdFormat::app_open, real, LoadOutcome::failing(LoadErrorCode::internal_error), LoadErrorCode::internal_error},
        {AdFormat::interstitial, "", LoadOutcome::no_fill(), LoadErrorCode::invalid_request},
        {AdFormat::interstitial, real, LoadOutcome::fill(0.0), LoadErrorCode::no_fill},
        {AdFormat::interstitial, real, LoadOutcome::nothing(), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.format)) + " '" + c.unit + "'");
        // A fresh world per row, so a configured outcome or a recorded request cannot carry over
        // into the next one.
        SdkWorld w;
        if (c.outcome) {
            w.network().set_outcome(c.format, *c.outcome);
        }
        const auto index = w.load(c.format, c.unit);
        // The default latency is 60 frames: 59 steps must bring nothing and the next one the
        // answer. Refused requests wait just as long as filled ones.
        w.t.step(59);
        EXPECT_FALSE(w.deliveries[index].called) << "the answer takes its latency";
        w.t.step();
        const auto& got = w.deliveries[index];
        ASSERT_TRUE(got.called);
        if (c.error) {
            ASSERT_TRUE(got.error);
            EXPECT_FALSE(got.ad);
            EXPECT_EQ(got.error->code, static_cast<int>(*c.error));
            EXPECT_EQ(got.error->domain, "ads.sdk.load");
        } else if (c.nothing) {
            EXPECT_FALSE(got.ad);
            EXPECT_FALSE(got.error);
        } else {
            // The streamed message is evaluated only if the expectation fails, which means
            // `got.error` is set whenever it is dereferenced here.
            EXPECT_FALSE(got.error) << got.error->full_text();
            ASSERT_TRUE(got.ad);
            EXPECT_EQ(got.ad->format(), c.format);
            EXPECT_EQ(got.ad->unit_id(), c.unit);
            EXPECT_TRUE(got.ad->can_show());
        }
        // Requests are recorded before their outcome matters: even an empty or malformed unit, or
        // a banner asked for through this call, is listed under its format.
        EXPECT_EQ(w.sdk().snapshot()["requests"][std::string(to_string(c.format))],
                  engine::Json::array({c.unit}));
    }
}

TEST(AdsSdkLoad, AcceptedBeforeTheStartAndAnsweredAfterTheConfiguredLatency) {
    // initialize() is deliberately not called. The load must be answered on step 150 (2.5 × 60),
    // and the last check shows that answering it did not start the SDK as a side effect.
    SdkWorld w;
    w.network().set_load_latency(AdFormat::app_open, 2.5);
    const auto index = w.load(AdFormat::app_open, std::string(platform::ads::test_unit_id(AdFormat::app_open)));
    w.t.step(149);
    EXPECT_FALSE(w.deliveries[index].called);
    w.t.step();
    EXPECT_TRUE(w.deliveries[index].ad);
    EXPECT_FALSE(w.sdk().started());
}

TEST(AdsSdkLoad, AFillRateDrawsOncePerRequestAndRepeatsUnderTheSameSeed) {
    // Turns a run into a string with one letter per request in request order: F for an ad, n for
    // code 3, ? for anything else, including no answer. Comparing strings then checks each
    // position, not just the number of fills.
    const auto outcomes = [](std::uint64_t seed) {
        SdkWorld w(seed);
        w.network().set_outcome(AdFormat::interstitial, LoadOutcome::fill(0.5));
        for (int i = 0; i < 40; ++i) {
            w.load(AdFormat::interstitial, std::string(platform::ads::test_unit_id(AdFormat::interstitial)));
        }
        w.seconds(1);
        std::string filled;
        for (const auto& d : w.deliveries) {
            filled += d.ad ? 'F' : (d.error && d.error->code == 3 ? 'n' : '?');
        }
        return filled;
    };
    const auto first = outcomes(7);
    EXPECT_EQ(first, outcomes(7));
    // A string of a single letter would also repeat under the same seed, so both outcomes have to
    // appear for the comparison above to mean anything. The seed is fixed, so this does not vary
    // between runs.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('n'), std::string::npos);
    EXPECT_EQ(first.find('?'), std::string::npos);
}

TEST(AdsSdkShow, TheAutomaticViewerOpensPaysWatchesAndClosesWithTheRewardWhereConfigured) {
    using platform::ads::RewardTiming;
    struct TimingCase {
        AdFormat format;
        RewardTiming timing;
        std::vector<std::string> at_close;
    };
    // Within each pair the SDK's own log entry comes before the game's handler. The interstitial
    // row sets a reward timing and passes a reward callback, yet expects no reward: the format
    // decides as well as the timing.
    const std::vector<TimingCase> cases{
        {AdFormat::rewarded, RewardTiming::before_close, {"ads_reward", "reward", "ads_closed", "closed"}},
        {AdFormat::rewarded_interstitial, RewardTiming::after_close, {"ads_closed", "closed", "ads_reward", "reward"}},
        {AdFormat::rewarded, RewardTiming::never, {"ads_closed", "closed"}},
        {AdFormat::interstitial, RewardTiming::before_close, {"ads_closed", "closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.format)) + " " + std::string(to_string(c.timing)));
        SdkWorld w;
        w.network().set_reward_timing(c.timing);
        auto ad = w.loaded(c.format);
        ASSERT_TRUE(ad);
        ads_sdk_listen(w, *ad);
        const auto from = w.mark();
        ad->show([&w](const platform::ads::Reward&) { w.note("reward"); });
        EXPECT_FALSE(ad->can_show()) << "an ad shows once";
        EXPECT_EQ(w.kinds_since(from), std::vector<std::string>{"ads_show"}) << "nothing within the call";
        // A single step delivers both the opening and the payment, in that order, while the ad
        // stays on screen.
        w.t.step();
        EXPECT_EQ(w.kinds_since(from),
                  (std::vector<std::string>{"ads_show", "ads_opened", "opened", "ads_paid", "paid 1000 USD"}));
        EXPECT_EQ(w.sdk().snapshot()["screen"].size(), 1U);
        const auto watched = w.mark();
        // Long enough for the automatic viewer to finish the ad and close it; afterwards the
        // screen must be free again.
        w.seconds(5);
        EXPECT_EQ(w.kinds_since(watched), c.at_close);
        EXPECT_TRUE(w.sdk().snapshot()["screen"].empty());
    }
}

TEST(AdsSdkShow, ARefusedShowFailsToOpenThroughTheQueueWithItsCode) {
    struct RefusalCase {
        std::string name;
        std::function<void(SdkWorld&, FullScreenAd&)> before;
        ShowErrorCode code;
    };
    const std::vector<RefusalCase> cases{
        {"second show",
         [](SdkWorld& w, FullScreenAd& ad) {
             ad.show();
             // Lets the first showing run to its close, so the second is refused because the ad is
             // used and not because it is still on screen.
             w.seconds(6);
         },
         ShowErrorCode::already_used},
        {"in the background", [](SdkWorld& w, FullScreenAd&) { w.t.world.set_background(true); },
         ShowErrorCode::app_not_foreground},
        {"destroyed", [](SdkWorld&, FullScreenAd& ad) { ad.destroy(); }, ShowErrorCode::not_ready},
        {"failing network",
         [](SdkWorld& w, FullScreenAd&) { w.network().set_show_failure(ShowErrorCode::internal_error); },
         ShowErrorCode::internal_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SdkWorld w;
        auto ad = w.loaded(AdFormat::interstitial);
        ASSERT_TRUE(ad);
        c.before(w, *ad);
        // The handlers are attached after `before` has run. In the second-show row the first
        // showing really does open, and attaching them earlier would set `opened` and fail the
        // check at the end. The destroyed row shows that a destroyed ad still reports its refusal
        // to a handler.
        std::vector<AdError> failures;
        bool opened = false;
        ad->on_failed_to_open = [&](const AdError& e) { failures.push_back(e); };
        ad->on_opened = [&] { opened = true; };
        ad->show();
        EXPECT_TRUE(failures.empty()) << "never within the call";
        w.t.step();
        ASSERT_EQ(failures.size(), 1U);
        EXPECT_EQ(failures[0].code, static_cast<int>(c.code));
        EXPECT_EQ(failures[0].domain, "ads.sdk.show");
        EXPECT_FALSE(opened);
    }
}

TEST(AdsSdkShow, AnAdNotHandedOutByALoadIsNeverReady) {
    SdkWorld w;
    // Built directly with a unit that a load would accept for this format, so the missing load is
    // what makes it unready. The refusal still goes through the queue, hence the step before the
    // log is read.
    FullScreenAd made(w.sdk(), AdFormat::interstitial, "ca-app-pub-3940256099942544/1033173712", 999);
    EXPECT_FALSE(made.can_show());
    made.show();
    w.t.step();
    const auto failed = w.t.events("ads_failed_to_open");
    ASSERT_EQ(failed.size(), 1U);
    EXPECT_EQ(failed[0]["code"], 2);
}

TEST(AdsSdkShow, AnAdTheGameLetsGoOfHearsNothingMore) {
    SdkWorld w;
    auto ad = w.loaded(AdFormat::rewarded);
    int heard = 0;
    ad->on_opened = [&] { ++heard; };
    ad->on_closed = [&] { ++heard; };
    ad->show([&](const platform::ads::Reward&) { ++heard; });
    // Drops the only reference after show() but before the step that would open the ad. The queued
    // opening must then find nobody: no handler runs, no "ads_opened" is logged and the screen
    // does not stay occupied. Letting go without destroy() is what counts as abandoned.
    ad.reset();
    w.seconds(6);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(w.t.events("ads_opened").empty());
    EXPECT_TRUE(w.sdk().snapshot()["screen"].empty());
    EXPECT_EQ(w.sdk().snapshot()["abandoned"]["rewarded"], 1);
    EXPECT_EQ(w.sdk().snapshot()["live"]["rewarded"], 0);
}

TEST(AdsSdkShow, ARewardAfterTheCloseReachesTheShowEvenWhenTheCloseDestroyedTheAd) {
    SdkWorld w;
    w.network().set_reward_timing(platform::ads::RewardTiming::after_close);
    auto ad = w.loaded(AdFormat::rewarded);
    int rewards = 0;
    // The handler destroys the ad and drops the test's reference while the close is being
    // delivered, and the reward is due only after that. The callback given to show() must still
    // run, exactly once. Calling destroy() before reset() keeps the abandoned count at 0, where
    // the test above gets 1.
    ad->on_closed = [&] {
        ad->destroy();
        ad.reset();
    };
    ad->show([&](const platform::ads::Reward&) { ++rewards; });
    w.seconds(6);
    EXPECT_EQ(rewards, 1);
    const auto state = w.sdk().snapshot();
    EXPECT_EQ(state["live"]["rewarded"], 0);
    EXPECT_EQ(state["abandoned"]["rewarded"], 0) << "destroyed before it was let go";
}

TEST(AdsSdkManualViewer, TheConsoleRewardsPaysAndClosesTheAdOnScreen) {
    SdkWorld w;
    auto& net = w.network();
    net.set_viewer(platform::ads::ViewerMode::manual);
    // The console calls return nothing on success and a sentence giving the reason when they
    // refuse, so std::nullopt below means the command was carried out.
    EXPECT_EQ(net.close(), "no full-screen ad is on screen");
    auto ad = w.loaded(AdFormat::rewarded);
    ads_sdk_listen(w, *ad);
    int rewards = 0;
    ad->show([&](const platform::ads::Reward&) { ++rewards; });
    EXPECT_EQ(net.close(), "the rewarded on screen has not opened yet (it opens at the end of the next frame)");
    // Far longer than the automatic viewer takes to close an ad. The ad must still be open and
    // unpaid, because the next commands act on it.
    w.seconds(30);
    EXPECT_EQ(w.t.events("ads_paid").size(), 0U) << "the manual viewer pays only when told";
    EXPECT_EQ(net.reward(), std::nullopt);
    EXPECT_EQ(net.reward(), "the rewarded on screen has already earned its reward");
    EXPECT_EQ(net.fail_show(), "the rewarded on screen has already opened");
    const auto from = w.mark();
    // The amount is above 2,147,483,647, so it would not survive a 32-bit integer anywhere on its
    // way to the handler. No step follows before the log is read: paid() and close() reach the
    // handlers within the call, unlike show().
    EXPECT_EQ(net.paid(5000000000, "AED"), std::nullopt);
    EXPECT_EQ(net.close(), std::nullopt);
    EXPECT_EQ(w.kinds_since(from), (std::vector<std::string>{"ads_paid", "paid 5000000000 AED", "ads_closed", "closed"}));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(net.paid(1, "USD"), "no full-screen ad is on screen");

    auto interstitial = w.loaded(AdFormat::interstitial);
    ads_sdk_listen(w, *interstitial);
    interstitial->show();
    const auto failing = w.mark();
    // Accepted here because the show is still waiting to open; on the opened rewarded ad above it
    // was refused. The failure itself arrives with the next step, in place of the opening, and
    // frees the screen.
    EXPECT_EQ(net.fail_show(), std::nullopt);
    w.t.step();
    EXPECT_EQ(w.kinds_since(failing), (std::vector<std::string>{"ads_failed_to_open", "failed 0"}));
    EXPECT_EQ(net.reward(), "no full-screen ad is on screen");
}

TEST(AdsSdkBanner, LoadsAfterItsLatencyAndIsVisibleUnlessHidden) {
    SdkWorld w;
    auto view = w.sdk().create_banner_view(std::string(platform::ads::test_unit_id(AdFormat::banner)),
                                           AdSize::banner(), platform::ads::AdPosition::Bottom);
    int loaded = 0;
    view->on_loaded = [&] { ++loaded; };
    // The request carries the extras and, as its second value, the slot. Both are checked further
    // down, in the snapshot and in the logged event.
    view->load(AdRequest{{{"collapsible", "bottom"}}, 1});
    EXPECT_TRUE(view->response_info().empty());
    w.t.step(59);
    EXPECT_FALSE(view->loaded());
    w.t.step();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(view->visible());
    EXPECT_FALSE(view->response_info().empty());
    // Pixels are the banner's units times 2.625: 50 gives 131.25 and 320 gives 840. The fraction
    // is kept, not rounded.
    EXPECT_FLOAT_EQ(view->height_in_pixels(), 50 * 2.625F);
    EXPECT_FLOAT_EQ(view->width_in_pixels(), 320 * 2.625F);
    view->hide();
    EXPECT_FALSE(view->visible());
    view->show();
    EXPECT_TRUE(view->visible());
    // Copies the entry out of the temporary snapshot, so it stays valid and shows the view as it
    // was before destroy().
    const auto state = w.sdk().snapshot()["banners"][0];
    EXPECT_EQ(state["extras"], (engine::Json{{"collapsible", "bottom"}}));
    EXPECT_EQ(state["position"], "Bottom");
    EXPECT_EQ(state["slot"], 1);
    EXPECT_EQ(state["visible"], true);
    EXPECT_EQ(w.t.events("ads_banner_loaded").at(0)["slot"], 1) << "the slot tags the view's events";
    view->destroy();
    EXPECT_FALSE(view->visible());
    EXPECT_EQ(w.sdk().snapshot()["live"]["banner"], 0);
}

TEST(AdsSdkBanner, HiddenWhileLoadingStaysHiddenAndAFailedLoadSaysWhy) {
    SdkWorld w;
    auto view = w.sdk().create_banner_view(std::string(platform::ads::test_unit_id(AdFormat::banner)),
                                           AdSize::medium_rectangle(), platform::ads::AdPosition::Center);
    view->load({});
    // Hidden between the request and its answer. The load must still complete, but its completion
    // must not make the view visible.
    view->hide();
    w.seconds(1);
    EXPECT_TRUE(view->loaded());
    EXPECT_FALSE(view->visible());

    // Set after the first banner has loaded, so only the second view's request meets the no-fill
    // outcome.
    w.network().set_outcome(AdFormat::banner, LoadOutcome::no_fill());
    auto failing = w.sdk().create_banner_view("ca-app-pub-1234567890123456/1234567890", AdSize::banner(),
                                              platform::ads::AdPosition::Top);
    std::optional<AdError> error;
    failing->on_load_failed = [&](const AdError& e) { error = e; };
    failing->load({});
    w.seconds(1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->full_text(), "Code: 3, Domain: ads.sdk.load, Message: No fill.");
    EXPECT_FALSE(failing->visible());
}

TEST(AdsSdkBanner, AnchoredAdaptiveSizeFollowsTheWidthWithinTheBannerHeights) {
    SdkWorld w;
    struct SizeCase {
        int width;
        AdSize expected;
    };
    const auto adaptive = AdSize::Kind::anchored_adaptive;
    // The expected heights fit 15 percent of the width, rounded and held between 50 and 90: 411
    // gives 61.65, so 62; 320 gives 48, raised to 50; 728 gives 109.2, cut to 90. Width 0 is the
    // exception and keeps height 0. The full-width constant resolves to 411 here.
    for (const auto& c : std::vector<SizeCase>{{AdSize::full_width, {411, 62, adaptive}},
                                               {500, {500, 75, adaptive}},
                                               {320, {320, 50, adaptive}},
                                               {728, {728, 90, adaptive}},
                                               {0, {0, 0, adaptive}}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(w.sdk().anchored_adaptive_size(c.width), c.expected);
    }
    auto view = w.sdk().create_banner_view(std::string(platform::ads::test_unit_id(AdFormat::banner)),
                                           w.sdk().anchored_adaptive_size(AdSize::full_width),
                                           platform::ads::AdPosition::Top);
    EXPECT_FLOAT_EQ(view->width_in_pixels(), 411 * 2.625F);
}

TEST(AdsSdkAppState, ListenersHearChangesThroughTheQueueUntilTheyUnsubscribe) {
    SdkWorld w;
    std::vector<platform::ads::AppState> heard;
    const int subscription = w.sdk().subscribe_app_state([&](platform::ads::AppState s) { heard.push_back(s); });
    w.t.world.set_background(true);
    EXPECT_TRUE(heard.empty()) << "never within the change";
    // Each change gets its own step, because listeners are told from the queue and not inside
    // set_background().
    w.t.step();
    w.t.world.set_background(false);
    w.t.step();
    EXPECT_EQ(heard, (std::vector{platform::ads::AppState::Background, platform::ads::AppState::Foreground}));
    w.sdk().unsubscribe_app_state(subscription);
    w.t.world.set_background(true);
    w.t.step();
    // Still the two states from before: the change made after unsubscribing adds nothing, even
    // once the queue has run.
    EXPECT_EQ(heard.size(), 2U);
}

TEST(AdsSdkLog, EveryCallAndCallbackNamesItsKindUnitSerialAndSlot) {
    SdkWorld w;
    const std::string unit(platform::ads::test_unit_id(AdFormat::interstitial));
    const auto index = w.load(AdFormat::interstitial, unit, AdRequest{{}, 2});
    w.seconds(1);
    // A copy this time, so `deliveries` keeps a second reference to the same ad.
    auto ad = w.deliveries[index].ad;
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->slot(), 2);
    ad->show();
    w.seconds(6);
    ad->destroy();
    for (const char* kind : {"ads_load", "ads_loaded", "ads_show", "ads_opened", "ads_paid", "ads_closed", "ads_destroy"}) {
        SCOPED_TRACE(kind);
        const auto events = w.t.events(kind);
        // Looks through the whole log and wants exactly one event of each kind, so a doubled
        // callback fails as surely as a missing one.
        ASSERT_EQ(events.size(), 1U);
        EXPECT_EQ(events[0]["kind"], "interstitial");
        EXPECT_EQ(events[0]["unit"], unit);
        EXPECT_EQ(events[0]["serial"], ad->serial());
        EXPECT_EQ(events[0]["slot"], 2);
    }
    // Two references to the ad still exist at this point, so it is destroy(), not the release of
    // the last pointer, that takes it out of the live count.
    EXPECT_EQ(w.sdk().snapshot()["live"]["interstitial"], 0);
}

}  // namespace ads_sdk_test
