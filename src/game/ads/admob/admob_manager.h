#pragma once
// The AdMob manager: the one component through which the ad facade uses the mobile ads SDK. It
// holds the configured ad units, the ids and loaded ads of every slot, the showing flags, and the
// start-up that prepares them. Its work is split by topic over several files: the data and ids
// (admob_manager.cpp), start-up (admob_startup.cpp), the three full-screen kinds
// (admob_full_screen.cpp), banners (admob_banners.cpp) and app-open ads (admob_app_open.cpp).
//
// It does nothing by itself when it is created: the facade hands it its test flag and starts it.
// Everything runs on the main thread; the SDK delivers every event through the engine's
// main-thread queue.
//
// No ad goes out before consent allows ads and the SDK has started (admob_request_gate.cpp): a
// load or a banner asked for before then waits and goes out then, in the order asked; a show
// meanwhile finds nothing ready.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"
#include "engine/core/world.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "game/ads/admob/full_screen_kind.h"
#include "game/ads/admob/google_mobile_ads_consent_controller.h"

namespace platform::ads {
class MobileAds;
}

namespace game {

// The size a banner slot asks for; stored as these numbers in scene data.
enum class BannerAdSize : std::int32_t {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    adaptiveSize = 4,
    adaptiveCustomSize_500 = 5,
    collapsible = 6,
};

// One configured banner unit.
struct _bannerAd {
    std::string ANDROID;  // the real ad unit id
    std::string IOS;      // the iOS id; nothing reads it
    platform::ads::AdPosition _AdPosition = platform::ads::AdPosition::Top;
    BannerAdSize adSize = BannerAdSize::Banner;
    platform::ads::AdSize _adsize;  // what `_AdSize` resolved last

    // Resolves `adSize` anew on every read (an adaptive size follows the screen), keeps it in
    // `_adsize` and returns it; a value outside the enumeration returns `_adsize` unchanged.
    platform::ads::AdSize _AdSize(const platform::ads::MobileAds& sdk);
};

// One configured full-screen or app-open unit. The four kinds' records are alike.
struct AdUnitIds {
    std::string ANDROID;  // the real ad unit id
    std::string IOS;      // the iOS id; nothing reads it
};
using _InterstitialAd = AdUnitIds;
using _RewardedAd = AdUnitIds;
using _RewardedInterstitalAd = AdUnitIds;
using _appOpen = AdUnitIds;

// The AdMob service's public test units, one per kind.
struct TestAdUnitIds {
    static constexpr const char* banner = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* interstitial = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* rewarded = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* rewarded_interstitial = "ca-app-pub-3940256099942544/5354046379";
    static constexpr const char* app_open = "ca-app-pub-3940256099942544/9257395921";
};

class AdmobManager : public engine::Component {
public:
    static constexpr const char* type_name = "AdmobManager";
    static void describe(engine::TypeBuilder<AdmobManager>& t);

    using Callback = std::function<void()>;
    using Notification = std::vector<std::function<void()>>;
    using Ad = std::shared_ptr<platform::ads::FullScreenAd>;

    // How the manager reaches the analytics logger, which lives in a folder it may not include:
    // the one file that sees every type sets it (game_types.cpp). It sends only when a logger
    // exists; empty, nothing is sent.
    static inline std::function<void(const std::string& eventName, const std::string& parameterName,
                                     const std::string& parameterValue)>
        AnalyticsLogger;
    // Its form with several parameters, the k-th named `parameterName[k]` with value
    // `parameterValue[k]`; set and sent the same way.
    static inline std::function<void(const std::string& eventName, const std::vector<std::string>& parameterName,
                                     const std::vector<std::string>& parameterValue)>
        AnalyticsGroupLogger;

