// Interstitial, rewarded and rewarded-interstitial ads: one mechanism over the table of kinds
// (full_screen_kinds.h). The public operations, named as the game names them, only pick the kind.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/ads/mobile_ads.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/admob/full_screen_kinds.h"

namespace game {

namespace {

// Entry `index` of a slot array, or null for an index outside it.
template <class T>
T* slot_entry(std::vector<T>& entries, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
        return nullptr;
    }
    // Points into the vector itself, so it must not be kept across anything that resizes the
    // array, nor captured by a callback that runs later.
    return &entries[static_cast<std::size_t>(index)];
}

std::string status_text(const char* text, int index, const std::string& error = {}) {
    // The text is picked from the kinds' table at run time, hence fmt::runtime. Both arguments are
    // named, so a text may use either, both or neither, but a name other than these two makes fmt
    // throw.
    return fmt::format(fmt::runtime(text), fmt::arg("index", index), fmt::arg("error", error));
}

}  // namespace

// ---- the public entry points ---------------------------------------------------------------------

void AdmobManager::RequestAndLoadInterstitialAd(int index) { RequestAndLoad(FullScreenKind::interstitial, index); }
void AdmobManager::RequestAndLoadRewardedAd(int index) { RequestAndLoad(FullScreenKind::rewarded, index); }
void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
    RequestAndLoad(FullScreenKind::rewarded_interstitial, index);
}
// An interstitial has no callbacks, so Show must test both for emptiness before it calls them.
void AdmobManager::ShowInterstitialAd(int index) { Show(FullScreenKind::interstitial, index, {}, {}); }
void AdmobManager::ShowRewardedAd(int index, Callback _reward, Callback _failed) {
    Show(FullScreenKind::rewarded, index, std::move(_reward), std::move(_failed));
}
void AdmobManager::ShowRewardedInterstitalAd(int index, Callback _reward, Callback _failed) {
    Show(FullScreenKind::rewarded_interstitial, index, std::move(_reward), std::move(_failed));
}
void AdmobManager::DestroyInterstitialAd(int index) { Destroy(FullScreenKind::interstitial, index); }
void AdmobManager::DestroyRewardedlAd(int index) { Destroy(FullScreenKind::rewarded, index); }
void AdmobManager::DestroyRewarded_InterstitalAd(int index) { Destroy(FullScreenKind::rewarded_interstitial, index); }

bool AdmobManager::AnyFullScreenAdShowing() const {
    // Includes the app-open flag, so an app-open ad on screen blocks the three kinds here and each
    // of them blocks it in turn.
    return isShowingInterstitial || isShowingRewarded || isShowingRewardedInterstitial || isShowingAppopen;
}

bool AdmobManager::IsReady(FullScreenKind kind, int index) const {
    switch (kind) {
        case FullScreenKind::interstitial: return slot_ready(_interstitialAd, index);
        case FullScreenKind::rewarded: return slot_ready(_rewardedAd, index);
        case FullScreenKind::rewarded_interstitial: return slot_ready(_rewardedInterstitialAd, index);
    }
    return false;
}

// ---- the mechanism -------------------------------------------------------------------------------

AdmobManager::FullScreenSlots AdmobManager::slots_of(FullScreenKind kind) {
    // The result refers to the manager's own members rather than copies: callers set `showing` and
    // replace ads through it. Interstitial leaves the switch for the final return.
    switch (kind) {
        case FullScreenKind::rewarded: return {_RewardedAdUnit, RewardedAdId, _rewardedAd, isShowingRewarded};
        case FullScreenKind::rewarded_interstitial:
            return {_RewardedInterstitalAdUnit, RewardedInterstitialAdId, _rewardedInterstitialAd,
                    isShowingRewardedInterstitial};
        case FullScreenKind::interstitial: break;
    }
    return {_InterstitialAdUnit, InterstitialAdId, _interstitialAd, isShowingInterstitial};
}

bool AdmobManager::slot_ready(const std::vector<Ad>& ads, int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= ads.size()) {
        return false;
    }
    const Ad& ad = ads[static_cast<std::size_t>(index)];
    // While no ad may go out, none is ready: a show then takes the way of an ad not ready.
    return ads_may_go_out_ && ad != nullptr && ad->can_show();
}

