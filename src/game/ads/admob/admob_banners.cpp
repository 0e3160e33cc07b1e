#include "game/ads/admob/admob_manager.h"

namespace game {

platform::ads::AdSize _bannerAd::_AdSize(const platform::ads::MobileAds& /*sdk*/) { return _adsize; }

void AdmobManager::Show_BannerAd(int /*index*/) {}
void AdmobManager::Hide_BannerAd(int /*index*/) {}
void AdmobManager::Destroy_BannerAd(int /*index*/) {}
void AdmobManager::HideActiveBanners() {}
void AdmobManager::ShowActiveBanners() {}
void AdmobManager::HideActiveBannersForAppOpen() {}
void AdmobManager::ShowActiveBannersForAppOpen() {}
void AdmobManager::InitializeBannerViews() {}
std::shared_ptr<platform::ads::BannerView> AdmobManager::RequestBanner(int /*index*/) { return nullptr; }
platform::ads::AdRequest AdmobManager::CreateAdRequest() const { return {}; }
void AdmobManager::OnBannerAdLoaded(int /*index*/) {}
void AdmobManager::OnBannerAdLoadFailed(const platform::ads::AdError& /*error*/, int /*index*/) {}

}  // namespace game