    // ---- data, in declared order --------------------------------------------------------------
    // The consent gatherer, set in the scene data.
    engine::Handle<GoogleMobileAdsConsentController> _consentController;
    Notification FullScreenAd_Shown;
    Notification FullScreenAd_Closed;
    bool _UseRemoteConfig = false;
    bool _TestMode = true;
    bool StopShowingAdsOnLowEndDevices = false;
    std::int32_t minRamSize_GB = 1;
    float deviceRam = 0.0F;
    bool lowRam = false;
    // The SDK's start: absent (not asked, or the last start failed), false (asked), true (started).
    static inline std::optional<bool> _isInitialized;
    bool HideBannerWhenShowingFullScreenAd = false;
    std::vector<std::shared_ptr<platform::ads::BannerView>> _bannerViews;
    std::vector<bool> _bannerLoaded;
    std::vector<bool> _bannerShowing;
    std::vector<bool> _bannerShowingForAllADs;
    std::vector<std::string> _BannerAdId;
    std::vector<_bannerAd> _BannerAdUnit;
    std::vector<Ad> _interstitialAd;
    std::vector<std::string> InterstitialAdId;
    bool isShowingInterstitial = false;
    std::vector<_InterstitialAd> _InterstitialAdUnit;
    std::vector<Ad> _rewardedAd;
    std::vector<std::string> RewardedAdId;
    bool isShowingRewarded = false;
    std::vector<_RewardedAd> _RewardedAdUnit;
    std::vector<Ad> _rewardedInterstitialAd;
    std::vector<std::string> RewardedInterstitialAdId;
    bool isShowingRewardedInterstitial = false;
    std::vector<_RewardedInterstitalAd> _RewardedInterstitalAdUnit;
    std::chrono::seconds TIMEOUT = std::chrono::hours{4};
    engine::LocalTime _expireTime = engine::LocalTime::min();  // the earliest date
    Ad _appOpenAd;
    std::string _AppOpenAdId;
    bool isShowingAppopen = false;
    bool CanShowAppOpen = true;
    bool CanShowAppOpenAtStartup = true;
    bool HideTopBannersWhenShowingAppOpen = false;
    _appOpen _AppOpenAdUnit;
    bool firstrun = false;

    // ---- ids (admob_manager.cpp) -----------------------------------------------------------------
    // Start-up calls them after creating the kind's id array: test ids, or the trimmed real ones.
    void InitializeTestBannerAdIds();
    void InitializeRealBannerAdIds();
    void InitializeTestInterstitialAdIds();
    void InitializeRealInterstitialAdIds();
    void InitializeTestRewardedAdIds();
    void InitializeRealRewardedAdIds();
    void InitializeTestRewardedInterstitialAdIds();
    void InitializeRealRewardedInterstitialAdIds();
    void InitializeTestAppOpenAdId();
    void InitializeRealAppOpenAdId();
    // The ads kit's gated status log (the facade's DebugMode); `errorLog` changes nothing.
    void PrintStatus(const std::string& _string, bool errorLog) const;

    // ---- start-up (admob_startup.cpp) ----------------------------------------------------------
    void StartFunctions();
    void StartStuff();
    void InitiliazeStuff();
    void Start_Banner();
    void Start_Interstitial();
    void Start_Rewarded();
    void Start_RewardedInterstitial();
    void Start_AppOpen();
    void Start_UserConsent();
    void InitializeGoogleMobileAdsConsent();
    void InitializeGoogleMobileAds();
    // The first load of every full-screen slot, one a second of real time.
    engine::Sequence InitiliazeAdUnits();
    // Remote-configuration hooks: the remote-configuration path is not part of this game, and
    // they only say so.
    void StartRemoteConfigAdUnits();
    void RemoteConfigUpdate();
    void AssignRemoteConfigValues();
    void JsonDataUpdate();
    void UpdateJsonData();

    // ---- interstitial, rewarded, rewarded interstitial (admob_full_screen.cpp) ------------------
    void RequestAndLoadInterstitialAd(int index);
    void RequestAndLoadRewardedAd(int index);
    void RequestAndLoadRewarded_InterstitalAd(int index);
    void ShowInterstitialAd(int index);
    void ShowRewardedAd(int index, Callback _reward, Callback _failed);
    void ShowRewardedInterstitalAd(int index, Callback _reward, Callback _failed);
    void DestroyInterstitialAd(int index);
    void DestroyRewardedlAd(int index);
    void DestroyRewarded_InterstitalAd(int index);
    // Any of the four showing flags (app-open included).
    [[nodiscard]] bool AnyFullScreenAdShowing() const;
    // A slot's ad is ready: the slot holds an ad and the SDK says it can show. An index outside
    // the slots is not ready.
    [[nodiscard]] bool IsReady(FullScreenKind kind, int index) const;