void AdmobManager::RequestAndLoad(FullScreenKind kind, int index) {
    const FullScreenKindTexts& texts = texts_of(kind);
    if (lowRam) {
        PrintStatus(low_ram_status, false);
        return;
    }
    FullScreenSlots slots = slots_of(kind);
    if (slots.units.empty()) {
        if (texts.load_unit_list_empty != nullptr) {
            PrintStatus(texts.load_unit_list_empty, false);
        }
        return;
    }
    const std::string* id = slot_entry(slots.ids, index);
    Ad* slot = slot_entry(slots.ads, index);
    if (id == nullptr || slot == nullptr) {
        if (texts.load_out_of_bound != nullptr) {
            PrintStatus(status_text(texts.load_out_of_bound, index), false);
        }
        return;
    }
    // A held request leaves here before the slot is touched, so an ad already stored has not been
    // given up for a load that has yet to start.
    if (HoldUntilAdsMayGoOut({HeldRequest::What::full_screen_load, kind, index})) {
        return;
    }
    // The slot is emptied before the load starts, even if its ad was ready, so it counts as not
    // ready until an answer arrives. A show in that time takes the not-ready path and asks for
    // another load, which is how two loads can overlap.
    Retire(kind, std::exchange(*slot, nullptr));
    // The request's context: the manager (which may be gone by the answer) and the slot.
    platform::ads::AdRequest request = CreateAdRequest();
    request.slot = index;
    sdk().load(texts.format, *id, request,
               [self = handle<AdmobManager>(), kind, index](const Ad& ad, std::optional<platform::ads::AdError> error) {
                   if (AdmobManager* manager = self.get()) {
                       manager->OnFullScreenAdLoaded(kind, index, ad, std::move(error));
                   } else if (ad != nullptr) {
                       // With the manager gone no slot can take the ad, so it is released here.
                       ad->destroy();
                   }
               });
}

void AdmobManager::OnFullScreenAdLoaded(FullScreenKind kind, int index, const Ad& ad,
                                        std::optional<platform::ads::AdError> error) {
    const FullScreenKindTexts& texts = texts_of(kind);
    // A failed load leaves the slot alone: if two loads overlap, the first brings an ad and the
    // second fails, the first ad stays usable.
    if (error) {
        const std::string described = texts.load_error_message_only ? error->message : error->full_text();
        PrintStatus(status_text(texts.load_error, index, described), false);
        if (ad != nullptr) {
            ad->destroy();  // an SDK that sends both keeps neither
        }
        return;
    }
    if (ad == nullptr) {
        PrintStatus(status_text(texts.load_neither, index), false);
        return;
    }
    // Looked up afresh, because the slot arrays may have changed between the request and this
    // answer.
    Ad* slot = slot_entry(slots_of(kind).ads, index);
    if (slot == nullptr) {
        ad->destroy();  // the slots went away while it loaded
        return;
    }
    // Two loads for one slot overlapped: the later answer takes the slot, the earlier ad goes.
    Retire(kind, std::exchange(*slot, ad));
    AttachFullScreenHandlers(kind, index, ad);
}

// The handlers capture the kind and index and look the slot up when an event comes, so they hold
// no pointer into the arrays. Each also checks its handle, as the manager may be gone by then.
void AdmobManager::AttachFullScreenHandlers(FullScreenKind kind, int index, const Ad& ad) {
    const auto self = handle<AdmobManager>();
    const std::weak_ptr<platform::ads::FullScreenAd> weak = ad;  // the ad holds its handlers
    ad->on_paid = [self, kind, index](const std::optional<platform::ads::AdValue>& value) {
        if (AdmobManager* manager = self.get()) {
            // An index that no longer has an id still gets its payment logged, with an empty id.
            const std::string* id = slot_entry(manager->slots_of(kind).ids, index);
            manager->LogPaidEvent(value, texts_of(kind).paid_label + (id != nullptr ? *id : std::string{}));
            manager->LogPaidRevenue(value, texts_of(kind).format, id != nullptr ? *id : std::string{});
        }
    };
    ad->on_opened = [self, kind, index] {
        if (AdmobManager* manager = self.get()) {
            // Show has already set this flag; the SDK's report sets it again.
            manager->slots_of(kind).showing = true;
            if (const char* opened = texts_of(kind).opened) {
                manager->PrintStatus(status_text(opened, index), false);
            }
        }
    };
    ad->on_closed = [self, kind, index, weak] {
        if (AdmobManager* manager = self.get()) {
            manager->OnFullScreenAdEnded(kind, index, weak.lock(), nullptr);
        }
    };
    ad->on_failed_to_open = [self, kind, index, weak](const platform::ads::AdError& error) {
        if (AdmobManager* manager = self.get()) {
            manager->OnFullScreenAdEnded(kind, index, weak.lock(), &error);
        }
    };
}

