// The AdMob manager's banner slots: sizes, the collapsible extra, the slot states and their
// transitions through show, hide, destroy and the load events, the pairs that make room for
// full-screen and app-open ads, and numbers outside the slots.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/network.h"
#include "game/ads/admob/admob_manager.h"
#include "admob_world.h"

namespace admob_banners_test {

namespace {

using platform::ads::AdFormat;
using platform::ads::AdPosition;
using platform::ads::AdSize;
using platform::ads::LoadOutcome;

// Longer than a banner load takes on the simulated network.
constexpr double banners_load_wait = 1.1;

// A slot's flags, as the slot-state table reads them.
struct BannerSlotFlags {
    // True from the first show onwards, whether the load is pending, done or failed, so it only
    // says that the slot holds a view.
    bool view = false;
    bool loaded = false;
    // The wish to be on screen rather than the fact: it is already true while the load is pending
    // and stays true after a failed load.
    bool showing = false;
    // Marks a slot hidden to make room for an ad, which is what lets the matching show bring it
    // back; a slot hidden by its screen has this false.
    bool for_all_ads = false;
    friend bool operator==(const BannerSlotFlags&, const BannerSlotFlags&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failed comparison would print the raw bytes of the flags.
void PrintTo(const BannerSlotFlags& f, std::ostream* os) {
    *os << "{view " << f.view << ", loaded " << f.loaded << ", showing " << f.showing << ", for all ads "
        << f.for_all_ads << "}";
}

// The values follow the field order view, loaded, showing, for_all_ads. Reordering the struct's
// fields would silently change the meaning of each state below, since all four are bools.
constexpr BannerSlotFlags banners_idle{false, false, false, false};
constexpr BannerSlotFlags banners_loading_to_show{true, false, true, false};
constexpr BannerSlotFlags banners_loading_hidden{true, false, false, false};
constexpr BannerSlotFlags banners_on_screen{true, true, true, false};
constexpr BannerSlotFlags banners_hidden_by_screen{true, true, false, false};
constexpr BannerSlotFlags banners_hidden_for_ad{true, true, false, true};

// Reads the manager's four parallel containers at one index, with at() so that a slot outside them
// throws and fails the test instead of reading past the end.
BannerSlotFlags banners_flags(const game::AdmobManager& m, std::size_t slot) {
    return {m._bannerViews.at(slot) != nullptr, m._bannerLoaded.at(slot), m._bannerShowing.at(slot),
            m._bannerShowingForAllADs.at(slot)};
}

const platform::ads::BannerView& banners_view(const game::AdmobManager& m, std::size_t slot) {
    const auto& view = m._bannerViews.at(slot);
    // Throwing ends the test with the slot's number in the message, where dereferencing an empty
    // pointer would bring down the whole test run.
    if (!view) {
        throw std::runtime_error("banner slot " + std::to_string(slot) + " has no view");
    }
    return *view;
}

// The status lines of the banners written since the last take; the start-up's lines are not theirs.
std::vector<std::string> banners_take_status(game_test::AdmobWorld& w) {
    // Taking empties the world's list, so lines that match no prefix are dropped for good and a
    // later take won't return them either.
    std::vector<std::string> out;
    for (auto& line : w.take_status()) {
        for (const std::string_view prefix : {"Banner view ", "Ad Height", "_bannerViews ", "_Banner "}) {
            if (line.starts_with(prefix)) {
                out.push_back(std::move(line));
                // The line has just been moved from, so the remaining prefixes must not be tried
                // on it; leaving here also keeps one line from being added twice.
                break;
            }
        }
    }
    return out;
}

// Banners alone: app-open ads, which may hide banners, are switched off, and the SDK has started.
game_test::AdmobSetup banners_setup(std::function<void(game::AdmobManager&)> configure = {}) {
    game_test::AdmobSetup setup;
    setup.started = true;
    setup.configure = [configure = std::move(configure)](game::AdmobManager& m) {
        // Set before the test's own configure runs, so a test could still switch app-open ads back
        // on.
        m.CanShowAppOpen = false;
        // An empty std::function throws when called, and the default argument is empty.
        if (configure) {
            configure(m);
        }
    };
    return setup;
}

// Counts over the whole run so far, unlike the status lines, which are taken away as they are
// read. Expected numbers therefore add up from one step of a test to the next.
std::size_t banners_count(const game_test::AdmobWorld& w, std::string_view kind) { return w.events(kind).size(); }

// A world whose slot 0 is the given unit; slots 1 and 2 are the fixture's.
game_test::AdmobWorld banners_world_with_slot0(AdPosition position, game::BannerAdSize size) {
    // The world is built directly in the caller's variable by guaranteed copy elision, so it is
    // neither copied nor moved on return.
    return game_test::AdmobWorld(banners_setup([position, size](game::AdmobManager& m) {
        m._BannerAdUnit.at(0)._AdPosition = position;
        m._BannerAdUnit.at(0).adSize = size;
    }));
}

}  // namespace

TEST(AdmobBanners, StartUpPreparesOneIdleSlotPerUnit) {
    game_test::AdmobWorld w(banners_setup());
    const auto& m = w.manager();
    // Asserted before the loop, because banners_flags throws on a missing slot and the sizes would
    // then go unreported.
    ASSERT_EQ(m._bannerViews.size(), 3U);
    ASSERT_EQ(m._bannerLoaded.size(), 3U);
    ASSERT_EQ(m._bannerShowing.size(), 3U);
    ASSERT_EQ(m._bannerShowingForAllADs.size(), 3U);
    for (std::size_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(banners_flags(m, slot), banners_idle) << "slot " << slot;
    }
    EXPECT_EQ(banners_count(w, "ads_banner_create"), 0U) << "a view is made only when a slot is first shown";
}

TEST(AdmobBanners, ShowingTwiceMakesOneViewAndOneLoadThenTheLoadPutsItOnScreen) {
    game_test::AdmobWorld w(banners_setup());
    auto& m = w.manager();
    m.Show_BannerAd(0);
    // No simulated time passes between the two shows, so the second one meets a slot whose load is
    // still pending.
    m.Show_BannerAd(0);
    EXPECT_EQ(banners_flags(m, 0), banners_loading_to_show);
    EXPECT_EQ(banners_count(w, "ads_banner_create"), 1U);
    EXPECT_EQ(banners_count(w, "ads_banner_load"), 1U);
    const auto& view = banners_view(m, 0);
    EXPECT_EQ(view.unit_id(), game::TestAdUnitIds::banner);
    EXPECT_EQ(view.position(), AdPosition::Top);
    EXPECT_EQ(view.size(), AdSize::banner());

    // Drops the lines written by the shows, so that the next take holds the load's lines alone.
    banners_take_status(w);
    w.run_seconds(banners_load_wait);
    EXPECT_EQ(banners_flags(m, 0), banners_on_screen);
    EXPECT_TRUE(view.visible());
    // 320 by 50 at the simulated screen's 2.625 pixels a unit.
    EXPECT_EQ(banners_take_status(w), (std::vector<std::string>{
                                   "Banner view loaded an ad with response : " + view.response_info(),
                                   "Ad Height: 131.25, width: 840",
                               }));
    // With an empty response the expected status line above would still match, so the text is
    // checked to be there.
    EXPECT_FALSE(view.response_info().empty());

    m.Show_BannerAd(0);
    EXPECT_EQ(banners_count(w, "ads_banner_load"), 1U) << "a slot on screen is left alone";
}

TEST(AdmobBanners, HiddenBeforeItsLoadCompletesTheBannerNeverComesOnScreenAndALaterShowOnlyShowsIt) {
    game_test::AdmobWorld w(banners_setup());
    auto& m = w.manager();
    m.Show_BannerAd(1);
    // Hiding during a load clears only the wish to show; the view and its pending load stay, which
    // is why the later show needs neither a new view nor a second load.
    m.Hide_BannerAd(1);
    EXPECT_EQ(banners_flags(m, 1), banners_loading_hidden);

    w.run_seconds(banners_load_wait);
    EXPECT_EQ(banners_flags(m, 1), banners_hidden_by_screen);
    EXPECT_FALSE(banners_view(m, 1).visible());
    for (const auto& e : w.events("ads_banner_loaded")) {
        EXPECT_FALSE(e["visible"].get<bool>()) << "never on screen, not even for the frame of its load";
    }

    m.Show_BannerAd(1);
    EXPECT_EQ(banners_flags(m, 1), banners_on_screen);
    EXPECT_TRUE(banners_view(m, 1).visible());
    EXPECT_EQ(banners_count(w, "ads_banner_create"), 1U);
    EXPECT_EQ(banners_count(w, "ads_banner_load"), 1U);
}

TEST(AdmobBanners, AFailedLoadWaitsForAHideAndAShowWhichReplaceTheFailedView) {
    game_test::AdmobWorld w(banners_setup());
    auto& m = w.manager();
    // Set ahead of the show, so that the load it starts ends without a fill.
    w.sdk().network().set_outcome(AdFormat::banner, LoadOutcome::no_fill());
    m.Show_BannerAd(0);
    banners_take_status(w);
    w.run_seconds(banners_load_wait);
    const auto failed = w.events("ads_banner_load_failed");
    ASSERT_EQ(failed.size(), 1U);
    // Rebuilt from the logged event, so the expected status line follows whatever code, domain and
    // message the simulated network gives.
    const platform::ads::AdError error{failed[0]["code"].get<int>(), failed[0]["domain"].get<std::string>(),
                                       failed[0]["message"].get<std::string>()};
    EXPECT_EQ(banners_take_status(w),
              (std::vector<std::string>{"_bannerViews 0 Banner ad failed to load with error: " + error.full_text()}));
    // These are the same flags as during a pending load, so the flags alone cannot tell a failed
    // slot from a loading one.
    EXPECT_EQ(banners_flags(m, 0), banners_loading_to_show) << "load failed, to show";

    m.Show_BannerAd(0);
    w.run_seconds(banners_load_wait);
    EXPECT_EQ(banners_count(w, "ads_banner_load"), 1U) << "no retry while the slot is meant to be on screen";

    w.sdk().network().set_outcome(AdFormat::banner, LoadOutcome::fill());
    // A shared copy keeps the old view alive after the slot lets go of it. That allows destroyed()
    // to be asked later, and it rules out the new view reusing the old address, which would upset
    // the comparison below.
    const std::shared_ptr<platform::ads::BannerView> failed_view = m._bannerViews[0];
    // The hide clears the showing flag. Without it the next show would be ignored, as the one
    // above was, since the slot still counts as meant to be on screen.
    m.Hide_BannerAd(0);
    m.Show_BannerAd(0);
    EXPECT_TRUE(failed_view->destroyed()) << "the failed view goes through the SDK";
    EXPECT_NE(m._bannerViews[0], failed_view);
    EXPECT_EQ(banners_count(w, "ads_banner_load"), 2U);
    w.run_seconds(banners_load_wait);
    EXPECT_EQ(banners_flags(m, 0), banners_on_screen);
    EXPECT_TRUE(banners_view(m, 0).visible());
}

TEST(AdmobBanners, DestroyingASlotHiddenForAFullScreenAdKeepsItFromComingBack) {
    game_test::AdmobWorld w(banners_setup([](game::AdmobManager& m) { m.HideBannerWhenShowingFullScreenAd = true; }));
    auto& m = w.manager();
    m.Show_BannerAd(0);
    m.Show_BannerAd(1);
    w.run_seconds(banners_load_wait);
    m.HideActiveBanners();
    ASSERT_EQ(banners_flags(m, 0), banners_hidden_for_ad);
    const std::shared_ptr<platform::ads::BannerView> view0 = m._bannerViews[0];

    banners_take_status(w);
    // Destroying must also clear the for-all-ads flag; if it stayed set, ShowActiveBanners would
    // pick up a slot that has no view any more.
    m.Destroy_BannerAd(0);
    EXPECT_EQ(banners_take_status(w), (std::vector<std::string>{"_Banner Destroy Called"}));
    EXPECT_TRUE(view0->destroyed());
    EXPECT_EQ(banners_flags(m, 0), banners_idle);

    m.ShowActiveBanners();
    EXPECT_EQ(banners_flags(m, 0), banners_idle);
    // Slot 1 was hidden by the same call and not destroyed, so its return shows that
    // ShowActiveBanners did run its course.
    EXPECT_EQ(banners_flags(m, 1), banners_on_screen);

    // The next show makes a new view and loads it.
    m.Show_BannerAd(0);
    // Three in the whole run: slot 0, slot 1, then slot 0 again after its destroy.
    EXPECT_EQ(banners_count(w, "ads_banner_create"), 3U);
    m.Destroy_BannerAd(2);  // a slot without a view: the flags cleared, the status written
    EXPECT_EQ(banners_flags(m, 2), banners_idle);
    // count_status still includes the line already taken above: one destroy for slot 0 and one for
    // slot 2 make 2.
    EXPECT_EQ(w.count_status("_Banner Destroy Called"), 2);
}

TEST(AdmobBanners, ACollapsibleSlotAsksForTheCollapsibleExtraOnlyAtTheTopOrTheBottom) {
    struct Case {
        AdPosition position;
        std::map<std::string, std::string, std::less<>> extras;
    };
    const std::vector<Case> cases = {
        {AdPosition::Bottom, {{"collapsible", "bottom"}}},
        {AdPosition::Top, {{"collapsible", "top"}}},
        {AdPosition::TopLeft, {}},
        {AdPosition::Center, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(platform::ads::to_string(c.position)));
        auto w = banners_world_with_slot0(c.position, game::BannerAdSize::collapsible);
        w.manager().Show_BannerAd(0);
        const auto& view = banners_view(w.manager(), 0);
        EXPECT_EQ(view.request().extras, c.extras);
        EXPECT_EQ(view.size(), AdSize::banner()) << "a collapsible banner is a standard banner";
        EXPECT_EQ(view.position(), c.position);
        const auto loads = w.events("ads_banner_load");
        ASSERT_EQ(loads.size(), 1U);
        EXPECT_EQ(loads[0]["slot"], 0);
    }
    // Only the collapsible size carries the extra, wherever it sits.
    auto w = banners_world_with_slot0(AdPosition::Bottom, game::BannerAdSize::Banner);
    w.manager().Show_BannerAd(0);
    EXPECT_TRUE(banners_view(w.manager(), 0).request().extras.empty());
}

TEST(AdmobBanners, TheSizeIsResolvedAnewOnEveryRead) {
    game_test::AdmobWorld w(banners_setup());
    auto& sdk = w.sdk();
    struct Case {
        game::BannerAdSize size;
        AdSize expected;
    };
    const std::vector<Case> cases = {
        {game::BannerAdSize::Banner, AdSize::banner()},
        {game::BannerAdSize::MediumRectangle, AdSize::medium_rectangle()},
        {game::BannerAdSize::IABBanner, AdSize::iab_banner()},
        {game::BannerAdSize::Leaderboard, AdSize::leaderboard()},
        {game::BannerAdSize::adaptiveSize, sdk.anchored_adaptive_size(AdSize::full_width)},
        {game::BannerAdSize::adaptiveCustomSize_500, sdk.anchored_adaptive_size(500)},
        {game::BannerAdSize::collapsible, AdSize::banner()},
    };
    // One unit serves all the cases, so a size left over from the previous case would show up as a
    // mismatch.
    game::_bannerAd unit;
    for (const auto& c : cases) {
        unit.adSize = c.size;
        // The call both returns the size and stores it in _adsize, so it has to come before the
        // check of the stored field.
        EXPECT_EQ(unit._AdSize(sdk), c.expected) << static_cast<int>(c.size);
        EXPECT_EQ(unit._adsize, c.expected);
    }
    EXPECT_EQ(sdk.anchored_adaptive_size(500).width, 500);
    EXPECT_EQ(sdk.anchored_adaptive_size(AdSize::full_width).kind, AdSize::Kind::anchored_adaptive);

    // An adaptive size follows the screen: a read after the width changed sees the new width.
    unit.adSize = game::BannerAdSize::adaptiveSize;
    // Configuring replaces the whole configuration, so a copy is taken and only the width changed,
    // which leaves the other settings as they were.
    auto config = sdk.network().config();
    config.screen_width_dp = 600;
    sdk.network().configure(config);
    EXPECT_EQ(unit._AdSize(sdk).width, 600);

    // A number that names no size keeps what was resolved last.
    unit.adSize = static_cast<game::BannerAdSize>(9);
    // The 600 comes from the adaptive read just above, so this check depends on that read having
    // been the last to resolve a size.
    EXPECT_EQ(unit._AdSize(sdk).width, 600);
}

TEST(AdmobBanners, ThePairsMakeRoomForFullScreenAndAppOpenAdsByTheirSwitches) {
    // Slot 0 sits at the top, slot 1 at the bottom, both on screen; slot 2 is hidden by its screen.
    struct Case {
        bool hide_for_full_screen;
        bool hide_top_for_app_open;
        bool app_open_pair;
        bool top_hidden;
        bool bottom_hidden;
    };
    // All eight combinations of the three inputs. The full-screen pair follows its own switch and
    // hides both banners. The app-open pair hides only the top one, and only with its switch on
    // and the full-screen switch off: {false, true, true} hides the top, while {true, true, true}
    // hides nothing.
    const std::vector<Case> cases = {
        {false, false, false, false, false}, {false, false, true, false, false},
        {true, false, false, true, true},    {true, false, true, false, false},
        {false, true, false, false, false},  {false, true, true, true, false},
        {true, true, false, true, true},     {true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "full-screen switch " << c.hide_for_full_screen << ", app-open switch "
                                          << c.hide_top_for_app_open << ", "
                                          << (c.app_open_pair ? "app-open pair" : "full-screen pair"));
        game_test::AdmobWorld w(banners_setup([&c](game::AdmobManager& m) {
            m.HideBannerWhenShowingFullScreenAd = c.hide_for_full_screen;
            m.HideTopBannersWhenShowingAppOpen = c.hide_top_for_app_open;
        }));
        auto& m = w.manager();
        for (int slot = 0; slot < 3; ++slot) {
            m.Show_BannerAd(slot);
        }
        // Hidden while still loading, so after the wait slot 2 is loaded but off screen, without
        // the for-all-ads flag.
        m.Hide_BannerAd(2);
        w.run_seconds(banners_load_wait);

        c.app_open_pair ? m.HideActiveBannersForAppOpen() : m.HideActiveBanners();
        EXPECT_EQ(banners_flags(m, 0), c.top_hidden ? banners_hidden_for_ad : banners_on_screen);
        EXPECT_EQ(banners_flags(m, 1), c.bottom_hidden ? banners_hidden_for_ad : banners_on_screen);
        EXPECT_EQ(banners_view(m, 0).visible(), !c.top_hidden);
        EXPECT_EQ(banners_view(m, 1).visible(), !c.bottom_hidden);
        EXPECT_EQ(banners_flags(m, 2), banners_hidden_by_screen);

        // The show must come from the same pair as the hide. In rows where nothing was hidden it
        // has to leave the banners on screen as they are.
        c.app_open_pair ? m.ShowActiveBannersForAppOpen() : m.ShowActiveBanners();
        EXPECT_EQ(banners_flags(m, 0), banners_on_screen);
        EXPECT_EQ(banners_flags(m, 1), banners_on_screen);
        EXPECT_TRUE(banners_view(m, 0).visible());
        EXPECT_TRUE(banners_view(m, 1).visible());
        EXPECT_EQ(banners_flags(m, 2), banners_hidden_by_screen) << "hidden by its screen, it stays hidden";
    }
}

TEST(AdmobBanners, ABannerHiddenByItsScreenWhileHiddenForAFullScreenAdStillComesBack) {
    game_test::AdmobWorld w(banners_setup([](game::AdmobManager& m) { m.HideBannerWhenShowingFullScreenAd = true; }));
    auto& m = w.manager();
    m.Show_BannerAd(0);
    w.run_seconds(banners_load_wait);
    m.HideActiveBanners();
    // Unlike a destroy, a hide leaves the for-all-ads flag set on such a slot, so the flags do not
    // change and the next ShowActiveBanners restores it.
    m.Hide_BannerAd(0);
    EXPECT_EQ(banners_flags(m, 0), banners_hidden_for_ad);
    m.ShowActiveBanners();
    EXPECT_EQ(banners_flags(m, 0), banners_on_screen);
}

TEST(AdmobBanners, ANumberOutsideTheSlotsIsTurnedAwayWithAStatusLine) {
    game_test::AdmobWorld w(banners_setup());
    auto& m = w.manager();
    banners_take_status(w);
    // Valid slots are 0 to 2, so 3 is the first number past the end, and -1 covers the lower side.
    m.Show_BannerAd(3);
    m.Hide_BannerAd(-1);
    m.Destroy_BannerAd(7);
    // The facade passes the number on unchecked, so the manager writes the same line as for a
    // direct call.
    w.facade().ShowBannerAd_Admob(3);
    EXPECT_EQ(banners_take_status(w), (std::vector<std::string>{
                                   "_bannerViews 3 is Out of bound",
                                   "_bannerViews -1 is Out of bound",
                                   "_bannerViews 7 is Out of bound",
                                   "_bannerViews 3 is Out of bound",
                               }));
    EXPECT_EQ(banners_count(w, "ads_banner_create"), 0U);
    EXPECT_EQ(m._bannerViews.size(), 3U);
}

TEST(AdmobBanners, OnLowMemoryAShowDoesNothingSilentlyWhileHideAndDestroyStillWork) {
    game_test::AdmobWorld w(banners_setup());
    auto& m = w.manager();
    m.Show_BannerAd(0);
    // Set only after slot 0 has its view, because a show on low memory would not make one and
    // there would be nothing to hide or destroy.
    m.lowRam = true;
    // Takes every status line rather than just the banners' ones, so the check below proves the
    // refused show wrote nothing at all.
    w.take_status();
    m.Show_BannerAd(1);
    EXPECT_TRUE(w.take_status().empty());
    EXPECT_EQ(banners_flags(m, 1), banners_idle);

    m.Hide_BannerAd(0);
    EXPECT_FALSE(m._bannerShowing[0]);
    m.Destroy_BannerAd(0);
    EXPECT_EQ(banners_flags(m, 0), banners_idle);
    EXPECT_EQ(banners_take_status(w), (std::vector<std::string>{"_Banner Destroy Called"}));
}

TEST(AdmobBanners, TheFacadesBannerRequestsReachTheManagerAndAreRecorded) {
    game_test::AdmobWorld w(banners_setup());
    auto& m = w.manager();
    w.facade().ShowBannerAd_Admob(2);
    EXPECT_EQ(banners_flags(m, 2), banners_loading_to_show);
    w.facade().HideBannerAd_Admob(2);
    EXPECT_EQ(banners_flags(m, 2), banners_loading_hidden);
    const auto requests = w.events("ad_request");
    // Guards the size() - 2 below, which would wrap round to a huge index if fewer than two
    // requests were recorded.
    ASSERT_GE(requests.size(), 2U);
    // Read from the end, so requests recorded earlier in the run do not shift the two that matter
    // here.
    EXPECT_EQ(requests[requests.size() - 2]["op"], "ShowBannerAd_Admob");
    EXPECT_EQ(requests[requests.size() - 2]["index"], 2);
    EXPECT_EQ(requests.back()["op"], "HideBannerAd_Admob");
    EXPECT_EQ(requests.back()["index"], 2);
    EXPECT_EQ(banners_view(m, 2).size(), AdSize::medium_rectangle());
}

}  // namespace admob_banners_test
