/*
 * Passes the presses of a test panel on to the ad facade, which each handler looks up afresh
 * through `AdsController::reach` with the name of the call it is about to make. Where the lookup
 * gives null, the press ends there. The calls for rewarded kinds also hand over a callback from
 * `reward`, which leads back to `REWARD` on this panel. The panel itself keeps no state between
 * presses, so its handlers need no order among themselves.
 */
#include "game/ads/testingads.h"

#include <string_view>
#include <utility>

#include "engine/core/world.h"
#include "game/ads/admob/admob_manager.h"

namespace game {

namespace {

// Two lookups can come up empty, the facade and its manager handle. Both end as null, so a caller
// needs only one test.
AdmobManager* test_panel_manager(engine::World& world, std::string_view request) {
    AdsController* ads = AdsController::reach(world, request);
    return ads != nullptr ? ads->_admobManager.get() : nullptr;
}

}  // namespace

void Testingads::describe(engine::TypeBuilder<Testingads>& t) {
    // The registered strings are literals of their own: renaming a method leaves the name it is
    // registered under unchanged.
    t.operation<&Testingads::ShowBanner_Admob>("ShowBanner_Admob")
        .operation<&Testingads::HideBanner_Admob>("HideBanner_Admob")
        .operation<&Testingads::DestroyBanner_Admob>("DestroyBanner_Admob")
        .operation<&Testingads::ShowInterStitial_Admob>("ShowInterStitial_Admob")
        .operation<&Testingads::ShowInterStitialLoading_Admob>("ShowInterStitialLoading_Admob")
        .operation<&Testingads::ShowRewarded_Admob>("ShowRewarded_Admob")
        .operation<&Testingads::ShowRewardedLoading_Admob>("ShowRewardedLoading_Admob")
        .operation<&Testingads::ShowRewardedInterstitial_Admob>("ShowRewardedInterstitial_Admob")
        .operation<&Testingads::ShowRewardedInterstitialLoading_Admob>("ShowRewardedInterstitialLoading_Admob")
        .operation<&Testingads::REWARD>("REWARD")
        .operation<&Testingads::ShowBanner_MAX>("ShowBanner_MAX")
        .operation<&Testingads::HideBanner_MAX>("HideBanner_MAX")
        .operation<&Testingads::ShowInterStitial_MAX>("ShowInterStitial_MAX")
        .operation<&Testingads::ShowRewarded_MAX>("ShowRewarded_MAX");
}

void Testingads::ShowBanner_Admob(int index) {
    if (AdsController* ads = AdsController::reach(world(), "ShowBannerAd_Admob")) {
        ads->ShowBannerAd_Admob(index);
    }
}

void Testingads::HideBanner_Admob(int index) {
    if (AdmobManager* manager = test_panel_manager(world(), "Hide_BannerAd")) {
        manager->Hide_BannerAd(index);
    }
}

void Testingads::DestroyBanner_Admob(int index) {
    if (AdmobManager* manager = test_panel_manager(world(), "Destroy_BannerAd")) {
        manager->Destroy_BannerAd(index);
    }
}

void Testingads::ShowInterStitial_Admob() {
    if (AdsController* ads = AdsController::reach(world(), "ShowInterstitialAd_Admob")) {
        ads->ShowInterstitialAd_Admob();
    }
}

void Testingads::ShowInterStitialLoading_Admob() {
    if (AdsController* ads = AdsController::reach(world(), "ShowInterstitialAd_Loading_Admob")) {
        ads->ShowInterstitialAd_Loading_Admob();
    }
}

void Testingads::ShowRewarded_Admob() {
    if (AdsController* ads = AdsController::reach(world(), "ShowRewardedAd_Admob")) {
        // The callback is handed over, not run here, so the log line appears only if the facade
        // calls it.
        ads->ShowRewardedAd_Admob(reward());
    }
}

void Testingads::ShowRewardedLoading_Admob() {
    if (AdsController* ads = AdsController::reach(world(), "ShowRewardedAd_Loading_Admob")) {
        ads->ShowRewardedAd_Loading_Admob(reward());
    }
}

void Testingads::ShowRewardedInterstitial_Admob() {
    if (AdsController* ads = AdsController::reach(world(), "ShowRewardedInterstitialAd_Admob")) {
        ads->ShowRewardedInterstitialAd_Admob(reward());
    }
}

void Testingads::ShowRewardedInterstitialLoading_Admob() {
    // This facade name has no "Ad" before "_Loading", unlike the one for the plain rewarded kind.
    if (AdsController* ads = AdsController::reach(world(), "ShowRewardedInterstitial_Loading_Admob")) {
        ads->ShowRewardedInterstitial_Loading_Admob(reward());
    }
}

// Also registered as an operation, so the log line can be produced without showing an ad.
void Testingads::REWARD() { world().log().info("REWARDED"); }

void Testingads::ShowBanner_MAX(int index) {
    if (AdsController* ads = AdsController::reach(world(), "ShowBannerAd_Max")) {
        ads->ShowBannerAd_Max(index);
    }
}

void Testingads::HideBanner_MAX(int index) {
    // Unlike its Admob counterpart, this goes through the facade's own operation and touches no
    // manager.
    if (AdsController* ads = AdsController::reach(world(), "HideBannerAd_Max")) {
        ads->HideBannerAd_Max(index);
    }
}

void Testingads::ShowInterStitial_MAX() {
    if (AdsController* ads = AdsController::reach(world(), "ShowInterstitialAd_Max")) {
        ads->ShowInterstitialAd_Max();
    }
}

void Testingads::ShowRewarded_MAX() {
    if (AdsController* ads = AdsController::reach(world(), "ShowRewardedAd_Max")) {
        ads->ShowRewardedAd_Max(reward());
    }
}

AdsController::Callback Testingads::reward() {
    // Captures a handle instead of `this`, since the panel may be destroyed before the callback
    // runs and a raw pointer would then dangle. The handle is resolved at the moment of the call,
    // and a reward for a panel that is gone is dropped without a log line.
    return [self = handle<Testingads>()] {
        if (Testingads* panel = self.get()) {
            panel->REWARD();
        }
    };
}

}  // namespace game
