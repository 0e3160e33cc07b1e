// Banner slots: a view made and loaded on a slot's first show, then only hidden and shown until
// it is destroyed; the room made for full-screen and app-open ads.

#include <fmt/format.h>

#include <cstddef>
#include <memory>
#include <string>

#include "platform/ads/mobile_ads.h"
#include "game/ads/admob/admob_manager.h"

namespace game {

namespace {

using platform::ads::AdPosition;
using platform::ads::AdSize;

bool banner_at_top(AdPosition position) {
    return position == AdPosition::Top || position == AdPosition::TopLeft || position == AdPosition::TopRight;
}

// The screens pass only slot numbers below the number of banner units; any other number would
// index past the slot arrays, so it is turned away with a status line instead.
bool banner_slot_in_range(const AdmobManager& manager, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < manager._bannerViews.size()) {
        return true;
    }
    manager.PrintStatus(fmt::format("_bannerViews {} is Out of bound", index), false);
    return false;
}

// The showing banners (only those at the top, for an app-open ad) leave the screen and are
// marked to come back when the full-screen ad closes.
void hide_banners_for_ad(AdmobManager& manager, bool top_only) {
    for (std::size_t slot = 0; slot < manager._bannerViews.size(); ++slot) {
        const auto& view = manager._bannerViews[slot];
        if (!view || !manager._bannerShowing[slot] ||
            (top_only && !banner_at_top(manager._BannerAdUnit[slot]._AdPosition))) {
            continue;
        }
        view->hide();
        manager._bannerShowing[slot] = false;
        manager._bannerShowingForAllADs[slot] = true;
    }
}

void show_banners_hidden_for_ad(AdmobManager& manager) {
    for (std::size_t slot = 0; slot < manager._bannerViews.size(); ++slot) {
        const auto& view = manager._bannerViews[slot];
        if (!view || !manager._bannerShowingForAllADs[slot]) {
            continue;
        }
        view->show();
        manager._bannerShowing[slot] = true;
        manager._bannerShowingForAllADs[slot] = false;
    }
}

}  // namespace

AdSize _bannerAd::_AdSize(const platform::ads::MobileAds& sdk) {
    switch (adSize) {
        case BannerAdSize::Banner:
        case BannerAdSize::collapsible:
            _adsize = AdSize::banner();
            break;
        case BannerAdSize::MediumRectangle:
            _adsize = AdSize::medium_rectangle();
            break;
        case BannerAdSize::IABBanner:
            _adsize = AdSize::iab_banner();
            break;
        case BannerAdSize::Leaderboard:
            _adsize = AdSize::leaderboard();
            break;
        case BannerAdSize::adaptiveSize:
            _adsize = sdk.anchored_adaptive_size(AdSize::full_width);
            break;
        case BannerAdSize::adaptiveCustomSize_500:
            _adsize = sdk.anchored_adaptive_size(500);
            break;
    }
    return _adsize;
}

void AdmobManager::ReleaseBannerViews() {
    for (auto& view : _bannerViews) {
        if (view) {
            view->destroy();
            view.reset();
        }
    }
}

void AdmobManager::InitializeBannerViews() {
    ReleaseBannerViews();  // prepared again, the slots let their old views go first
    const std::size_t slots = _BannerAdUnit.size();
    _bannerViews.assign(slots, nullptr);
    _bannerLoaded.assign(slots, false);
    _bannerShowing.assign(slots, false);
    _bannerShowingForAllADs.assign(slots, false);
}

platform::ads::AdRequest AdmobManager::CreateAdRequest() const { return {}; }

