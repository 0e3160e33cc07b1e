// The priority walks: the networks of `adPriority` are tried in order, and the first AdMob entry
// with a ready ad shows it. A walk that finds nothing ready does nothing more: no failure callback
// and no load, unlike the per-network forms.

#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/admob/full_screen_kind.h"
#include "game/ads/ads_controller.h"

namespace game {

void AdsController::walk_priority(const std::function<bool(AdmobManager&)>& try_admob) {
    // A copy: a show may reach code that edits the list, and the walk keeps to the list it began.
    const std::vector<AdNetwork> networks = adPriority;
    bool shown = false;
    for (const AdNetwork network : networks) {
        if (shown) {
            continue;  // the rest of the list is passed over, errors and all
        }
        if (network != AdNetwork::AdMob) {
            world().log().error("No Ad Network is available");
            continue;
        }
        if (AdmobManager* manager = _admobManager.get()) {
            shown = try_admob(*manager);
        }
    }
}

void AdsController::ShowInterstitialAd_All() {
    walk_priority([this](AdmobManager& manager) {
        if (!manager.IsReady(FullScreenKind::interstitial, 0)) {
            return false;
        }
        ShowInterstitial_Admob(0);  // the indexed form: the walk is no screen's request
        return true;
    });
}

void AdsController::ShowRewardedAd_All(Callback reward, Callback failed) {
    // The callbacks are handed on only by the entry that shows, so at most once.
    walk_priority([this, &reward, &failed](AdmobManager& manager) {
        if (manager.IsReady(FullScreenKind::rewarded, 0)) {
            ShowRewardedAd_Admob(0, std::move(reward), std::move(failed));
            return true;
        }
        if (manager.IsReady(FullScreenKind::rewarded_interstitial, 0)) {
            ShowRewardedInterstitialAd_Admob(0, std::move(reward), std::move(failed));
            return true;
        }
        return false;
    });
}

void AdsController::ShowRewardedInterstitialAd_All(Callback reward, Callback failed) {
    walk_priority([this, &reward, &failed](AdmobManager& manager) {
        if (!manager.IsReady(FullScreenKind::rewarded_interstitial, 0)) {
            return false;
        }
        ShowRewardedInterstitialAd_Admob(0, std::move(reward), std::move(failed));
        return true;
    });
}

void AdsController::Test_ShowReward_All() { ShowRewardedAd_All(bound_to(&AdsController::Test_Reward_All), {}); }

void AdsController::Test_ShowRewardedInsterstitialAd_All() {
    ShowRewardedInterstitialAd_All(bound_to(&AdsController::Test_Reward_All), {});
}

void AdsController::Test_Reward_All() { PrintStatus(world(), "Reward Given All", false); }

}  // namespace game
