/*
 * Exposes the manager's settings, state and operations to the engine's type registry, fills the ad
 * unit id of every slot, and passes paid events on to analytics. Configured unit records enter
 * through the registry one column per member, and the real-id functions then copy their trimmed
 * Android ids into the id arrays the rest of the manager uses. Those arrays must have their final
 * size beforehand, because neither the test fill nor the real fill grows them. Paid events leave
 * through two static logger functions, either of which may be empty, in which case nothing is sent
 * through it. Notifications are raised over a copy of the listener list.
 */
#include "game/ads/admob/admob_manager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "platform/ads/mobile_ads.h"
#include "game/ads/admob/app_open_timeout.h"
#include "game/ads/admob/full_screen_kinds.h"
#include "game/ads/ads_controller.h"

namespace game {

namespace {

using Builder = engine::TypeBuilder<AdmobManager>;

// The registry knows no records: each member of a list of unit records is a list field named
// "list.member", each filling its own column; a longer column adds records.
template <class Record, class M>
void unit_column(Builder& t, const std::string& list, std::vector<Record> AdmobManager::*units,
                 const std::string& member_name, M Record::*member, const std::string& about) {
    // Both accessors capture the member pointers by value, since they run long after this call has
    // returned. The pointers name members rather than an object, so one registered property serves
    // whichever manager is passed in as c.
    t.property<std::vector<M>>(
         list + "." + member_name,
         [units, member](const AdmobManager& c) {
             // The column is assembled anew on each read, so a caller that changes the returned
             // vector does not change the records.
             std::vector<M> column;
             for (const Record& unit : c.*units) {
                 column.push_back(unit.*member);
             }
             return column;
         },
         [units, member](AdmobManager& c, const std::vector<M>& column) {
             auto& records = c.*units;
             // Records are added but never removed, which lets the columns of one list arrive in
             // any order and with different lengths. With ANDROID set to 3 entries and then
             // _AdPosition to 2, the list keeps 3 records and the third keeps its default
             // position, Top. For the same reason an empty column changes nothing.
             if (records.size() < column.size()) {
                 records.resize(column.size());
             }
             // The loop is bounded by the column, not by the records: records past its end keep
             // the value they had for this member.
             for (std::size_t i = 0; i < column.size(); ++i) {
                 records[i].*member = column[i];
             }
         },
         engine::FieldRole::designer)
        .about(about);
}

// The configured units of a full-screen kind: their real ids for Android and for iOS.
void unit_ids_columns(Builder& t, const std::string& list, std::vector<AdUnitIds> AdmobManager::*units,
                      const std::string& kind) {
    // The list name becomes the first half of the key, for example _RewardedAdUnit.ANDROID. One
    // pair of member pointers serves the three full-screen kinds because their records are the
    // same type, AdUnitIds.
    unit_column(t, list, units, "ANDROID", &AdUnitIds::ANDROID,
                "the real Android ad unit id of each " + kind + " slot");
    unit_column(t, list, units, "IOS", &AdUnitIds::IOS, "the iOS ad unit id of each " + kind + " slot; not read");
}

// There is a single app-open unit and no list, so each member is registered as a plain string and
// no resizing is involved.
void app_open_member(Builder& t, const std::string& member_name, std::string AdUnitIds::*member,
                     const std::string& about) {
    t.property<std::string>(
         "_AppOpenAdUnit." + member_name, [member](const AdmobManager& c) { return c._AppOpenAdUnit.*member; },
         [member](AdmobManager& c, const std::string& value) { c._AppOpenAdUnit.*member = value; },
         engine::FieldRole::designer)
        .about(about);
}

// Callbacks cannot be expressed as registry values, so the list is represented by its length, and
// no setter is given. The count includes empty functions, which Raise skips.
void notification(Builder& t, const std::string& name, AdmobManager::Notification AdmobManager::*member,
                  const std::string& about) {
    t.property<std::int32_t>(name,
                             [member](const AdmobManager& c) { return static_cast<std::int32_t>((c.*member).size()); })
        .about(about);
}

// White space at both ends of a configured id is a slip of the designer's, never part of the id.
std::string trimmed(std::string_view id) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = id.find_first_not_of(blanks);
    // An empty or all-blank id has no first character to keep. It must return here, because substr
    // with npos as its start would throw std::out_of_range.
    if (first == std::string_view::npos) {
        return {};
    }
    // Both positions are inclusive, hence the + 1: for " ab\n" the first is 1 and the last is 2,
    // giving length 2 and the result "ab". Blanks inside the id are kept. The last position is
    // sure to exist once a first one was found.
    return std::string(id.substr(first, id.find_last_not_of(blanks) - first + 1));
}

// Overwrites every existing entry with the same unit id and leaves the size alone, so an array
// that has not been created yet stays empty.
void fill_test_ids(std::vector<std::string>& ids, const char* test_id) { std::fill(ids.begin(), ids.end(), test_id); }

// Entry i from record i; an id array longer than the records keeps its extra entries as they are.
template <class Record>
void fill_real_ids(std::vector<std::string>& ids, const std::vector<Record>& units) {
    // The smaller size bounds the loop so that neither vector is read or written past its end.
    // With 2 ids and 3 records, the third record is ignored.
    const std::size_t count = std::min(ids.size(), units.size());
    for (std::size_t i = 0; i < count; ++i) {
        ids[i] = trimmed(units[i].ANDROID);
    }
}

std::string local_time_text(engine::LocalTime time) {
    // The minimum is the value _expireTime starts with and stands for no expiry set yet. It is
    // caught before formatting because it is a marker, not a date worth printing.
    if (time == engine::LocalTime::min()) {
        return "earliest";
    }
    // Flooring to whole seconds keeps fractions out of the seconds field: 12:00:05.9 is printed as
    // 12:00:05.
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", std::chrono::floor<std::chrono::seconds>(time));
}

}  // namespace

