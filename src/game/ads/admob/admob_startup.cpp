// Start-up: ids and slots of every kind, the memory check, consent, the SDK's start and the first
// loads.

#include <cstddef>
#include <optional>
#include <utility>

#include "platform/ads/mobile_ads.h"
#include "game/ads/admob/admob_manager.h"

namespace game {

void AdmobManager::StartFunctions() {
    // Before anything else, on every call: ad events must reach the game on the main thread.
    sdk().set_ios_app_pause_on_background(true);
    sdk().set_raise_ad_events_on_main_thread(true);
    if (_UseRemoteConfig && !_TestMode) {
        PrintStatus("Import Firebase RemoteConfig", false);
        return;
    }
    StartStuff();
    InitiliazeStuff();
}

void AdmobManager::StartStuff() {
    Start_Banner();
    Start_Interstitial();
    Start_Rewarded();
    Start_RewardedInterstitial();
    Start_AppOpen();
}

void AdmobManager::Start_Banner() {
    _BannerAdId.assign(_BannerAdUnit.size(), std::string{});
    if (_TestMode) {
        InitializeTestBannerAdIds();
    } else {
        InitializeRealBannerAdIds();
    }
    InitializeBannerViews();
}

void AdmobManager::Start_Interstitial() {
    PrepareFullScreenSlots(FullScreenKind::interstitial);
    if (_TestMode) {
        InitializeTestInterstitialAdIds();
    } else {
        InitializeRealInterstitialAdIds();
    }
}

void AdmobManager::Start_Rewarded() {
    PrepareFullScreenSlots(FullScreenKind::rewarded);
    if (_TestMode) {
        InitializeTestRewardedAdIds();
    } else {
        InitializeRealRewardedAdIds();
    }
}

void AdmobManager::Start_RewardedInterstitial() {
    PrepareFullScreenSlots(FullScreenKind::rewarded_interstitial);
    if (_TestMode) {
        InitializeTestRewardedInterstitialAdIds();
    } else {
        InitializeRealRewardedInterstitialAdIds();
    }
}

void AdmobManager::Start_AppOpen() {
    if (_TestMode) {
        InitializeTestAppOpenAdId();
    } else {
        InitializeRealAppOpenAdId();
    }
    LoadAppOpenAd();  // asked before the memory check and consent: it waits until ads may go out
}

void AdmobManager::PrepareFullScreenSlots(FullScreenKind kind) {
    FullScreenSlots slots = slots_of(kind);
    for (Ad& held : slots.ads) {
        Retire(kind, std::exchange(held, nullptr));  // a second start-up leaves no ad behind
    }
    slots.ids.assign(slots.units.size(), std::string{});
    slots.ads.assign(slots.units.size(), nullptr);
}

void AdmobManager::InitiliazeStuff() {
    deviceRam = static_cast<float>(world().device_memory_mb());
    // Equality with the threshold passes.
    const double threshold_mb = static_cast<double>(minRamSize_GB) * 1024.0;
    if (StopShowingAdsOnLowEndDevices && static_cast<double>(deviceRam) < threshold_mb) {
        lowRam = true;
        return;
    }
    Start_UserConsent();
}

void AdmobManager::Start_UserConsent() {
    if (!_consentController) {
        // Without a gatherer nobody can say that ads are allowed: no consent, no SDK.
        world().log().error("AdmobManager: _consentController is not set; consent is not gathered and the SDK "
                            "is not started");
        return;
    }
    // A status stored by an earlier run that allows ads starts the SDK before gathering begins
    // (and lets ads go out at once when an earlier manager has started it already).
    if (ConsentAllowsAds()) {
        InitializeGoogleMobileAds();
        SetAdsMayGoOut(SdkStarted());
    }
    InitializeGoogleMobileAdsConsent();
}

bool AdmobManager::ConsentAllowsAds() const {
    const GoogleMobileAdsConsentController* gatherer = _consentController.get();
    return gatherer != nullptr && gatherer->CanRequestAds();
}

void AdmobManager::InitializeGoogleMobileAdsConsent() {
    GoogleMobileAdsConsentController* gatherer = _consentController.get();
    if (gatherer == nullptr) {
        return;
    }
    PrintStatus("Google Mobile Ads gathering consent.", false);
    gatherer->GatherConsent([self = handle<AdmobManager>()](const std::optional<std::string>& error) {
        if (AdmobManager* manager = self.get()) {
            manager->OnConsentGathered(error);
        }
    });
}

void AdmobManager::OnConsentGathered(const std::optional<std::string>& error) {
    PrintStatus(error ? "Failed to gather consent with error: " + *error : "Google Mobile Ads consent updated.", false);
    // An error does not stop this: a stored status that allows ads still starts the SDK. A status
    // that no longer allows ads stops them going out.
    const bool allowed = ConsentAllowsAds();
    if (allowed) {
        InitializeGoogleMobileAds();
    }
    SetAdsMayGoOut(allowed && SdkStarted());
}

void AdmobManager::InitializeGoogleMobileAds() {
    if (_isInitialized.has_value()) {
        return;  // started, or starting: at most once a run unless a start fails
    }
    _isInitialized = false;
    PrintStatus("Google Mobile Ads Initializing.", false);
    sdk().initialize([self = handle<AdmobManager>()](const std::optional<platform::ads::InitializationStatus>& status) {
        if (status) {
            _isInitialized = true;
        } else {
            _isInitialized.reset();
        }
        if (AdmobManager* manager = self.get()) {
            manager->OnInitializationComplete(status);
        }
    });
    if (_TestMode) {
        // Without waiting for the start; the completion runs the sequence again.
        start_sequence(InitiliazeAdUnits());
        return;
    }
    if (!ConsentAllowsAds()) {
        return;
    }
    platform::ads::RequestConfiguration configuration;
    configuration.child_directed = platform::ads::TagForChildDirectedTreatment::tagged_false;
    configuration.under_age_of_consent = platform::ads::TagForUnderAgeOfConsent::tagged_false;
    configuration.publisher_first_party_id_enabled = true;
    sdk().set_request_configuration(configuration);
}

void AdmobManager::OnInitializationComplete(const std::optional<platform::ads::InitializationStatus>& status) {
    PrintStatus(status ? "Google Mobile Ads initialization complete." : "Google Mobile Ads initialization failed.",
                false);
    start_sequence(InitiliazeAdUnits());
    // A start that failed may be asked again; the app's state is still heard once.
    if (!app_state_subscription_) {
        app_state_subscription_ =
            sdk().subscribe_app_state([self = handle<AdmobManager>()](platform::ads::AppState state) {
                if (AdmobManager* manager = self.get()) {
                    manager->OnAppStateChanged(state);
                }
            });
    }
    LoadAppOpenAd();
    // Last, so that this app-open load joins the one start-up asked for before consent: the
    // launch asks for one app-open ad, not two at once. After a failed start what waited waits
    // on, for a start asked again.
    SetAdsMayGoOut(SdkStarted() && ConsentAllowsAds());
}

engine::Sequence AdmobManager::InitiliazeAdUnits() {
    for (std::size_t i = 0; i < InterstitialAdId.size(); ++i) {
        co_await engine::wait_real(1.0F);
        RequestAndLoadInterstitialAd(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < RewardedAdId.size(); ++i) {
        co_await engine::wait_real(1.0F);
        RequestAndLoadRewardedAd(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < RewardedInterstitialAdId.size(); ++i) {
        co_await engine::wait_real(1.0F);
        RequestAndLoadRewarded_InterstitalAd(static_cast<int>(i));
    }
    co_await engine::next_frame();
}

// ---- remote configuration: not part of this game -----------------------------------------------

void AdmobManager::StartRemoteConfigAdUnits() {}

void AdmobManager::RemoteConfigUpdate() {
    if (_UseRemoteConfig && !_TestMode) {
        PrintStatus("Import Firebase RemoteConfig Or Check if TextMode is Active", false);
    }
}

void AdmobManager::AssignRemoteConfigValues() { PrintStatus("Remote Config AssignRemoteConfigValues assigned", false); }

void AdmobManager::JsonDataUpdate() { world().log().error("Import Firebase RemoteConfig"); }

void AdmobManager::UpdateJsonData() {}

// ---- the end ---------------------------------------------------------------------------------------

void AdmobManager::on_destroy() {
    if (app_state_subscription_) {
        sdk().unsubscribe_app_state(*std::exchange(app_state_subscription_, std::nullopt));
    }
    // Nobody will close or show them now: every full-screen ad goes with the manager.
    for (const FullScreenKind kind :
         {FullScreenKind::interstitial, FullScreenKind::rewarded, FullScreenKind::rewarded_interstitial}) {
        Ad& shown = on_screen_[static_cast<std::size_t>(kind)];
        for (Ad& held : slots_of(kind).ads) {
            if (held != nullptr && held != shown) {  // the one on screen goes once, below
                held->destroy();
            }
            held = nullptr;
        }
        if (shown != nullptr) {
            shown->destroy();
            shown = nullptr;
        }
    }
    ReleaseBannerViews();
    ReleaseAppOpenAds();
}

}  // namespace game
