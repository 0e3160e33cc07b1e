#pragma once
// The ad facade: the one object every screen asks for banners, interstitials and rewarded ads.
// Screens reach it only through `AdsController::Instance`; the facade registers itself when it is
// created and lives, kept across scene loads, until the app ends.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/event_log.h"
#include "engine/core/value.h"

namespace engine {
class World;
}

namespace game {

class AdmobManager;

// ---- the loading countdown panels: their settings and scene objects ----------------------------
// Designer values of the panel a countdown puts in front of an ad (ads_controller_countdown.cpp).
struct _loadingAdStuff {
    bool ShowWhenLoaded = false;  // end at the next whole second once the awaited slot holds an ad
    bool ShowBackground = true;   // the active state the background gets when a countdown starts
    bool PauseTimeScale = true;   // game time stands still during a countdown
    std::int32_t _CountdownTime = 5;
    engine::ObjectRef _Timer_Panel;
    engine::ObjectRef _BackGround;
    engine::Handle<engine::Text> _CountdownDisplay;
};

class AdsController : public engine::Component {
public:
    static constexpr const char* type_name = "AdsController";
    static void describe(engine::TypeBuilder<AdsController>& t);

    // A reward or failure callback; either may be empty.
    using Callback = std::function<void()>;

    // The registered facade; never cleared (it answers "gone" only if its object were destroyed).
    static inline engine::Handle<AdsController> Instance;

    bool TestMode = true;
    bool DebugMode = false;
    engine::ObjectRef BlackBackgroundImage;
    engine::Handle<AdmobManager> _admobManager;

    // The screens' requests. None waits for an ad; each returns at once.
    void ShowBannerAd_Admob(int index);
    void HideBannerAd_Admob(int index);
    void ShowInterstitialAd_Admob();
    // `reward` is called once, later, if the player earns it; never if no ad can be shown.
    void ShowRewardedAd_Admob(Callback reward);
    // As above; `failed` is called at once when no rewarded ad of either kind is ready.
    void ShowRewardedAd_Admob(Callback reward, Callback failed);

    // The registered facade, or null after a log line saying which request was skipped: a run
    // that starts past the start scene has no facade, and its screens must carry on.
    [[nodiscard]] static AdsController* reach(engine::World& world, std::string_view request);

    // The ads kit's gated diagnostic log: written only while a facade is registered and its
    // DebugMode is on. `errorLog` changes nothing; every caller passes false.
    static void PrintStatus(engine::World& world, const std::string& _string, bool errorLog);

protected:
    void awake() override;

private:
    void record(std::string_view request, engine::Json details = engine::Json::object());

    // ---- the loading countdown panels (ads_controller_countdown.cpp) ----------------------------
public:
    _loadingAdStuff _LoadingAdStuff;

    // Each opens the panel, counts whole seconds of real time (on while the game is paused), loads
    // the awaited ad meanwhile and shows it at the end. None waits; nothing cancels a countdown.
    void ShowInterstitialAd_Loading_Admob();
    void ShowRewardedAd_Loading_Admob(Callback reward);
    void ShowRewardedAd_Loading_Admob(Callback reward, Callback failed);
    void ShowRewardedInterstitial_Loading_Admob(Callback reward);
    void ShowRewardedInterstitial_Loading_Admob(Callback reward, Callback failed);
    void ShowInterstitialAd_Loading_All();
    void ShowRewardedAd_Loading_All(Callback reward, Callback failed);
    void ShowRewardedInterstitialAd_Loading_All(Callback reward, Callback failed);
    void Test_ShowRewardLoading_Admob();
    void Test_ShowRewardInterLoading_Admob();
    void Test_ShowRewardedAd_Loading_All();
    // Registers the countdown's fields and bindable operations; describe() calls it.
    static void describe_countdown(engine::TypeBuilder<AdsController>& t);

protected:
    // The panel stays closed until a countdown opens it.
    void start() override;

private:
    struct CountdownRow;  // what sets one of the six countdowns apart
    void ShowInterstitial_Loading_Admob(int index);
    void ShowRewarded_Loading_Admob(int index, Callback reward, Callback failed);
    void ShowRewardedInterstitial_Loading_Admob(int index, Callback reward, Callback failed);
    engine::Sequence Countdown_Admob(int index);
    engine::Sequence Countdown_Admob(int index, Callback reward, Callback failed);
    engine::Sequence Countdown_Admob_RewardedInterstitial(int index, Callback reward, Callback failed);
    engine::Sequence CountdownInterstitial_All();
    engine::Sequence CountdownRewarded_All(Callback reward, Callback failed);
    engine::Sequence CountdownRewardedInterstitial_All(Callback reward, Callback failed);
    // The one skeleton the six share.
    engine::Sequence Countdown(const CountdownRow& row, int index, Callback reward, Callback failed);
    void StartCountdown(engine::Sequence countdown);
    // Until the facade's own are merged, stand-ins for the shows the countdowns end in
    // (ads_controller_facade_stubs.cpp); remove these lines with that file.
    void ShowRewardedAd_Admob(int index, Callback reward, Callback failed);
    void ShowRewardedInterstitialAd_Admob(int index, Callback reward, Callback failed);
    void Test_Reward();
    void Test_Reward_All();

public:
    void ShowInterstitialAd_All();
    void ShowRewardedAd_All(Callback reward, Callback failed);
    void ShowRewardedInterstitialAd_All(Callback reward, Callback failed);
};

}  // namespace game