// Names given here are the keys by which the registry knows each member, so renaming a string
// changes the key even when the C++ member stays the same. Configured settings are registered as
// fields or designer properties, and values the running manager works out mostly as state.
void AdmobManager::describe(Builder& t) {
    // The load, show and destroy operation names of the full-screen kinds come from this shared
    // table instead of being spelled out again below.
    const FullScreenKindTexts& interstitial = texts_of(FullScreenKind::interstitial);
    const FullScreenKindTexts& rewarded = texts_of(FullScreenKind::rewarded);
    const FullScreenKindTexts& rewarded_interstitial = texts_of(FullScreenKind::rewarded_interstitial);
    // Members are registered in the order the header declares them. The chain breaks off wherever
    // a helper function needs the builder, and starts again from t afterwards.
    t.field("_consentController", &AdmobManager::_consentController)
        .about("the consent gatherer that start-up asks before the SDK may start");
    notification(t, "FullScreenAd_Shown", &AdmobManager::FullScreenAd_Shown,
                 "listeners told when a full-screen ad is shown (their number)");
    notification(t, "FullScreenAd_Closed", &AdmobManager::FullScreenAd_Closed,
                 "listeners told when a full-screen ad closes or fails to open (their number)");
    t.field("_UseRemoteConfig", &AdmobManager::_UseRemoteConfig)
        .about("with test mode off, start-up stops: remote configuration is not part of this game")
        .field("_TestMode", &AdmobManager::_TestMode)
        .about("uses the public test ad units; the facade hands over its TestMode before start-up")
        .field("StopShowingAdsOnLowEndDevices", &AdmobManager::StopShowingAdsOnLowEndDevices)
        .about("switches the start-up memory check on")
        .field("minRamSize_GB", &AdmobManager::minRamSize_GB)
        .about("the memory check's threshold (1 GB counted as 1024 MB)", "GB")
        .state("deviceRam", &AdmobManager::deviceRam)
        .about("the device's memory, as measured at start-up", "MB")
        .state("lowRam", &AdmobManager::lowRam)
        .about("set by the memory check and never cleared: no ad is loaded or shown")
        .static_field("_isInitialized", &AdmobManager::_isInitialized)
        .about("the SDK's start: null before it is asked or after a failed start, false while it runs, true once done")
        .field("HideBannerWhenShowingFullScreenAd", &AdmobManager::HideBannerWhenShowingFullScreenAd)
        .about("hides the showing banners while a full-screen ad covers the screen")
        .state("_bannerViews", &AdmobManager::_bannerViews)
        .about("each banner slot's view (the SDK's number for it), or null")
        .state("_bannerLoaded", &AdmobManager::_bannerLoaded)
        .about("each banner slot's view has loaded an ad")
        .state("_bannerShowing", &AdmobManager::_bannerShowing)
        .about("each banner slot is meant to be on screen")
        .state("_bannerShowingForAllADs", &AdmobManager::_bannerShowingForAllADs)
        .about("each banner slot was hidden for a full-screen ad and comes back when it closes")
        .state("_BannerAdId", &AdmobManager::_BannerAdId)
        .about("each banner slot's ad unit id, test or real");
    // The four banner columns write into the same records, so entry i of each column describes
    // slot i. The record's _adsize has no column because it is worked out from adSize whenever the
    // size is read.
    unit_column(t, "_BannerAdUnit", &AdmobManager::_BannerAdUnit, "ANDROID", &_bannerAd::ANDROID,
                "the real Android ad unit id of each banner slot");
    unit_column(t, "_BannerAdUnit", &AdmobManager::_BannerAdUnit, "IOS", &_bannerAd::IOS,
                "the iOS ad unit id of each banner slot; not read");
    // The numbers in this text mirror the 0 to 6 range that the header's ValueTraits accept for a
    // position; a new position needs both changed.
    unit_column(t, "_BannerAdUnit", &AdmobManager::_BannerAdUnit, "_AdPosition", &_bannerAd::_AdPosition,
                "where each banner slot sits: 0 Top, 1 Bottom, 2 TopLeft, 3 TopRight, 4 BottomLeft, 5 BottomRight, "
                "6 Center");
    unit_column(t, "_BannerAdUnit", &AdmobManager::_BannerAdUnit, "adSize", &_bannerAd::adSize,
                "each banner slot's size: 0 Banner, 1 MediumRectangle, 2 IABBanner, 3 Leaderboard, 4 adaptiveSize, "
                "5 adaptiveCustomSize_500, 6 collapsible");
    t.state("_interstitialAd", &AdmobManager::_interstitialAd)
        .about("each interstitial slot's loaded ad (the SDK's number for it), or null")
        .state("InterstitialAdId", &AdmobManager::InterstitialAdId)
        .about("each interstitial slot's ad unit id, test or real")
        .state("isShowingInterstitial", &AdmobManager::isShowingInterstitial)
        .about("an interstitial is on screen");
    unit_ids_columns(t, "_InterstitialAdUnit", &AdmobManager::_InterstitialAdUnit, "interstitial");
    t.state("_rewardedAd", &AdmobManager::_rewardedAd)
        .about("each rewarded slot's loaded ad (the SDK's number for it), or null")
        .state("RewardedAdId", &AdmobManager::RewardedAdId)
        .about("each rewarded slot's ad unit id, test or real")
        .state("isShowingRewarded", &AdmobManager::isShowingRewarded)
        .about("a rewarded ad is on screen");
    unit_ids_columns(t, "_RewardedAdUnit", &AdmobManager::_RewardedAdUnit, "rewarded");
    t.state("_rewardedInterstitialAd", &AdmobManager::_rewardedInterstitialAd)
        .about("each rewarded-interstitial slot's loaded ad (the SDK's number for it), or null")
        .state("RewardedInterstitialAdId", &AdmobManager::RewardedInterstitialAdId)
        .about("each rewarded-interstitial slot's ad unit id, test or real")
        .state("isShowingRewardedInterstitial", &AdmobManager::isShowingRewardedInterstitial)
        .about("a rewarded interstitial is on screen");
    // The spelling of this list name is part of the registered keys and differs from that of
    // RewardedInterstitialAdId. Anything that looks the property up by name must use exactly this
    // form.
    unit_ids_columns(t, "_RewardedInterstitalAdUnit", &AdmobManager::_RewardedInterstitalAdUnit,
                     "rewarded-interstitial");
    // The member itself is a plain std::chrono::seconds, by default four hours or 14400 seconds.
    // The AppOpenTimeout wrapper appears just at this boundary, so the registry converts through
    // that type. The _expireTime property after it has a getter and no setter, as it is offered as
    // display text.
    t.property<AppOpenTimeout>(
         "TIMEOUT", [](const AdmobManager& c) { return AppOpenTimeout{c.TIMEOUT}; },
         [](AdmobManager& c, const AppOpenTimeout& timeout) { c.TIMEOUT = timeout.value; }, engine::FieldRole::designer)
        .about("how long a loaded app-open ad may be shown", "s")
        .property<std::string>("_expireTime",
                               [](const AdmobManager& c) { return local_time_text(c._expireTime); })
        .about("when the stored app-open ad expires, on the device's local clock (earliest before a load)")
        .state("_appOpenAd", &AdmobManager::_appOpenAd)
        .about("the stored app-open ad (the SDK's number for it), or null")
        .state("_AppOpenAdId", &AdmobManager::_AppOpenAdId)
        .about("the app-open ad unit id, test or real")
        .state("isShowingAppopen", &AdmobManager::isShowingAppopen)
        .about("an app-open ad is on screen")
        .field("CanShowAppOpen", &AdmobManager::CanShowAppOpen)
        .about("app-open ads are loaded and shown at all")
        .field("CanShowAppOpenAtStartup", &AdmobManager::CanShowAppOpenAtStartup)
        .about("the first app-open ad loaded on the splash is shown at once; cleared by the first load")
        .field("HideTopBannersWhenShowingAppOpen", &AdmobManager::HideTopBannersWhenShowingAppOpen)
        .about("hides the top banners while an app-open ad shows");
    app_open_member(t, "ANDROID", &AdUnitIds::ANDROID, "the real Android app-open ad unit id");
    app_open_member(t, "IOS", &AdUnitIds::IOS, "the iOS app-open ad unit id; not read");
    // The operations registered after this flag include the interstitial's show but not
    // ShowRewardedAd or ShowRewardedInterstitalAd, which take reward and failure callbacks besides
    // the slot index.
    t.state("firstrun", &AdmobManager::firstrun)
        .about("set by the first change of the app's state; a return shows an app-open ad only once set")
        .operation<&AdmobManager::RequestAndLoadInterstitialAd>(interstitial.load_operation)
        .operation<&AdmobManager::RequestAndLoadRewardedAd>(rewarded.load_operation)
        .operation<&AdmobManager::RequestAndLoadRewarded_InterstitalAd>(rewarded_interstitial.load_operation)
        .operation<&AdmobManager::ShowInterstitialAd>(interstitial.show_operation)
        .operation<&AdmobManager::DestroyInterstitialAd>(interstitial.destroy_operation)
        .operation<&AdmobManager::DestroyRewardedlAd>(rewarded.destroy_operation)
        .operation<&AdmobManager::DestroyRewarded_InterstitalAd>(rewarded_interstitial.destroy_operation)
        .operation<&AdmobManager::Show_BannerAd>("Show_BannerAd")
        .operation<&AdmobManager::Hide_BannerAd>("Hide_BannerAd")
        .operation<&AdmobManager::Destroy_BannerAd>("Destroy_BannerAd")
        .operation<&AdmobManager::HideActiveBanners>("HideActiveBanners")
        .operation<&AdmobManager::ShowActiveBanners>("ShowActiveBanners")
        .operation<&AdmobManager::HideActiveBannersForAppOpen>("HideActiveBannersForAppOpen")
        .operation<&AdmobManager::ShowActiveBannersForAppOpen>("ShowActiveBannersForAppOpen")
        .operation<&AdmobManager::LoadAppOpenAd>("LoadAppOpenAd")
        .operation<&AdmobManager::ShowAppOpenAdIfAvailable>("ShowAppOpenAdIfAvailable")
        .operation<&AdmobManager::DestroyAppOpenAd>("DestroyAppOpenAd")
        .operation<&AdmobManager::StartRemoteConfigAdUnits>("StartRemoteConfigAdUnits")
        .operation<&AdmobManager::RemoteConfigUpdate>("RemoteConfigUpdate")
        .operation<&AdmobManager::AssignRemoteConfigValues>("AssignRemoteConfigValues")
        .operation<&AdmobManager::JsonDataUpdate>("JsonDataUpdate")
        .operation<&AdmobManager::UpdateJsonData>("UpdateJsonData");
}