// Shared end of a show: `error` is null after a close and set after a failed opening. `ad` comes
// from a weak pointer and may be null, in which case the on-screen entry is left as it is.
void AdmobManager::OnFullScreenAdEnded(FullScreenKind kind, int index, const Ad& ad,
                                       const platform::ads::AdError* error) {
    const FullScreenKindTexts& texts = texts_of(kind);
    const auto clear_and_tell = [this, kind] {
        slots_of(kind).showing = false;
        Raise(FullScreenAd_Closed);
    };
    // The table decides whether listeners of FullScreenAd_Closed run before or after the next load
    // is requested. With the reload first, that request is made while the kind still counts as
    // showing.
    if (texts.reload_before_clearing) {
        RequestAndLoad(kind, index);
        clear_and_tell();
    } else {
        clear_and_tell();
        RequestAndLoad(kind, index);
    }
    // This comes after the reload on purpose. RequestAndLoad normally empties the slot, and Retire
    // spares the ad because on_screen_ still names it, so the ad is destroyed below. If the load
    // was held or turned away, the slot still has the ad, and it stays there until a later load or
    // Destroy retires it.
    Ad& on_screen = on_screen_[static_cast<std::size_t>(kind)];
    if (ad != nullptr && on_screen == ad) {
        // `ad` is a separate reference, so clearing this entry does not end the object that the
        // next lines use.
        on_screen = nullptr;
        const Ad* slot = slot_entry(slots_of(kind).ads, index);
        if ((slot == nullptr || *slot != ad) && !ad->destroyed()) {
            ad->destroy();  // it left its slot while on screen
        }
    }
    if (error == nullptr) {
        PrintStatus(status_text(texts.closed, index), false);
    } else {
        PrintStatus(status_text(texts.failed_to_open, index, error->full_text()), false);
    }
}

// The callbacks come by value, as on every path that shows an ad (the countdown sequence on
// another path must own them).
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void AdmobManager::Show(FullScreenKind kind, int index, Callback _reward, Callback _failed) {
    // The checks run from general to particular: low memory, no units, another ad showing, no such
    // slot, ad not ready. The first three write a status line and return; the last two also call
    // `_failed`.
    const FullScreenKindTexts& texts = texts_of(kind);
    if (lowRam) {
        PrintStatus(low_ram_status, false);
        return;
    }
    FullScreenSlots slots = slots_of(kind);
    if (slots.units.empty()) {
        PrintStatus(texts.unit_list_empty, false);
        return;
    }
    if (AnyFullScreenAdShowing()) {
        PrintStatus(any_full_screen_showing_status, false);
        return;
    }
    Ad* slot = slot_entry(slots.ads, index);
    if (slot == nullptr) {
        if (_failed) {
            _failed();
        }
        if (texts.show_out_of_bound_loads) {
            // For such an index this starts no load: RequestAndLoad finds no slot either and at
            // most writes its own out-of-bound status.
            RequestAndLoad(kind, index);
        }
        if (texts.show_out_of_bound != nullptr) {
            PrintStatus(status_text(texts.show_out_of_bound, index), false);
        }
        return;
    }
    // Also true while ads may not go out, whatever the slot holds. The caller hears of the failure
    // first, then a load is requested so that a later show may succeed.
    if (!slot_ready(slots.ads, index)) {
        if (_failed) {
            _failed();
        }
        RequestAndLoad(kind, index);
        if (texts.show_not_ready != nullptr) {
            PrintStatus(status_text(texts.show_not_ready, index), false);
        }
        return;
    }
    // A copy shares ownership, so the ad outlives its slot entry if the slot is emptied or
    // refilled during the show.
    const Ad ad = *slot;
    // Recorded before the show starts: from here until the ad ends, Retire will not destroy it.
    on_screen_[static_cast<std::size_t>(kind)] = ad;
    if (texts.rewarded) {
        // The reward belongs to this show, also when the SDK reports it after the close.
        ad->show([reward = std::move(_reward)](const platform::ads::Reward& /*earned*/) {
            if (reward) {
                reward();
            }
        });
    } else {
        ad->show();
    }
    slots.showing = true;  // before the SDK reports the opening: a second show is refused now
    Raise(FullScreenAd_Shown);
    // The logger is optional, so an unset one just skips the event.
    if (texts.logs_show_event && AnalyticsLogger) {
        const std::string* id = slot_entry(slots.ids, index);
        AnalyticsLogger(show_event_name, show_event_type,
                        show_event_id_label + (id != nullptr ? *id : std::string{}));
    }
}

void AdmobManager::Destroy(FullScreenKind kind, int index) {
    if (lowRam) {
        PrintStatus(low_ram_status, false);
        return;
    }
    FullScreenSlots slots = slots_of(kind);
    if (slots.units.empty()) {
        PrintStatus(texts_of(kind).unit_list_empty, false);
        return;
    }
    // An index outside the slots is ignored without a status line.
    if (Ad* slot = slot_entry(slots.ads, index)) {
        // An ad on screen leaves its slot now but is not destroyed: Retire spares it, and
        // OnFullScreenAdEnded destroys it once it closes, having found it no longer in its slot.
        Retire(kind, std::exchange(*slot, nullptr));
    }
}

void AdmobManager::Retire(FullScreenKind kind, const Ad& ad) {
    // on_screen_ has one entry per kind, so `kind` must be the ad's own; with another kind the
    // comparison would miss and an ad on screen would be destroyed before it could report its
    // close.
    if (ad == nullptr || ad == on_screen_[static_cast<std::size_t>(kind)]) {
        return;  // the one on screen goes when it closes
    }
    ad->destroy();
}

}  // namespace game
