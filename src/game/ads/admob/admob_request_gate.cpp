// The gate before every ad request: nothing is loaded, made or shown until consent allows ads and
// the SDK has started. A player whose consent cannot be gathered is asked for no ad at all in the
// run; what was asked before the gate opened is not lost but waits for it.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "game/ads/admob/admob_manager.h"

namespace game {

bool AdmobManager::SdkStarted() { return _isInitialized == std::optional<bool>(true); }

bool AdmobManager::HoldUntilAdsMayGoOut(const HeldRequest& request) {
    if (ads_may_go_out_) {
        return false;
    }
    // Asked again while it waits, it still goes out once: a second load for one slot would only
    // discard the first.
    if (std::find(held_requests_.begin(), held_requests_.end(), request) == held_requests_.end()) {
        held_requests_.push_back(request);
    }
    PrintStatus("Ad request held until consent allows ads and the SDK has started.", false);
    return true;
}

void AdmobManager::SetAdsMayGoOut(bool may) {
    ads_may_go_out_ = may;
    if (!may) {
        return;
    }
    for (const HeldRequest& request : std::exchange(held_requests_, {})) {
        SendHeld(request);
    }
}

void AdmobManager::SendHeld(const HeldRequest& request) {
    switch (request.what) {
        case HeldRequest::What::full_screen_load:
            RequestAndLoad(request.kind, request.index);
            return;
        case HeldRequest::What::app_open_load:
            LoadAppOpenAd();
            return;
        case HeldRequest::What::banner:
            // A slot hidden or destroyed while it waited is no longer asked for.
            if (static_cast<std::size_t>(request.index) < _bannerShowing.size() &&
                _bannerShowing[static_cast<std::size_t>(request.index)]) {
                BringBannerOnScreen(request.index);
            }
            return;
    }
}

}  // namespace game