// ---- ids ----------------------------------------------------------------------------------------

void AdmobManager::InitializeTestBannerAdIds() { fill_test_ids(_BannerAdId, TestAdUnitIds::banner); }
// Entries without a matching record keep what they held. If the test fill ran first on 3 ids and
// there are 2 records, the third entry still carries the test id afterwards.
void AdmobManager::InitializeRealBannerAdIds() { fill_real_ids(_BannerAdId, _BannerAdUnit); }
void AdmobManager::InitializeTestInterstitialAdIds() { fill_test_ids(InterstitialAdId, TestAdUnitIds::interstitial); }
void AdmobManager::InitializeRealInterstitialAdIds() { fill_real_ids(InterstitialAdId, _InterstitialAdUnit); }
void AdmobManager::InitializeTestRewardedAdIds() { fill_test_ids(RewardedAdId, TestAdUnitIds::rewarded); }
void AdmobManager::InitializeRealRewardedAdIds() { fill_real_ids(RewardedAdId, _RewardedAdUnit); }
void AdmobManager::InitializeTestRewardedInterstitialAdIds() {
    fill_test_ids(RewardedInterstitialAdId, TestAdUnitIds::rewarded_interstitial);
}
void AdmobManager::InitializeRealRewardedInterstitialAdIds() {
    fill_real_ids(RewardedInterstitialAdId, _RewardedInterstitalAdUnit);
}
// The app-open id is one string rather than an array, so this and its real counterpart depend on
// no earlier sizing.
void AdmobManager::InitializeTestAppOpenAdId() { _AppOpenAdId = TestAdUnitIds::app_open; }
void AdmobManager::InitializeRealAppOpenAdId() { _AppOpenAdId = trimmed(_AppOpenAdUnit.ANDROID); }

