// No ad goes out before consent allows it and the SDK has started: what is asked before waits and
// goes out then, in the order asked (once per slot), a show meanwhile finds nothing ready, and a
// run whose consent cannot be gathered asks for no ad at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "admob_world.h"
#include "platform/consent/consent_platform.h"
#include "game/ads/admob/admob_manager.h"

namespace admob_consent_gate_test {

struct GateCase {
    const char* name;
    platform::consent::ConsentStatus stored;
    platform::consent::Region region;
    platform::consent::FormAnswer answer;
    std::optional<std::string> update_error;
    // The consent platform's answer that lets ads go out (the SDK's start must also be over);
    // none when consent is never gathered in the run.
    const char* allowed_by;
};

inline void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

namespace {

using platform::consent::ConsentStatus;
using platform::consent::FormAnswer;
using platform::consent::Region;

const GateCase gate_cases[] = {
    {"FreshLaunchOutsideTheRegion", ConsentStatus::unknown, Region::other, FormAnswer::choose, std::nullopt,
     "consent_updated"},
    {"FreshLaunchInTheRegionFormAnswered", ConsentStatus::unknown, Region::eea, FormAnswer::choose, std::nullopt,
     "consent_form_done"},
    {"FreshLaunchInTheRegionFormFails", ConsentStatus::unknown, Region::eea, FormAnswer::error, std::nullopt,
     nullptr},
    {"FreshLaunchUpdateFails", ConsentStatus::unknown, Region::other, FormAnswer::choose, "Network unreachable.",
     nullptr},
    {"ReturningPlayerWithObtainedStored", ConsentStatus::obtained, Region::eea, FormAnswer::choose, std::nullopt,
     "consent_status"},
};

// Every SDK call that asks for an ad or puts one on screen.
bool gate_is_ad_request(const engine::Json& e) {
    static const std::set<std::string> kinds{"ads_load", "ads_banner_create", "ads_banner_load", "ads_show",
                                             "ads_banner_show"};
    return kinds.contains(e["ev"].get<std::string>());
}

// Where the first event of `kind` stands in the log (its length when there is none).
std::size_t gate_first(const game_test::AdmobWorld& w, const std::string& kind) {
    const auto& all = w.log.recorded();
    return static_cast<std::size_t>(
        std::find_if(all.begin(), all.end(), [&kind](const engine::Json& e) { return e["ev"] == kind; }) -
        all.begin());
}

std::size_t gate_first_request(const game_test::AdmobWorld& w) {
    const auto& all = w.log.recorded();
    return static_cast<std::size_t>(std::find_if(all.begin(), all.end(), gate_is_ad_request) - all.begin());
}

// The loads, as "format slot" ("app_open" alone), in the order the SDK was asked.
std::vector<std::string> gate_loads(const game_test::AdmobWorld& w) {
    std::vector<std::string> out;
    for (const auto& e : w.log.recorded()) {
        if (e["ev"] == "ads_load" || e["ev"] == "ads_banner_load") {
            const std::string kind = e["kind"].get<std::string>();
            out.push_back(kind == "app_open" ? kind : kind + " " + std::to_string(e["slot"].get<int>()));
        }
    }
    return out;
}

}  // namespace

class AdmobConsentGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(AdmobConsentGate, NoAdGoesOutBeforeConsentAndTheSdkAllowItAndWhatWaitedGoesOutInOrder) {
    const GateCase& c = GetParam();
    int failed = 0;
    int rewarded = 0;
    // Start-up has asked for the launch's app-open ad.
    game_test::AdmobWorld w(game_test::admob_consent_setup(c.stored, c.region, c.answer, c.update_error));
    game::AdmobManager& m = w.manager();
    m.Show_BannerAd(0);
    m.Show_BannerAd(1);
    m.ShowRewardedAd(0, [&rewarded] { ++rewarded; }, [&failed] { ++failed; });
    EXPECT_EQ(failed, 1) << "a show before ads may go out finds nothing ready";
    m.RequestAndLoadRewardedAd(0);  // the same slot again: it goes out once
    w.run_seconds(20);

    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(failed, 1);
    if (c.allowed_by == nullptr) {
        EXPECT_EQ(w.ads()["started"], false);
        EXPECT_EQ(gate_first_request(w), w.log.recorded().size()) << "no ad request of any kind";
        EXPECT_TRUE(m._bannerViews[0] == nullptr && m._bannerViews[1] == nullptr);
        return;
    }
    const std::size_t first_request = gate_first_request(w);
    EXPECT_GT(first_request, gate_first(w, c.allowed_by)) << "not before consent allows ads";
    EXPECT_GT(first_request, gate_first(w, "ads_started")) << "not before the SDK has started";
    const std::vector<std::string> loads = gate_loads(w);
    // The rewarded slot asked for twice went out once, and so did the launch's app-open ad, which
    // the SDK's start completion asked for again; then come the timed first loads.
    ASSERT_GE(loads.size(), 5U);
    EXPECT_EQ(std::vector<std::string>(loads.begin(), loads.begin() + 5),
              (std::vector<std::string>{"app_open", "banner 0", "banner 1", "rewarded 0", "interstitial 0"}));
    EXPECT_TRUE(m._bannerLoaded[0] && m._bannerLoaded[1]);
    ASSERT_FALSE(w.events("ads_show").empty());
    EXPECT_EQ(w.events("ads_show")[0]["kind"], "app_open") << "the launch's app-open ad still shows on the splash";
}

INSTANTIATE_TEST_SUITE_P(Consent, AdmobConsentGate, ::testing::ValuesIn(gate_cases),
                         [](const ::testing::TestParamInfo<GateCase>& c) { return std::string(c.param.name); });

TEST(AdmobConsentGateBanners, ABannerHiddenOrDestroyedBeforeAdsMayGoOutIsNotLoadedWhenTheyMay) {
    game_test::AdmobSetup setup;
    setup.stored_consent = ConsentStatus::unknown;  // ads may go out once the update and the start are over
    game_test::AdmobWorld w(setup);
    game::AdmobManager& m = w.manager();
    m.Show_BannerAd(0);
    m.Hide_BannerAd(0);
    m.Show_BannerAd(2);
    m.Destroy_BannerAd(2);
    m.Show_BannerAd(1);
    m.Hide_BannerAd(1);
    m.Show_BannerAd(1);
    w.run_seconds(3);
    EXPECT_TRUE(w.events("ads_banner_create").size() == 1U && w.events("ads_banner_load").size() == 1U);
    EXPECT_EQ(w.events("ads_banner_load")[0]["slot"], 1);
    EXPECT_TRUE(m._bannerViews[0] == nullptr && m._bannerViews[2] == nullptr);
    EXPECT_TRUE(m._bannerLoaded[1] && m._bannerShowing[1]);
    m.Show_BannerAd(0);
    w.run_seconds(2);
    EXPECT_TRUE(m._bannerLoaded[0]) << "asked again once ads may go out, it loads at once";
}

}  // namespace admob_consent_gate_test
