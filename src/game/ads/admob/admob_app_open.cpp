// App-open ads: one stored at a time, valid for TIMEOUT after its load, shown once at start-up on
// the splash and on every return to the foreground after the first change of the app's state.

#include <fmt/format.h>

#include "engine/core/local_clock.h"
#include "engine/core/scene_object.h"
#include "platform/ads/mobile_ads.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/admob/full_screen_kinds.h"
#include "game/ads/ads_controller.h"
#include "game/common/scene_index.h"

namespace game {

namespace {

// The facade's black backdrop covers the game while an app-open ad is up.
void set_backdrop(bool on) {
    if (const AdsController* facade = AdsController::Instance.get()) {
        if (engine::SceneObject* backdrop = facade->BlackBackgroundImage.get()) {
            backdrop->set_active(on);
        }
    }
}

}  // namespace

void AdmobManager::LoadAppOpenAd() {
    PrintStatus("Loading app open ad.", false);
    if (lowRam) {
        PrintStatus(low_ram_status, false);
        return;
    }
    if (!CanShowAppOpen) {
        PrintStatus("CanShowAppOpen =false", false);
        return;
    }
    if (HoldUntilAdsMayGoOut({HeldRequest::What::app_open_load, FullScreenKind::interstitial, 0})) {
        return;
    }
    sdk().load(platform::ads::AdFormat::app_open, _AppOpenAdId, CreateAdRequest(),
               [self = handle<AdmobManager>()](const Ad& ad, std::optional<platform::ads::AdError> error) {
                   if (AdmobManager* manager = self.get()) {
                       manager->OnAppOpenAdLoaded(ad, std::move(error));
                   } else if (ad) {
                       ad->destroy();  // nobody is left to keep it
                   }
               });
}

void AdmobManager::OnAppOpenAdLoaded(const Ad& ad, std::optional<platform::ads::AdError> error) {
    if (error) {
        PrintStatus("App open ad failed to load an ad with error : " + error->full_text(), false);
        return;
    }
    if (!ad) {
        PrintStatus("Unexpected error: App open ad load event fired with  null ad and null error.", false);
        return;
    }
    PrintStatus("App open ad loaded ", false);
    // The ad it replaces is let go through the SDK, unless it is the one on screen: that one goes
    // when it closes.
    if (_appOpenAd && _appOpenAd != app_open_on_screen_) {
        _appOpenAd->destroy();
    }
    _appOpenAd = ad;
    // However long TIMEOUT is set, the expiry stands at the latest time there is rather than wrapping round.
    _expireTime = engine::saturating_add(world().local_now(), TIMEOUT);
    RegisterEventHandlers(ad);

    // Only a load that completes on the splash screen may show its ad at once.
    if (CanShowAppOpenAtStartup && world().active_scene() == scene_index::start) {
        ShowAppOpenAdIfAvailable();
    }
    CanShowAppOpenAtStartup = false;
}

void AdmobManager::ShowAppOpenAdIfAvailable() {
    if (lowRam) {
        PrintStatus(low_ram_status, false);
        return;
    }
    if (!CanShowAppOpen) {
        PrintStatus("CanShowAppOpen =false", false);
        return;
    }
    if (AnyFullScreenAdShowing_Admob()) {
        PrintStatus(any_full_screen_showing_status, false);
        return;
    }
    const engine::LocalTime now = world().local_now();
    if (now > _expireTime) {
        DestroyAppOpenAd();
        PrintStatus("DateTime.Now > _expireTime ", false);
        // A player who comes back after the ad expired gets app-open ads again (a manager whose
        // start-up stopped before the ids has no unit to ask for).
        if (!_AppOpenAdId.empty()) {
            LoadAppOpenAd();
        }
        return;
    }
    if (ads_may_go_out_ && _appOpenAd && _appOpenAd->can_show() && now < _expireTime) {
        set_backdrop(true);
        isShowingAppopen = true;
        app_open_on_screen_ = _appOpenAd;
        Raise(FullScreenAd_Shown);
        _appOpenAd->show();
        HideActiveBannersForAppOpen();
        PrintStatus("Showing app open ad.", false);
        return;
    }
    isShowingAppopen = false;
    LoadAppOpenAd();
    PrintStatus("App open ad is not ready yet.", false);
}

void AdmobManager::DestroyAppOpenAd() {
    if (lowRam) {
        PrintStatus(low_ram_status, false);
        return;
    }
    if (!_appOpenAd) {
        return;
    }
    PrintStatus("Destroying app open ad.", false);
    // The ad on screen goes when it closes: destroyed now, it would never close, and the manager
    // would think it showing for the rest of the run.
    if (_appOpenAd != app_open_on_screen_) {
        _appOpenAd->destroy();
    }
    _appOpenAd.reset();
}

void AdmobManager::OnAppStateChanged(platform::ads::AppState state) {
    if (lowRam) {
        PrintStatus(low_ram_status, false);
        return;
    }
    PrintStatus(fmt::format("App State changed to : {}", platform::ads::to_string(state)), false);
    if (state == platform::ads::AppState::Foreground && firstrun) {
        ShowAppOpenAdIfAvailable();
    } else {
        firstrun = true;
    }
}

void AdmobManager::RegisterEventHandlers(const Ad& ad) {
    const auto self = handle<AdmobManager>();
    ad->on_paid = [self](const std::optional<platform::ads::AdValue>& value) {
        if (const AdmobManager* manager = self.get()) {
            manager->LogPaidEvent(value, ", Formate = AppOpen, _AppOpen AdId = " + manager->_AppOpenAdId);
            manager->LogPaidRevenue(value, platform::ads::AdFormat::app_open, manager->_AppOpenAdId);
        }
    };
    ad->on_opened = [self] {
        if (AdmobManager* manager = self.get()) {
            manager->isShowingAppopen = true;
            set_backdrop(true);
            manager->PrintStatus("App open ad full screen content opened.", false);
        }
    };
    // The handlers name their ad weakly: the ad holds them, and the manager holds the ad.
    ad->on_closed = [self, which = std::weak_ptr(ad)] {
        if (AdmobManager* manager = self.get()) {
            manager->OnAppOpenAdEnded(which.lock(), nullptr);
        }
    };
    ad->on_failed_to_open = [self, which = std::weak_ptr(ad)](const platform::ads::AdError& error) {
        if (AdmobManager* manager = self.get()) {
            manager->OnAppOpenAdEnded(which.lock(), &error);
        }
    };
}

void AdmobManager::OnAppOpenAdEnded(const Ad& ad, const platform::ads::AdError* error) {
    isShowingAppopen = false;
    // An ad that a later load replaced while it was on screen is let go now that it is done.
    if (ad && ad == app_open_on_screen_ && ad != _appOpenAd) {
        ad->destroy();
    }
    if (ad == app_open_on_screen_) {
        app_open_on_screen_.reset();
    }
    if (error == nullptr) {
        set_backdrop(false);
        Raise(FullScreenAd_Closed);
        ShowActiveBannersForAppOpen();
        LoadAppOpenAd();
        PrintStatus("App open ad full screen content closed.", false);
        return;
    }
    Raise(FullScreenAd_Closed);
    ShowActiveBannersForAppOpen();
    LoadAppOpenAd();
    set_backdrop(false);
    PrintStatus("App open ad failed to open full screen content with error : " + error->full_text(), false);
}

void AdmobManager::ReleaseAppOpenAds() {
    if (app_open_on_screen_ && app_open_on_screen_ != _appOpenAd) {
        app_open_on_screen_->destroy();
    }
    app_open_on_screen_.reset();
    if (_appOpenAd) {
        _appOpenAd->destroy();
        _appOpenAd.reset();
    }
}

bool AdmobManager::AnyFullScreenAdShowing_Admob() const { return AnyFullScreenAdShowing(); }

}  // namespace game
