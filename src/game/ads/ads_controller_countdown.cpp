// The loading countdown panels: a panel in front of a full-screen ad that counts whole seconds of
// real time, loads the awaited ad meanwhile and shows it at the end. Six countdowns share one
// skeleton (`Countdown`); what sets them apart is the table of `CountdownRow`s below.

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/ads_controller.h"
#include "game/common/refs.h"

namespace game {

namespace {

constexpr const char* timer_panel_name = "AdsController._LoadingAdStuff._Timer_Panel";
constexpr const char* background_name = "AdsController._LoadingAdStuff._BackGround";
constexpr const char* display_name = "AdsController._LoadingAdStuff._CountdownDisplay";

// A slot that holds an ad, ready or not; a slot the list does not have holds none.
bool holds(const std::vector<AdmobManager::Ad>& ads, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < ads.size() && ads[static_cast<std::size_t>(index)] != nullptr;
}

bool has_id(const std::vector<std::string>& ids, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < ids.size() && !ids[static_cast<std::size_t>(index)].empty();
}

// The registry knows no records: a member of `_LoadingAdStuff` is a field named
// "_LoadingAdStuff.member".
template <class M>
void loading_member(engine::TypeBuilder<AdsController>& t, const std::string& name, M _loadingAdStuff::*member,
                    const std::string& about, const std::string& unit = {}) {
    t.property<M>(
         "_LoadingAdStuff." + name, [member](const AdsController& c) { return c._LoadingAdStuff.*member; },
         [member](AdsController& c, const M& value) { c._LoadingAdStuff.*member = value; },
         engine::FieldRole::designer)
        .about(about, unit);
}

// A missing scene object of the panel is a design error: said once a countdown, then skipped.
void expect_set(engine::World& world, bool set, const char* name) {
    if (!set) {
        world.log().error(fmt::format("{} is not set or gone", name));
    }
}

// The seconds left, in the number format "0": a whole number without decimals.
void show_seconds(const _loadingAdStuff& stuff, float seconds) {
    if (engine::Text* display = stuff._CountdownDisplay.get()) {
        display->set_text(fmt::format("{:.0f}", seconds));
    }
}

}  // namespace

// What sets one countdown apart from the others; the steps are those of `Countdown`.
struct AdsController::CountdownRow {
    // Step 5: asks for the awaited ad when its slot is empty.
    void (*preload)(AdmobManager& manager, int index);
    // Step 7.3, under ShowWhenLoaded: the awaited ad has arrived in its slot.
    bool (*arrived)(const AdmobManager& manager, int index);
    // Steps 3 and 10: a single-slot countdown leaves a game it found paused paused; a priority
    // walk's always sets the time scale back to 1.
    bool remembers_time_scale;
    // Step 11.
    void (*finish)(AdsController& facade, int index, Callback reward, Callback failed);

    static const CountdownRow interstitial_admob;
    static const CountdownRow rewarded_admob;
    static const CountdownRow rewarded_interstitial_admob;
    static const CountdownRow interstitial_all;
    static const CountdownRow rewarded_all;
    static const CountdownRow rewarded_interstitial_all;
};

const AdsController::CountdownRow AdsController::CountdownRow::interstitial_admob{
    [](AdmobManager& m, int i) {
        if (!holds(m._interstitialAd, i)) {
            m.RequestAndLoadInterstitialAd(i);
        }
    },
    [](const AdmobManager& m, int i) { return holds(m._interstitialAd, i); },
    true,
    // The row's function type takes the callbacks by value, as the rows that keep them need.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    [](AdsController& f, int i, Callback /*reward*/, Callback /*failed*/) {
        if (AdmobManager* m = f._admobManager.get(); m != nullptr && m->IsReady(FullScreenKind::interstitial, i)) {
            m->ShowInterstitialAd(i);
        }
    },
};

