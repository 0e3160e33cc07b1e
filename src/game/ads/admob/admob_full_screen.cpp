#include "game/ads/admob/admob_manager.h"

namespace game {

void AdmobManager::RequestAndLoadInterstitialAd(int /*index*/) {}
void AdmobManager::RequestAndLoadRewardedAd(int /*index*/) {}
void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int /*index*/) {}
void AdmobManager::ShowInterstitialAd(int /*index*/) {}
void AdmobManager::DestroyInterstitialAd(int /*index*/) {}
void AdmobManager::DestroyRewardedlAd(int /*index*/) {}
void AdmobManager::DestroyRewarded_InterstitalAd(int /*index*/) {}
bool AdmobManager::AnyFullScreenAdShowing() const {
    return isShowingInterstitial || isShowingRewarded || isShowingRewardedInterstitial || isShowingAppopen;
}

}  // namespace game