    // ---- banners (admob_banners.cpp) -----------------------------------------------------------
    void Show_BannerAd(int index);
    void Hide_BannerAd(int index);
    void Destroy_BannerAd(int index);
    void HideActiveBanners();
    void ShowActiveBanners();
    void HideActiveBannersForAppOpen();
    void ShowActiveBannersForAppOpen();
    void InitializeBannerViews();
    std::shared_ptr<platform::ads::BannerView> RequestBanner(int index);
    [[nodiscard]] platform::ads::AdRequest CreateAdRequest() const;
    void OnBannerAdLoaded(int index);
    void OnBannerAdLoadFailed(const platform::ads::AdError& error, int index);

    // ---- app-open (admob_app_open.cpp) ---------------------------------------------------------
    void LoadAppOpenAd();
    void ShowAppOpenAdIfAvailable();
    void DestroyAppOpenAd();
    void OnAppStateChanged(platform::ads::AppState state);
    void RegisterEventHandlers(const Ad& ad);
    [[nodiscard]] bool AnyFullScreenAdShowing_Admob() const;

    // ---- shared by the kinds -------------------------------------------------------------------
    // The paid event of every full-screen kind, app-open included: "AdValue is null in OnAdPaid
    // callback." without a value, else the event with the amount's low 32 bits.
    void LogPaidEvent(const std::optional<platform::ads::AdValue>& value, const std::string& parameterValue) const;
    // The same paid event under a name the analytics service accepts (the one above breaks its
    // naming rules, so the service refuses it): the format, the unit, the currency and the whole
    // value in micros, each a parameter. Nothing without a value.
    void LogPaidRevenue(const std::optional<platform::ads::AdValue>& value, platform::ads::AdFormat format,
                        const std::string& unit) const;
    // Raises a notification; a listener may add listeners, which hear the next raise.
    static void Raise(const Notification& notification);
    [[nodiscard]] platform::ads::MobileAds& sdk() const;

protected:
    void on_destroy() override;

private:
    // One kind's slots, as the mechanism of admob_full_screen.cpp sees them.
    struct FullScreenSlots {
        const std::vector<AdUnitIds>& units;
        std::vector<std::string>& ids;
        std::vector<Ad>& ads;
        bool& showing;
    };
    [[nodiscard]] FullScreenSlots slots_of(FullScreenKind kind);
    [[nodiscard]] bool slot_ready(const std::vector<Ad>& ads, int index) const;
    void RequestAndLoad(FullScreenKind kind, int index);
    void OnFullScreenAdLoaded(FullScreenKind kind, int index, const Ad& ad, std::optional<platform::ads::AdError> error);
    void AttachFullScreenHandlers(FullScreenKind kind, int index, const Ad& ad);
    void OnFullScreenAdEnded(FullScreenKind kind, int index, const Ad& ad, const platform::ads::AdError* error);
    void Show(FullScreenKind kind, int index, Callback _reward, Callback _failed);
    void Destroy(FullScreenKind kind, int index);
    // An ad that leaves its slot: destroyed through the SDK now, or, when it is the one on
    // screen, once it closes. No ad object is left behind.
    void Retire(FullScreenKind kind, const Ad& ad);
    // Creates a kind's id and ad arrays, one entry per configured unit, every slot empty.
    void PrepareFullScreenSlots(FullScreenKind kind);
    void OnInitializationComplete(const std::optional<platform::ads::InitializationStatus>& status);
    // The consent gatherer says consent allows ads; false without a gatherer.
    [[nodiscard]] bool ConsentAllowsAds() const;
    void OnConsentGathered(const std::optional<std::string>& error);
    void OnAppOpenAdLoaded(const Ad& ad, std::optional<platform::ads::AdError> error);
    // The SDK's start completed with a status (the static `_isInitialized` is true).
    [[nodiscard]] static bool SdkStarted();
    // A banner slot meant to be on screen: its loaded view shown, else a view made and loaded.
    void BringBannerOnScreen(int index);
    // The closed (no error) and failed-to-open events of an app-open ad.
    void OnAppOpenAdEnded(const Ad& ad, const platform::ads::AdError* error);
    // When the manager goes: its banner views and app-open ads go through the SDK with it.
    void ReleaseBannerViews();
    void ReleaseAppOpenAds();