const AdsController::CountdownRow AdsController::CountdownRow::rewarded_admob{
    [](AdmobManager& m, int i) {
        if (has_id(m.RewardedAdId, i) && !holds(m._rewardedAd, i)) {
            m.RequestAndLoadRewardedAd(i);
        } else if (has_id(m.RewardedInterstitialAdId, i) && !holds(m._rewardedInterstitialAd, i)) {
            m.RequestAndLoadRewarded_InterstitalAd(i);
        }
    },
    [](const AdmobManager& m, int i) { return holds(m._rewardedAd, i) || holds(m._rewardedInterstitialAd, i); },
    true,
    [](AdsController& f, int i, Callback reward, Callback failed) {
        f.ShowRewardedAd_Admob(i, std::move(reward), std::move(failed));
    },
};

const AdsController::CountdownRow AdsController::CountdownRow::rewarded_interstitial_admob{
    [](AdmobManager& m, int i) {
        if (has_id(m.RewardedInterstitialAdId, i) && !holds(m._rewardedInterstitialAd, i)) {
            m.RequestAndLoadRewarded_InterstitalAd(i);
        }
    },
    [](const AdmobManager& m, int i) { return holds(m._rewardedInterstitialAd, i); },
    true,
    [](AdsController& f, int i, Callback reward, Callback failed) {
        f.ShowRewardedInterstitialAd_Admob(i, std::move(reward), std::move(failed));
    },
};

const AdsController::CountdownRow AdsController::CountdownRow::interstitial_all{
    [](AdmobManager& m, int /*slot 0*/) {
        if (!holds(m._interstitialAd, 0)) {
            m.RequestAndLoadInterstitialAd(0);
        }
    },
    [](const AdmobManager& m, int /*slot 0*/) { return holds(m._interstitialAd, 0); },
    false,
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the row's function type, as above
    [](AdsController& f, int /*slot 0*/, Callback /*reward*/, Callback /*failed*/) { f.ShowInterstitialAd_All(); },
};

const AdsController::CountdownRow AdsController::CountdownRow::rewarded_all{
    [](AdmobManager& m, int /*slot 0*/) {
        if (!holds(m._rewardedAd, 0)) {
            m.RequestAndLoadRewardedAd(0);
        }
        if (!holds(m._rewardedInterstitialAd, 0)) {
            m.RequestAndLoadRewarded_InterstitalAd(0);
        }
    },
    [](const AdmobManager& m, int /*slot 0*/) { return holds(m._rewardedAd, 0) || holds(m._rewardedInterstitialAd, 0); },
    false,
    [](AdsController& f, int /*slot 0*/, Callback reward, Callback failed) {
        f.ShowRewardedAd_All(std::move(reward), std::move(failed));
    },
};

const AdsController::CountdownRow AdsController::CountdownRow::rewarded_interstitial_all{
    [](AdmobManager& m, int /*slot 0*/) {
        if (!holds(m._rewardedInterstitialAd, 0)) {
            m.RequestAndLoadRewarded_InterstitalAd(0);
        }
    },
    [](const AdmobManager& m, int /*slot 0*/) { return holds(m._rewardedInterstitialAd, 0); },
    false,
    [](AdsController& f, int /*slot 0*/, Callback reward, Callback failed) {
        f.ShowRewardedInterstitialAd_All(std::move(reward), std::move(failed));
    },
};

