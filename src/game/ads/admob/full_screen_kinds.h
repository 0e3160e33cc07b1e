#pragma once
// What sets the three full-screen kinds apart, as data: their operation names, their status lines
// and the few steps that one kind takes and another does not. One mechanism
// (admob_full_screen.cpp) reads this table; nothing else spells these texts.
//
// A text may hold "{index}" (the slot) and "{error}" (the error's full text form, or its message
// alone where `load_error_message_only` says so). A null text writes no status line.

#include <array>
#include <cstddef>

#include "platform/ads/ad_types.h"
#include "game/ads/admob/full_screen_kind.h"

namespace game {

struct FullScreenKindTexts {
    FullScreenKind kind;
    platform::ads::AdFormat format;
    const char* load_operation;
    const char* show_operation;
    const char* destroy_operation;
    bool rewarded;  // the show hands the SDK a reward callback

    // ---- load request and completion ----
    const char* load_unit_list_empty;
    const char* load_out_of_bound;
    const char* load_error;
    bool load_error_message_only;
    const char* load_neither;
    // ---- the loaded ad's events ----
    const char* opened;
    const char* closed;
    const char* failed_to_open;
    bool reload_before_clearing;  // the close requests the next load before it clears the flag
    // ---- show and destroy ----
    const char* unit_list_empty;  // of the show and of the destroy
    const char* show_out_of_bound;
    bool show_out_of_bound_loads;
    const char* show_not_ready;
    // ---- analytics ----
    const char* paid_label;   // followed by the slot's id
    bool logs_show_event;     // the show event, right after the show request
};

inline constexpr const char* low_ram_status = "LowRAM so returning without destroy banner";
inline constexpr const char* any_full_screen_showing_status = "AnyFullScreenAdShowing == true";
inline constexpr const char* show_event_name = "Ad Action = Show";
inline constexpr const char* show_event_type = ", Ad Type = RewardedInterstitial";
inline constexpr const char* show_event_id_label = ", RewardedInterstitial Ad Id = ";

inline constexpr std::array<FullScreenKindTexts, full_screen_kind_count> full_screen_kinds{{
    {
        .kind = FullScreenKind::interstitial,
        .format = platform::ads::AdFormat::interstitial,
        .load_operation = "RequestAndLoadInterstitialAd",
        .show_operation = "ShowInterstitialAd",
        .destroy_operation = "DestroyInterstitialAd",
        .rewarded = false,
        .load_unit_list_empty = nullptr,
        .load_out_of_bound = "_interstitialAd {index} is Out of bound",
        .load_error = "Interstitial ad {index} failed to load an ad with error : {error}",
        .load_error_message_only = false,
        .load_neither = "Unexpected error: Interstitial ad  {index} load event fired with null ad and null error.",
        .opened = nullptr,
        .closed = "Interstitial ad {index} full screen content closed. ",
        .failed_to_open = "Interstitial ad {index} failed to open full screen content with error : {error}",
        .reload_before_clearing = true,
        .unit_list_empty = "_InterstitialAdUnit is Null",
        .show_out_of_bound = "Interstitial Ad {index} is Out of bound",
        .show_out_of_bound_loads = false,
        .show_not_ready = "Interstitial ad {index} is not ready yet.",
        .paid_label = ", Formate = Interstitial, Interstitial Ad Id = ",
        .logs_show_event = false,
    },
    {
        .kind = FullScreenKind::rewarded,
        .format = platform::ads::AdFormat::rewarded,
        .load_operation = "RequestAndLoadRewardedAd",
        .show_operation = "ShowRewardedAd",
        .destroy_operation = "DestroyRewardedlAd",
        .rewarded = true,
        .load_unit_list_empty = "_RewardedAdUnit is Null",
        .load_out_of_bound = "Rewarded Ad {index} is Out of bound",
        .load_error = "Rewarded ad failed to load an ad with error : {error}",
        .load_error_message_only = false,
        .load_neither = "Unexpected error: Rewarded load event fired with null ad and null error.",
        .opened = "Rewarded ad full screen content opened.",
        .closed = "Rewarded ad full screen content closed.",
        .failed_to_open = "Rewarded ad failed to open full screen content with error : {error}",
        .reload_before_clearing = false,
        .unit_list_empty = "_RewardedAdUnit is Null",
        .show_out_of_bound = nullptr,
        .show_out_of_bound_loads = false,
        .show_not_ready = nullptr,
        .paid_label = ", Formate = Rewarded video, Rewarded Ad Id = ",
        .logs_show_event = false,
    },
    {
        .kind = FullScreenKind::rewarded_interstitial,
        .format = platform::ads::AdFormat::rewarded_interstitial,
        .load_operation = "RequestAndLoadRewarded_InterstitalAd",
        .show_operation = "ShowRewardedInterstitalAd",
        .destroy_operation = "DestroyRewarded_InterstitalAd",
        .rewarded = true,
        .load_unit_list_empty = "_RewardedInterstitalAdUnit is Null",
        .load_out_of_bound = nullptr,
        .load_error = "RewardedInterstital ad failed to load with error: {error}",
        .load_error_message_only = true,
        .load_neither = "RewardedInterstital ad failed to load.",
        .opened = "Rewarded interstitial ad full screen content opened.",
        .closed = "Rewarded interstitial ad full screen content closed.",
        .failed_to_open = "Rewarded interstitial ad failed to open full screen content with error : {error}",
        .reload_before_clearing = false,
        .unit_list_empty = "_RewardedInterstitalAdUnit is Null",
        .show_out_of_bound = "Rewarded_Interstitalad is not ready yet, failed.",
        .show_out_of_bound_loads = true,
        .show_not_ready = nullptr,
        .paid_label = ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = ",
        .logs_show_event = true,
    },
}};

[[nodiscard]] constexpr const FullScreenKindTexts& texts_of(FullScreenKind kind) {
    return full_screen_kinds[static_cast<std::size_t>(kind)];
}

static_assert(texts_of(FullScreenKind::interstitial).kind == FullScreenKind::interstitial &&
                  texts_of(FullScreenKind::rewarded).kind == FullScreenKind::rewarded &&
                  texts_of(FullScreenKind::rewarded_interstitial).kind == FullScreenKind::rewarded_interstitial,
              "the table is in the order of the kinds");

}  // namespace game
