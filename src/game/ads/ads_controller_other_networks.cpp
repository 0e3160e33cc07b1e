// The Max and ThirdNet columns. Max was taken out of the game: each of its operations says so in
// the status log and does nothing else, so a screen left bound to one shows no ad and never hears
// back. ThirdNet holds the place of a network never added: its operations do nothing at all.

#include <string>

#include "game/ads/ads_controller.h"

namespace game {

namespace {
const std::string max_removed_status = "Max SDK is removed from project, Please Add";
}  // namespace

// ---- Max ------------------------------------------------------------------------------------------

void AdsController::ShowBannerAd_Max(int /*index*/) { PrintStatus(world(), max_removed_status, false); }
void AdsController::HideBannerAd_Max(int /*index*/) { PrintStatus(world(), max_removed_status, false); }
void AdsController::HideAllBanners_Max() { PrintStatus(world(), max_removed_status, false); }
void AdsController::ShowInterstitialAd_Max() { PrintStatus(world(), max_removed_status, false); }
void AdsController::ShowInterstitialAd_Loading_Max() { PrintStatus(world(), max_removed_status, false); }
void AdsController::ShowRewardedAd_Max(const Callback& /*reward*/) { PrintStatus(world(), max_removed_status, false); }
void AdsController::ShowRewardedAd_Max(const Callback& /*reward*/, const Callback& /*failed*/) {
    PrintStatus(world(), max_removed_status, false);
}
void AdsController::ShowRewardedAd_Loading_Max(const Callback& /*reward*/, const Callback& /*failed*/) {
    PrintStatus(world(), max_removed_status, false);
}
void AdsController::ShowRewardedAd_Loading_Max(int /*index*/, const Callback& /*reward*/, const Callback& /*failed*/) {
    PrintStatus(world(), max_removed_status, false);
}
void AdsController::ShowRewardedInterstitialAd_Max(const Callback& /*reward*/) {
    PrintStatus(world(), max_removed_status, false);
}
void AdsController::ShowRewardedInterstitialAd_Max(const Callback& /*reward*/, const Callback& /*failed*/) {
    PrintStatus(world(), max_removed_status, false);
}
void AdsController::ShowRewardedInterstitialAd_Max(int /*index*/, const Callback& /*reward*/, const Callback& /*failed*/) {
    PrintStatus(world(), max_removed_status, false);
}
void AdsController::ShowRewardedInterstitialAd_Loading_Max(int /*index*/, const Callback& /*reward*/, const Callback& /*failed*/) {
    PrintStatus(world(), max_removed_status, false);
}
void AdsController::ShowDebugger_Max() {}

// The Max triggers hand a reward to operations that never call it: one status line each, from the
// operation they reach.
void AdsController::Test_ShowReward_Max() { ShowRewardedAd_Max(bound_to(&AdsController::Test_Reward_Max)); }
void AdsController::Test_ShowRewardedAd_Loading_Max() {
    ShowRewardedAd_Loading_Max(bound_to(&AdsController::Test_Reward_Max), {});
}
void AdsController::Test_ShowRewardedInsterstitialAd_Max() {
    ShowRewardedInterstitialAd_Max(bound_to(&AdsController::Test_Reward_Max));
}
void AdsController::Test_Reward_Max() { PrintStatus(world(), "Reward Given Max", false); }

// ---- ThirdNet -------------------------------------------------------------------------------------

void AdsController::ShowBannerAd_ThirdNet(int /*index*/) {}
void AdsController::HideBannerAd_ThirdNet(int /*index*/) {}
void AdsController::HideAllBanners_ThirdNet() {}
void AdsController::DestroyBannerAd_ThirdNet(int /*index*/) {}
void AdsController::ShowInterstitialAd_ThirdNet() {}
void AdsController::ShowInterstitialAd_Loading_ThirdNet() {}
void AdsController::ShowRewardedAd_ThirdNet(const Callback& /*reward*/) {}
void AdsController::ShowRewardedAd_ThirdNet(const Callback& /*reward*/, const Callback& /*failed*/) {}
void AdsController::ShowRewardedAd_Loading_ThirdNet(const Callback& /*reward*/, const Callback& /*failed*/) {}
void AdsController::Test_ShowReward_ThirdNet() {}
void AdsController::Test_ShowRewardedAd_Loading_ThirdNet() {}

}  // namespace game