void AdsController::describe_countdown(engine::TypeBuilder<AdsController>& t) {
    loading_member(t, "ShowWhenLoaded", &_loadingAdStuff::ShowWhenLoaded,
                   "the countdown ends at the next whole second once the awaited ad has loaded");
    loading_member(t, "ShowBackground", &_loadingAdStuff::ShowBackground,
                   "a countdown shows the background behind its panel (off: hides it)");
    loading_member(t, "PauseTimeScale", &_loadingAdStuff::PauseTimeScale,
                   "game time stands still during a countdown (off: runs at normal speed)");
    loading_member(t, "_CountdownTime", &_loadingAdStuff::_CountdownTime, "how long a countdown lasts", "s");
    loading_member(t, "_Timer_Panel", &_loadingAdStuff::_Timer_Panel, "the countdown panel");
    loading_member(t, "_BackGround", &_loadingAdStuff::_BackGround, "the background behind the countdown panel");
    loading_member(t, "_CountdownDisplay", &_loadingAdStuff::_CountdownDisplay,
                   "the text that shows the seconds left");
    t.operation<&AdsController::ShowInterstitialAd_Loading_Admob>("ShowInterstitialAd_Loading_Admob")
        .operation<&AdsController::ShowInterstitialAd_Loading_All>("ShowInterstitialAd_Loading_All")
        .operation<&AdsController::Test_ShowRewardLoading_Admob>("Test_ShowRewardLoading_Admob")
        .operation<&AdsController::Test_ShowRewardInterLoading_Admob>("Test_ShowRewardInterLoading_Admob")
        .operation<&AdsController::Test_ShowRewardedAd_Loading_All>("Test_ShowRewardedAd_Loading_All");
}

void AdsController::start() {
    if (engine::SceneObject* panel = _LoadingAdStuff._Timer_Panel.get()) {
        panel->set_active(false);
    }
}

// ---- the requests ----------------------------------------------------------------------------------

void AdsController::ShowInterstitialAd_Loading_Admob() { ShowInterstitial_Loading_Admob(0); }

void AdsController::ShowInterstitial_Loading_Admob(int index) {
    const AdmobManager* manager = live(world(), _admobManager, owned_field_name(*this, &_admobManager));
    if (manager == nullptr) {
        return;
    }
    if (manager->_InterstitialAdUnit.empty()) {
        PrintStatus(world(), "_InterstitialAdUnit is Null", false);
        return;
    }
    StartCountdown(Countdown_Admob(index));
}

void AdsController::ShowRewardedAd_Loading_Admob(Callback reward) {
    ShowRewarded_Loading_Admob(0, std::move(reward), {});
}