std::shared_ptr<platform::ads::BannerView> AdmobManager::RequestBanner(int index) {
    const auto slot = static_cast<std::size_t>(index);
    if (auto& old = _bannerViews[slot]) {
        old->destroy();
        old.reset();
    }
    _bannerAd& unit = _BannerAdUnit[slot];
    auto view = sdk().create_banner_view(_BannerAdId[slot], unit._AdSize(sdk()), unit._AdPosition);
    _bannerViews[slot] = view;

    platform::ads::AdRequest request = CreateAdRequest();
    request.slot = index;  // for the event log only; the network ignores it
    if (unit.adSize == BannerAdSize::collapsible) {
        if (unit._AdPosition == AdPosition::Bottom) {
            request.extras.emplace("collapsible", "bottom");
        } else if (unit._AdPosition == AdPosition::Top) {
            request.extras.emplace("collapsible", "top");
        }
    }
    view->load(std::move(request));

    // The events come later, through the main-thread queue: by then the manager may be gone, or
    // the view replaced, and an event of a view that left its slot says nothing of the slot.
    const auto slot_manager = [self = handle<AdmobManager>(), index,
                               which = std::weak_ptr(view)]() -> AdmobManager* {
        AdmobManager* manager = self.get();
        const auto view_now = which.lock();
        const bool still_slot = manager != nullptr && view_now != nullptr && index >= 0 &&
                                static_cast<std::size_t>(index) < manager->_bannerViews.size() &&
                                manager->_bannerViews[static_cast<std::size_t>(index)] == view_now;
        return still_slot ? manager : nullptr;
    };
    view->on_loaded = [slot_manager, index] {
        if (AdmobManager* manager = slot_manager()) {
            manager->OnBannerAdLoaded(index);
        }
    };
    view->on_load_failed = [slot_manager, index](const platform::ads::AdError& error) {
        if (AdmobManager* manager = slot_manager()) {
            manager->OnBannerAdLoadFailed(error, index);
        }
    };
    return view;
}

void AdmobManager::Show_BannerAd(int index) {
    if (lowRam || !banner_slot_in_range(*this, index)) {
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    if (_bannerShowing[slot]) {
        return;
    }
    _bannerShowing[slot] = true;
    if (HoldUntilAdsMayGoOut({HeldRequest::What::banner, FullScreenKind::interstitial, index})) {
        return;
    }
    BringBannerOnScreen(index);
}

void AdmobManager::BringBannerOnScreen(int index) {
    const auto slot = static_cast<std::size_t>(index);
    if (_bannerLoaded[slot]) {
        if (const auto& view = _bannerViews[slot]) {
            view->show();
        }
        return;
    }
    _bannerViews[slot] = RequestBanner(index);
}

void AdmobManager::Hide_BannerAd(int index) {
    if (!banner_slot_in_range(*this, index)) {
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    _bannerShowing[slot] = false;
    if (const auto& view = _bannerViews[slot]) {
        view->hide();
    }
}

void AdmobManager::Destroy_BannerAd(int index) {
    if (!banner_slot_in_range(*this, index)) {
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    if (auto& view = _bannerViews[slot]) {
        view->destroy();
        view.reset();
    }
    _bannerLoaded[slot] = false;
    _bannerShowing[slot] = false;
    _bannerShowingForAllADs[slot] = false;
    PrintStatus("_Banner Destroy Called", false);
}

void AdmobManager::HideActiveBanners() {
    if (HideBannerWhenShowingFullScreenAd) {
        hide_banners_for_ad(*this, false);
    }
}

void AdmobManager::ShowActiveBanners() {
    if (HideBannerWhenShowingFullScreenAd) {
        show_banners_hidden_for_ad(*this);
    }
}

// With both switches on, the full-screen pair already covers an app-open ad, through the
// notifications its show and close raise.
void AdmobManager::HideActiveBannersForAppOpen() {
    if (!HideBannerWhenShowingFullScreenAd && HideTopBannersWhenShowingAppOpen) {
        hide_banners_for_ad(*this, true);
    }
}

void AdmobManager::ShowActiveBannersForAppOpen() {
    if (!HideBannerWhenShowingFullScreenAd && HideTopBannersWhenShowingAppOpen) {
        show_banners_hidden_for_ad(*this);
    }
}

void AdmobManager::OnBannerAdLoaded(int index) {
    if (!banner_slot_in_range(*this, index)) {
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    _bannerLoaded[slot] = true;
    if (!_bannerShowing[slot]) {
        Hide_BannerAd(index);  // hidden while it loaded: a loaded view would come on screen by itself
    }
    const auto& view = _bannerViews[slot];
    PrintStatus("Banner view loaded an ad with response : " + (view ? view->response_info() : std::string{}), false);
    PrintStatus(fmt::format("Ad Height: {0}, width: {1}", view ? view->height_in_pixels() : 0.0F,
                            view ? view->width_in_pixels() : 0.0F),
                false);
}

void AdmobManager::OnBannerAdLoadFailed(const platform::ads::AdError& error, int index) {
    if (!banner_slot_in_range(*this, index)) {
        return;
    }
    _bannerLoaded[static_cast<std::size_t>(index)] = false;
    PrintStatus(fmt::format("_bannerViews {} Banner ad failed to load with error: {}", index, error.full_text()),
                false);
}

}  // namespace game
