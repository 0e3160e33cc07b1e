// What an ad earned reaches the analytics service: every paid event of a full-screen ad is also
// logged under a name the service's naming rules accept, with the format, unit, currency and the
// value in micros, beside the manager's own paid event, which the service refuses.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admob_world.h"
#include "engine/core/scene_object.h"
#include "platform/ads/network.h"
#include "game/ads/admob/admob_manager.h"
#include "game/services/firebase_analytics_handler.h"

namespace ad_revenue_analytics_test {

namespace {

// The logger, switched on as the initializer does once the platform's dependencies resolve.
void switch_on_analytics(game_test::AdmobWorld& w) {
    game::FirebaseAnalyticsHandler* logger = nullptr;
    {
        engine::World::Batch batch(w.world);
        logger = &w.world.create_object("Analytics").add_component<game::FirebaseAnalyticsHandler>();
    }
    logger->InitializeFirebase_Analytics();
}

std::vector<engine::Json> named(const std::vector<engine::Json>& events, const std::string& name) {
    std::vector<engine::Json> out;
    for (const auto& e : events) {
        if (e["name"] == name) {
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace

struct RevenueCase {
    const char* format;
    const char* unit;
    // Shows the kind's ad; empty for the app-open ad, which start-up shows on the splash.
    std::function<void(game::AdmobManager&)> show;
};

TEST(AdRevenueAnalytics, EveryPaidEventIsLoggedUnderAnAcceptedNameWithItsFormatUnitCurrencyAndMicros) {
    const RevenueCase cases[] = {
        {"interstitial", game::TestAdUnitIds::interstitial, [](game::AdmobManager& m) { m.ShowInterstitialAd(0); }},
        {"rewarded", game::TestAdUnitIds::rewarded, [](game::AdmobManager& m) { m.ShowRewardedAd(0, {}, {}); }},
        {"rewarded_interstitial", game::TestAdUnitIds::rewarded_interstitial,
         [](game::AdmobManager& m) { m.ShowRewardedInterstitalAd(0, {}, {}); }},
        {"app_open", game::TestAdUnitIds::app_open, {}},
    };
    for (const RevenueCase& c : cases) {
        SCOPED_TRACE(c.format);
        game_test::AdmobSetup setup;
        setup.sdk_setup = [](platform::ads::MobileAds& sdk) {
            sdk.network().set_viewer(platform::ads::ViewerMode::manual);
        };
        if (c.show) {
            setup.configure = [](game::AdmobManager& m) { m.CanShowAppOpenAtStartup = false; };
        }
        game_test::AdmobWorld w(std::move(setup));
        switch_on_analytics(w);
        w.run_seconds(5);  // every start-up load has answered; the app-open ad is up on the splash
        if (c.show) {
            c.show(w.manager());
        }
        w.step();  // it opens
        // More than 32 bits hold: the micros go whole.
        ASSERT_FALSE(w.network().paid(5'000'000'007, "EUR").has_value());
        w.step();

        const auto accepted = named(w.events("analytics"), "ad_impression_revenue");
        ASSERT_EQ(accepted.size(), 1U);
        EXPECT_EQ(accepted[0]["params"], (engine::Json{{"ad_format", c.format},
                                                       {"ad_unit_id", c.unit},
                                                       {"currency", "EUR"},
                                                       {"value_micros", "5000000007"}}));
        // The manager's own paid event still goes, as it always did, and is refused as before.
        EXPECT_EQ(named(w.events("analytics_refused"), "adValue.CurrencyCode = EUR").size(), 1U);
        EXPECT_TRUE(named(w.events("analytics_refused"), "ad_impression_revenue").empty());
    }
}

}  // namespace ad_revenue_analytics_test