    // ---- the gate before every ad request (admob_request_gate.cpp) --------------------------------
    // A request asked for while no ad may go out: a full-screen load, the app-open load or a
    // banner slot to bring on screen.
    struct HeldRequest {
        enum class What : std::uint8_t { full_screen_load, app_open_load, banner };
        What what = What::full_screen_load;
        FullScreenKind kind = FullScreenKind::interstitial;  // of a full-screen load
        int index = 0;                                        // its slot, or the banner's
        bool operator==(const HeldRequest&) const = default;
    };
    // True (and the request kept, once however often it is asked) while no ad may go out; the
    // caller then stops.
    bool HoldUntilAdsMayGoOut(const HeldRequest& request);
    // Ads may go out from now on, or no longer; once they may, the held requests go out in the
    // order first asked, each through its operation again, so that what changed meanwhile (a
    // banner hidden, the memory check) still counts.
    void SetAdsMayGoOut(bool may);
    void SendHeld(const HeldRequest& request);

    // Consent allows ads and the SDK has started: weighed when either may have changed (the
    // SDK's start completion, consent's), never at each request, which would read the consent
    // status every time.
    bool ads_may_go_out_ = false;
    std::vector<HeldRequest> held_requests_;
    // The ad of each kind that is on screen, kept until it closes.
    std::array<Ad, full_screen_kind_count> on_screen_{};
    // The app-open ad on screen, kept until it closes even when a later load replaces it.
    Ad app_open_on_screen_;
    std::optional<int> app_state_subscription_;
};

}  // namespace game

// Positions and sizes are set as their numbers; a number that names none is refused, as any
// ill-typed value.
namespace game::detail {
template <class E, std::int32_t Low, std::int32_t High>
struct NumberedEnumTraits {
    static engine::FieldType type() {
        engine::FieldType t = engine::ValueTraits<std::int32_t>::type();
        t.int_range = std::pair<std::int32_t, std::int32_t>{Low, High};
        return t;
    }
    static engine::Value to(E v) { return static_cast<std::int32_t>(v); }
    static bool from(const engine::Value& v, E& out) {
        std::int32_t number = 0;
        if (!engine::ValueTraits<std::int32_t>::from(v, number) || number < Low || number > High) {
            return false;
        }
        out = static_cast<E>(number);
        return true;
    }
};
// A loaded ad or a banner view reads as the SDK's number for it (the event log's), an empty slot
// as no value. Only the SDK hands them out, so no value is accepted in their place.
template <class T>
struct SdkObjectTraits {
    static engine::FieldType type() { return engine::ValueTraits<std::int32_t>::type(); }
    static engine::Value to(const std::shared_ptr<T>& v) {
        return v ? engine::Value(static_cast<std::int32_t>(v->serial())) : engine::Value{};
    }
    static bool from(const engine::Value& /*v*/, std::shared_ptr<T>& /*out*/) { return false; }
};
}  // namespace game::detail

template <>
struct engine::ValueTraits<platform::ads::AdPosition>
    : game::detail::NumberedEnumTraits<platform::ads::AdPosition, 0, 6> {};
template <>
struct engine::ValueTraits<game::BannerAdSize> : game::detail::NumberedEnumTraits<game::BannerAdSize, 0, 6> {};
template <>
struct engine::ValueTraits<std::shared_ptr<platform::ads::FullScreenAd>>
    : game::detail::SdkObjectTraits<platform::ads::FullScreenAd> {};
template <>
struct engine::ValueTraits<std::shared_ptr<platform::ads::BannerView>>
    : game::detail::SdkObjectTraits<platform::ads::BannerView> {};
