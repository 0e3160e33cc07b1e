// The facade's AdMob column: banners by slot, and the interstitial, rewarded and
// rewarded-interstitial shows, each public form passing slot 0 to its indexed form.

#include <cstddef>
#include <utility>

#include "game/ads/admob/admob_manager.h"
#include "game/ads/admob/full_screen_kind.h"
#include "game/ads/ads_controller.h"

namespace game {

// Banner requests go to the manager by slot; without one they are only recorded.
void AdsController::ShowBannerAd_Admob(int index) {
    record("ShowBannerAd_Admob", {{"index", index}});
    if (AdmobManager* manager = _admobManager.get()) {
        manager->Show_BannerAd(index);
    }
}

void AdsController::HideBannerAd_Admob(int index) {
    record("HideBannerAd_Admob", {{"index", index}});
    if (AdmobManager* manager = _admobManager.get()) {
        manager->Hide_BannerAd(index);
    }
}

void AdsController::DestroyBannerAd_Admob(int index) {
    if (AdmobManager* manager = _admobManager.get()) {
        manager->Destroy_BannerAd(index);
    }
}

void AdsController::HideAllBanners_Admob() {
    AdmobManager* manager = _admobManager.get();
    if (manager == nullptr) {
        return;
    }
    // The count is read once: hiding a slot never changes the configured units.
    const std::size_t slots = manager->_BannerAdUnit.size();
    for (std::size_t i = 0; i < slots; ++i) {
        manager->Hide_BannerAd(static_cast<int>(i));
    }
}

void AdsController::HideAllBanners_ALL() {
    if (_admobManager.alive()) {
        HideAllBanners_Admob();
    }
}

void AdsController::ShowInterstitialAd_Admob() {
    record("ShowInterstitialAd_Admob");
    ShowInterstitial_Admob(0);
}

void AdsController::ShowRewardedAd_Admob(Callback reward) { ShowRewardedAd_Admob(std::move(reward), {}); }

void AdsController::ShowRewardedAd_Admob(Callback reward, Callback failed) {
    record("ShowRewardedAd_Admob", {{"with_failed", static_cast<bool>(failed)}});
    ShowRewardedAd_Admob(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedInterstitialAd_Admob(Callback reward) {
    ShowRewardedInterstitialAd_Admob(0, std::move(reward), {});
}

void AdsController::ShowRewardedInterstitialAd_Admob(Callback reward, Callback failed) {
    ShowRewardedInterstitialAd_Admob(0, std::move(reward), std::move(failed));
}

// ---- the indexed forms ----------------------------------------------------------------------------

void AdsController::ShowInterstitial_Admob(int index) {
    AdmobManager* manager = _admobManager.get();
    if (manager == nullptr) {
        return;  // the missing reference was reported when the facade woke
    }
    if (manager->_InterstitialAdUnit.empty()) {
        PrintStatus(world(), "_InterstitialAdUnit is Null", false);
        return;
    }
    if (manager->IsReady(FullScreenKind::interstitial, index)) {
        manager->ShowInterstitialAd(index);
    } else {
        // Nothing shows now; the ad that loads waits in its slot for the next request.
        manager->RequestAndLoadInterstitialAd(index);
    }
}

void AdsController::ShowRewardedAd_Admob(int index, Callback reward, Callback failed) {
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
    if (!manager->_RewardedInterstitalAdUnit.empty() &&
        manager->IsReady(FullScreenKind::rewarded_interstitial, index)) {
        // The fallback is shown, and a rewarded ad loads meanwhile for the next request.
        manager->RequestAndLoadRewardedAd(index);
        manager->ShowRewardedInterstitalAd(index, std::move(reward), std::move(failed));
        return;
    }
    if (failed) {
        failed();
    }
    // The kind that was missed last is the one asked for: a rewarded interstitial.
    manager->RequestAndLoadRewarded_InterstitalAd(index);
}

void AdsController::ShowRewardedInterstitialAd_Admob(int index, Callback reward, Callback failed) {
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

// ---- test triggers --------------------------------------------------------------------------------

void AdsController::Test_ShowReward_Admob() { ShowRewardedAd_Admob(0, bound_to(&AdsController::Test_Reward), {}); }

void AdsController::Test_ShowRewardInter_Admob() {
    ShowRewardedInterstitialAd_Admob(0, bound_to(&AdsController::Test_Reward), {});
}

void AdsController::Test_Reward() { PrintStatus(world(), "Reward Given", false); }

AdsController::Callback AdsController::bound_to(void (AdsController::*method)()) {
    return [self = handle<AdsController>(), method] {
        if (AdsController* facade = self.get()) {
            (facade->*method)();
        }
    };
}

}  // namespace game
