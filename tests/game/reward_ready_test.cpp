// The reward-ready button and the ad test panel: the button waits, its children hidden, until a
// rewarded ad is ready, checking in real time while the game is paused; the panel's rewards are
// written whatever the facade's DebugMode says.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "platform/ads/network.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/ads_controller.h"
#include "game/ads/reward_ready_check.h"
#include "game/ads/testingads.h"
#include "admob_world.h"

namespace reward_ready_test {

namespace {

using platform::ads::AdFormat;
using platform::ads::LoadOutcome;

// Start-up as usual: the first rewarded load is asked for at 2 s and answers at 3 s.
game_test::AdmobSetup reward_ready_setup(bool rewarded_fills) {
    game_test::AdmobSetup setup;
    setup.configure = [](game::AdmobManager& m) { m.CanShowAppOpen = false; };
    setup.sdk_setup = [rewarded_fills](platform::ads::MobileAds& sdk) {
        sdk.network().set_outcome(AdFormat::rewarded, rewarded_fills ? LoadOutcome::fill() : LoadOutcome::no_fill());
        sdk.network().set_viewer(platform::ads::ViewerMode::manual);
    };
    return setup;
}

// A skip-by-ad button: /Skip with a Button, and, when asked, a child with a grandchild.
struct ReadyButton {
    engine::SceneObject* button = nullptr;
    engine::SceneObject* child = nullptr;
    engine::SceneObject* grandchild = nullptr;
    game::RewardReadyCheck* check = nullptr;

    [[nodiscard]] bool interactable() const { return button->get_component<engine::Button>()->interactable; }
};

ReadyButton make_ready_button(engine::World& world, bool with_children) {
    ReadyButton b;
    b.button = &world.create_object("Skip");
    b.button->add_component<engine::Button>();
    if (with_children) {
        b.child = &world.create_object("Label", b.button);
        b.grandchild = &world.create_object("Icon", b.child);
        b.grandchild->set_active(false);  // collected although inactive
    }
    b.check = &b.button->add_component<game::RewardReadyCheck>();
    return b;
}

}  // namespace

TEST(RewardReadyCheck, WaitsWithItsNestedChildrenHiddenAndChecksInRealTimeWhilePaused) {
    game_test::AdmobWorld w(reward_ready_setup(true));
    w.world.set_time_scale(0.0F);
    ReadyButton b = make_ready_button(w.world, true);
    EXPECT_FALSE(b.interactable());
    EXPECT_TRUE(b.button->active_self());
    EXPECT_FALSE(b.child->active_self());
    EXPECT_FALSE(b.grandchild->active_self());
    ASSERT_EQ(b.check->heirarchy.size(), 3U);
    EXPECT_EQ(b.check->heirarchy[0].get(), b.button);

    w.run_seconds(3.5);  // ready at 3 s; the next check is at 4 s
    ASSERT_TRUE(w.manager().IsReady(game::FullScreenKind::rewarded, 0));
    EXPECT_FALSE(b.interactable());
    w.run_seconds(0.5);
    EXPECT_TRUE(b.interactable()) << "the checks wait in real time, the game stands still";
    EXPECT_TRUE(b.child->active_self());
    EXPECT_TRUE(b.grandchild->active_self());

    // The ad watched and its slot empty again: the button stays offered.
    w.facade().ShowRewardedAd_Admob([] {});
    w.step();
    ASSERT_FALSE(w.network().close().has_value());
    w.step();
    ASSERT_FALSE(w.manager().IsReady(game::FullScreenKind::rewarded, 0));
    w.run_seconds(3);
    EXPECT_TRUE(b.interactable());

    // Enabled again with no ad in the slot, it starts over.
    b.check->set_enabled(false);
    w.manager().DestroyRewardedlAd(0);
    b.check->set_enabled(true);
    EXPECT_FALSE(b.interactable());
    EXPECT_FALSE(b.grandchild->active_self());
}

TEST(RewardReadyCheck, OnlyARewardedAdCountsAndAButtonWithoutChildrenOnlyChangesItsFlag) {
    game_test::AdmobWorld w(reward_ready_setup(false));
    ReadyButton b = make_ready_button(w.world, false);
    w.run_seconds(6);
    ASSERT_TRUE(w.manager().IsReady(game::FullScreenKind::rewarded_interstitial, 0));
    EXPECT_FALSE(b.interactable()) << "a ready rewarded interstitial leaves it waiting";
    EXPECT_TRUE(b.check->heirarchy.empty());
    EXPECT_TRUE(b.button->active_self());
}

TEST(RewardReadyCheck, WithNoFacadeItKeepsWaiting) {
    game_test::AdmobWorld w(reward_ready_setup(true));
    w.run_seconds(4);
    ASSERT_TRUE(w.manager().IsReady(game::FullScreenKind::rewarded, 0));
    game::AdsController::Instance = {};
    ReadyButton b = make_ready_button(w.world, true);
    w.run_seconds(6);
    EXPECT_FALSE(b.interactable());
    EXPECT_FALSE(b.child->active_self());
}

TEST(Testingads, ItsRewardIsWrittenAlsoWithDebugModeOff) {
    game_test::AdmobSetup setup = reward_ready_setup(true);
    setup.debug_mode = false;
    game_test::AdmobWorld w(std::move(setup));
    w.run_seconds(4);
    engine::SceneObject& panel = w.world.create_object("Ad_Test_Panel");
    auto& ads = panel.add_component<game::Testingads>();

    ads.ShowRewarded_Admob();
    w.step();
    ASSERT_FALSE(w.network().reward().has_value());
    EXPECT_EQ(w.count_status("REWARDED"), 1);
    ASSERT_FALSE(w.network().close().has_value());
    w.step();

    ads.ShowBanner_Admob(2);
    EXPECT_TRUE(w.manager()._bannerShowing[2]);
    ads.HideBanner_Admob(2);
    EXPECT_FALSE(w.manager()._bannerShowing[2]);
    ads.ShowRewarded_MAX();
    w.run_seconds(2);
    // The consent gatherer's two lines are written whatever DebugMode says; nothing else is.
    EXPECT_EQ(w.status_lines(),
              (std::vector<std::string>{"Gathering consent.", "Consent information updated.", "REWARDED"}));
}

}  // namespace reward_ready_test
