#pragma once
// The ad test panel: each of its buttons calls one operation of the ad facade, so that every ad
// kind can be tried by hand. Rewards go to `REWARD`, which writes "REWARDED" whatever the
// facade's DebugMode says; none passes a failure callback.

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "game/ads/ads_controller.h"

namespace game {

class Testingads : public engine::Component {
public:
    static constexpr const char* type_name = "Testingads";
    static void describe(engine::TypeBuilder<Testingads>& t);

    void ShowBanner_Admob(int index);
    // Hide and destroy go straight to the facade's manager.
    void HideBanner_Admob(int index);
    void DestroyBanner_Admob(int index);
    void ShowInterStitial_Admob();
    void ShowInterStitialLoading_Admob();
    void ShowRewarded_Admob();
    void ShowRewardedLoading_Admob();
    void ShowRewardedInterstitial_Admob();
    void ShowRewardedInterstitialLoading_Admob();
    void REWARD();
    void ShowBanner_MAX(int index);
    void HideBanner_MAX(int index);
    void ShowInterStitial_MAX();
    void ShowRewarded_MAX();

private:
    // `REWARD` on this panel while it lives.
    [[nodiscard]] AdsController::Callback reward();
};

}  // namespace game