// ---- shared ---------------------------------------------------------------------------------------

void AdmobManager::PrintStatus(const std::string& _string, bool errorLog) const {
    // The call is made on the class, not on an instance, so the world is handed over together with
    // the text.
    AdsController::PrintStatus(world(), _string, errorLog);
}

// The service is looked up on each call and no reference is stored in the manager. This also lets
// const methods obtain an SDK object they can call non-const functions on.
platform::ads::MobileAds& AdmobManager::sdk() const { return world().service<platform::ads::MobileAds>(); }

// Calls the listeners in the order they were added. Walking the original would be unsound if a
// listener appended to it: the vector could reallocate, invalidating the loop's iterators and
// destroying the function being run. Because the functions are copied too, state a listener keeps
// inside its own captures changes in the copy and is lost afterwards.
void AdmobManager::Raise(const Notification& notification) {
    // A listener may add listeners: the loop walks a copy.
    const Notification listeners = notification;  // NOLINT(performance-unnecessary-copy-initialization)
    for (const auto& listener : listeners) {
        // Calling an empty std::function throws std::bad_function_call, which would also keep the
        // later listeners from being told.
        if (listener) {
            listener();
        }
    }
}

void AdmobManager::LogPaidEvent(const std::optional<platform::ads::AdValue>& value,
                                const std::string& parameterValue) const {
    // Checked before the logger, so a missing value is reported in the status log even when no
    // analytics logger is set.
    if (!value) {
        PrintStatus("AdValue is null in OnAdPaid callback.", false);
        return;
    }
    // The logger is a static function that stays empty until someone sets it, and invoking it
    // empty would throw.
    if (!AnalyticsLogger) {
        return;
    }
    // The amount goes as a 32-bit number: its low 32 bits, however large the amount.
    const auto amount = static_cast<std::int32_t>(static_cast<std::uint32_t>(value->value_micros));
    // The currency travels inside the event name and the amount inside the parameter name; the
    // caller's text is the parameter value. The narrowing above wraps: 5,000,000,000 micros is
    // sent as 705032704, and 3,000,000,000 as -1294967296.
    AnalyticsLogger("adValue.CurrencyCode = " + value->currency_code, fmt::format(", adValue.Value = {}", amount),
                    parameterValue);
}

// Names and values are matched by position, so the two lists must keep the same length and order
// when a parameter is added. The amount is turned into text at full width: 5,000,000,000 micros
// goes out as 5000000000, where LogPaidEvent sends a wrapped number.
void AdmobManager::LogPaidRevenue(const std::optional<platform::ads::AdValue>& value, platform::ads::AdFormat format,
                                  const std::string& unit) const {
    // Returns without a message in either case, unlike LogPaidEvent, which reports a missing
    // value. The value must be tested before it is dereferenced below.
    if (!value || !AnalyticsGroupLogger) {
        return;
    }
    // Names of letters, digits and underscores, as the service's rules ask; the micros go whole.
    AnalyticsGroupLogger("ad_impression_revenue", {"ad_format", "ad_unit_id", "currency", "value_micros"},
                         {std::string(platform::ads::to_string(format)), unit, value->currency_code,
                          std::to_string(value->value_micros)});
}

}  // namespace game
