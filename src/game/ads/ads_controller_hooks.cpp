// The facade's part in a full-screen ad: it hides the banners and shows the black backdrop while
// one covers the screen, and undoes both when it closes. Also the scene change of the test panel,
// and the registration of every operation of the facade's networks.

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/ads_controller.h"
#include "game/common/scene_index.h"

namespace game {

// Added on every enable and never removed: after a re-enable each notification reaches the facade
// once more, and hiding or showing twice is the same as once.
void AdsController::on_enable() {
    AdmobManager* manager = _admobManager.get();
    if (manager == nullptr) {
        return;
    }
    manager->FullScreenAd_Shown.push_back(bound_to(&AdsController::HideActiveBanners_All));
    manager->FullScreenAd_Closed.push_back(bound_to(&AdsController::ShowActiveBanners_All));
}

void AdsController::HideActiveBanners_All() {
    if (AdmobManager* manager = _admobManager.get()) {
        manager->HideActiveBanners();
    }
    // Without a backdrop the banners still go; the ad covers the game by itself.
    if (engine::SceneObject* backdrop = BlackBackgroundImage.get()) {
        backdrop->set_active(true);
    }
}

void AdsController::ShowActiveBanners_All() {
    if (engine::SceneObject* backdrop = BlackBackgroundImage.get()) {
        backdrop->set_active(false);
    }
    if (AdmobManager* manager = _admobManager.get()) {
        manager->ShowActiveBanners();
    }
}

void AdsController::scenechange() { world().load_scene(scene_index::menu); }

void AdsController::describe_networks(engine::TypeBuilder<AdsController>& t) {
    t.field("isAdMobActive", &AdsController::isAdMobActive)
        .about("AdMob is switched on; nothing reads it")
        .field("isThirdNetActive", &AdsController::isThirdNetActive)
        .about("the third network is switched on; nothing reads it")
        .field("isMaxActive", &AdsController::isMaxActive)
        .about("Max is switched on; nothing reads it")
        .field("adPriority", &AdsController::adPriority)
        .about("the networks the priority walks try, in order: 0 is AdMob, any other number none")
        .operation<&AdsController::DestroyBannerAd_Admob>("DestroyBannerAd_Admob")
        .operation<&AdsController::HideAllBanners_Admob>("HideAllBanners_Admob")
        .operation<&AdsController::HideAllBanners_ALL>("HideAllBanners_ALL")
        .operation<&AdsController::ShowInterstitialAd_All>("ShowInterstitialAd_All")
        .operation<&AdsController::ShowBannerAd_Max>("ShowBannerAd_Max")
        .operation<&AdsController::HideBannerAd_Max>("HideBannerAd_Max")
        .operation<&AdsController::HideAllBanners_Max>("HideAllBanners_Max")
        .operation<&AdsController::ShowInterstitialAd_Max>("ShowInterstitialAd_Max")
        .operation<&AdsController::ShowInterstitialAd_Loading_Max>("ShowInterstitialAd_Loading_Max")
        .operation<&AdsController::ShowDebugger_Max>("ShowDebugger_Max")
        .operation<&AdsController::ShowBannerAd_ThirdNet>("ShowBannerAd_ThirdNet")
        .operation<&AdsController::HideBannerAd_ThirdNet>("HideBannerAd_ThirdNet")
        .operation<&AdsController::HideAllBanners_ThirdNet>("HideAllBanners_ThirdNet")
        .operation<&AdsController::DestroyBannerAd_ThirdNet>("DestroyBannerAd_ThirdNet")
        .operation<&AdsController::ShowInterstitialAd_ThirdNet>("ShowInterstitialAd_ThirdNet")
        .operation<&AdsController::ShowInterstitialAd_Loading_ThirdNet>("ShowInterstitialAd_Loading_ThirdNet")
        .operation<&AdsController::Test_ShowReward_Admob>("Test_ShowReward_Admob")
        .operation<&AdsController::Test_ShowRewardInter_Admob>("Test_ShowRewardInter_Admob")
        .operation<&AdsController::Test_ShowReward_All>("Test_ShowReward_All")
        .operation<&AdsController::Test_ShowRewardedInsterstitialAd_All>("Test_ShowRewardedInsterstitialAd_All")
        .operation<&AdsController::Test_ShowReward_Max>("Test_ShowReward_Max")
        .operation<&AdsController::Test_ShowRewardedAd_Loading_Max>("Test_ShowRewardedAd_Loading_Max")
        .operation<&AdsController::Test_ShowRewardedInsterstitialAd_Max>("Test_ShowRewardedInsterstitialAd_Max")
        .operation<&AdsController::Test_ShowReward_ThirdNet>("Test_ShowReward_ThirdNet")
        .operation<&AdsController::Test_ShowRewardedAd_Loading_ThirdNet>("Test_ShowRewardedAd_Loading_ThirdNet")
        .operation<&AdsController::scenechange>("scenechange");
}

}  // namespace game