void AdsController::ShowRewardedAd_Loading_Admob(Callback reward, Callback failed) {
    ShowRewarded_Loading_Admob(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewarded_Loading_Admob(int index, Callback reward, Callback failed) {
    const AdmobManager* manager = live(world(), _admobManager, owned_field_name(*this, &_admobManager));
    if (manager == nullptr) {
        return;
    }
    if (manager->_RewardedAdUnit.empty()) {
        PrintStatus(world(), "_RewardedAdUnit is Null", false);
        return;
    }
    StartCountdown(Countdown_Admob(index, std::move(reward), std::move(failed)));
}

void AdsController::ShowRewardedInterstitial_Loading_Admob(Callback reward) {
    ShowRewardedInterstitial_Loading_Admob(0, std::move(reward), {});
}

void AdsController::ShowRewardedInterstitial_Loading_Admob(Callback reward, Callback failed) {
    ShowRewardedInterstitial_Loading_Admob(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedInterstitial_Loading_Admob(int index, Callback reward, Callback failed) {
    const AdmobManager* manager = live(world(), _admobManager, owned_field_name(*this, &_admobManager));
    if (manager == nullptr) {
        return;
    }
    if (manager->_RewardedInterstitalAdUnit.empty()) {
        PrintStatus(world(), "_RewardedInterstitalAdUnit is Null", false);
        return;
    }
    StartCountdown(Countdown_Admob_RewardedInterstitial(index, std::move(reward), std::move(failed)));
}

void AdsController::ShowInterstitialAd_Loading_All() { StartCountdown(CountdownInterstitial_All()); }

void AdsController::ShowRewardedAd_Loading_All(Callback reward, Callback failed) {
    StartCountdown(CountdownRewarded_All(std::move(reward), std::move(failed)));
}

void AdsController::ShowRewardedInterstitialAd_Loading_All(Callback reward, Callback failed) {
    StartCountdown(CountdownRewardedInterstitial_All(std::move(reward), std::move(failed)));
}

// The test triggers hold the facade by handle: a reward that arrives after it went does nothing.
void AdsController::Test_ShowRewardLoading_Admob() {
    ShowRewarded_Loading_Admob(0, bound_to(&AdsController::Test_Reward), {});
}

void AdsController::Test_ShowRewardInterLoading_Admob() {
    ShowRewardedInterstitial_Loading_Admob(0, bound_to(&AdsController::Test_Reward), {});
}

void AdsController::Test_ShowRewardedAd_Loading_All() {
    StartCountdown(CountdownRewarded_All(bound_to(&AdsController::Test_Reward_All), {}));
}

// ---- the six countdowns and their skeleton -------------------------------------------------------

// Hosted by the facade itself, which outlives scene loads, so a scene change does not end one.
void AdsController::StartCountdown(engine::Sequence countdown) { start_sequence(std::move(countdown)); }

engine::Sequence AdsController::Countdown_Admob(int index) {
    return Countdown(CountdownRow::interstitial_admob, index, {}, {});
}

engine::Sequence AdsController::Countdown_Admob(int index, Callback reward, Callback failed) {
    return Countdown(CountdownRow::rewarded_admob, index, std::move(reward), std::move(failed));
}

engine::Sequence AdsController::Countdown_Admob_RewardedInterstitial(int index, Callback reward, Callback failed) {
    return Countdown(CountdownRow::rewarded_interstitial_admob, index, std::move(reward), std::move(failed));
}

engine::Sequence AdsController::CountdownInterstitial_All() { return Countdown(CountdownRow::interstitial_all, 0, {}, {}); }

engine::Sequence AdsController::CountdownRewarded_All(Callback reward, Callback failed) {
    return Countdown(CountdownRow::rewarded_all, 0, std::move(reward), std::move(failed));
}

engine::Sequence AdsController::CountdownRewardedInterstitial_All(Callback reward, Callback failed) {
    return Countdown(CountdownRow::rewarded_interstitial_all, 0, std::move(reward), std::move(failed));
}

// Steps 1 to 6 run in the frame of the request; then one step a second of real time, which runs
// on while the game is paused; steps 8 to 11 in one frame. Several may run at once: they share the
// panel, the display and the time scale, and the first to end closes the panel.
engine::Sequence AdsController::Countdown(const CountdownRow& row, int index, Callback reward, Callback failed) {
    const _loadingAdStuff& stuff = _LoadingAdStuff;
    expect_set(world(), stuff._Timer_Panel.alive(), timer_panel_name);
    expect_set(world(), stuff._BackGround.alive(), background_name);
    expect_set(world(), stuff._CountdownDisplay.alive(), display_name);

    if (engine::SceneObject* panel = stuff._Timer_Panel.get()) {
        panel->set_active(true);
    }
    if (engine::SceneObject* background = stuff._BackGround.get()) {
        background->set_active(stuff.ShowBackground);
    }
    const float found_time_scale = world().time_scale();
    world().set_time_scale(stuff.PauseTimeScale ? 0.0F : 1.0F);
    if (AdmobManager* manager = _admobManager.get()) {
        row.preload(*manager, index);
    }

    auto remaining = static_cast<float>(stuff._CountdownTime);
    while (remaining > 0.0F) {
        show_seconds(stuff, remaining);
        co_await engine::wait_real(1.0F);
        const AdmobManager* manager = _admobManager.get();
        if (stuff.ShowWhenLoaded && manager != nullptr && row.arrived(*manager, index)) {
            remaining = 0.0F;
        } else {
            remaining -= 1.0F;
        }
    }

    show_seconds(stuff, 0.0F);
    if (engine::SceneObject* panel = stuff._Timer_Panel.get()) {
        panel->set_active(false);  // the background keeps what step 2 gave it
    }
    if (!row.remembers_time_scale || found_time_scale != 0.0F) {
        world().set_time_scale(1.0F);
    }
    row.finish(*this, index, std::move(reward), std::move(failed));
}

}  // namespace game
