#include "game/ads/admob/admob_manager.h"

namespace game {

void AdmobManager::LoadAppOpenAd() {}
void AdmobManager::ShowAppOpenAdIfAvailable() {}
void AdmobManager::DestroyAppOpenAd() {}
void AdmobManager::OnAppStateChanged(platform::ads::AppState /*state*/) {}
void AdmobManager::RegisterEventHandlers(const Ad& /*ad*/) {}
bool AdmobManager::AnyFullScreenAdShowing_Admob() const { return AnyFullScreenAdShowing(); }

}  // namespace game
