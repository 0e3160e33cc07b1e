// Stand-ins for the facade's shows that the countdowns end in, until the facade's own definitions
// are merged: weak, so those win, and each as the facade's rewarded chain, rewarded-interstitial
// show and priority walks over [AdMob] do it. Remove this file with the declarations the header
// marks.

#include "game/ads/admob/admob_manager.h"
#include "game/ads/ads_controller.h"

namespace game {

// Tries the rewarded ad first and falls back to the rewarded interstitial, which needs both a
// non-empty unit and a ready ad. `failed` runs only when neither can be shown; a missing manager
// or an empty _RewardedAdUnit returns without calling either callback.
__attribute__((weak)) void AdsController::ShowRewardedAd_Admob(int index, Callback reward, Callback failed) {
    AdmobManager* manager = _admobManager.get();
    if (manager == nullptr) {
        return;
    }
    if (manager->_RewardedAdUnit.empty()) {
        PrintStatus(world(), "_RewardedAdUnit is Null", false);
        return;
    }
    if (manager->IsReady(FullScreenKind::rewarded, index)) {
        manager->ShowRewardedAd(index, std::move(reward), std::move(failed));
        return;
    }
    if (!manager->_RewardedInterstitalAdUnit.empty() && manager->IsReady(FullScreenKind::rewarded_interstitial, index)) {
        // The rewarded ad at this index was just found not ready, so a new one is requested while
        // the other kind takes its place.
        manager->RequestAndLoadRewardedAd(index);
        manager->ShowRewardedInterstitalAd(index, std::move(reward), std::move(failed));
        return;
    }
    // The callback may be empty: Test_ShowReward_All passes {} for it.
    if (failed) {
        failed();
    }
    manager->RequestAndLoadRewarded_InterstitalAd(index);
}

// Has no fallback to another kind: if no ad is ready, `failed` runs first and a load is requested
// after it.
__attribute__((weak)) void AdsController::ShowRewardedInterstitialAd_Admob(int index, Callback reward,
                                                                           Callback failed) {
    AdmobManager* manager = _admobManager.get();
    if (manager == nullptr) {
        return;
    }
    if (manager->IsReady(FullScreenKind::rewarded_interstitial, index)) {
        manager->ShowRewardedInterstitalAd(index, std::move(reward), std::move(failed));
        return;
    }
    if (failed) {
        failed();
    }
    manager->RequestAndLoadRewarded_InterstitalAd(index);
}

__attribute__((weak)) void AdsController::Test_Reward() { PrintStatus(world(), "Reward Given", false); }

__attribute__((weak)) void AdsController::Test_Reward_All() { PrintStatus(world(), "Reward Given All", false); }

// Looks at index 0 alone, and with no ad ready it neither shows nor requests one.
__attribute__((weak)) void AdsController::ShowInterstitialAd_All() {
    if (AdmobManager* manager = _admobManager.get(); manager != nullptr && manager->IsReady(FullScreenKind::interstitial, 0)) {
        manager->ShowInterstitialAd(0);
    }
}

// Readiness is tested here before handing over, because the indexed forms call `failed` and
// request a load when nothing is ready, while this walk must do neither. The callbacks are moved
// in one branch only, so they are handed on at most once.
__attribute__((weak)) void AdsController::ShowRewardedAd_All(Callback reward, Callback failed) {
    const AdmobManager* manager = _admobManager.get();
    if (manager == nullptr) {
        return;
    }
    if (manager->IsReady(FullScreenKind::rewarded, 0)) {
        ShowRewardedAd_Admob(0, std::move(reward), std::move(failed));
    } else if (manager->IsReady(FullScreenKind::rewarded_interstitial, 0)) {
        ShowRewardedInterstitialAd_Admob(0, std::move(reward), std::move(failed));
    }
}

// As in ShowRewardedAd_All, a call that finds nothing ready drops both callbacks uncalled.
__attribute__((weak)) void AdsController::ShowRewardedInterstitialAd_All(Callback reward, Callback failed) {
    if (const AdmobManager* manager = _admobManager.get();
        manager != nullptr && manager->IsReady(FullScreenKind::rewarded_interstitial, 0)) {
        ShowRewardedInterstitialAd_Admob(0, std::move(reward), std::move(failed));
    }
}

}  // namespace game
