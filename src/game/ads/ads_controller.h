#pragma once
// The ad facade: the one object every screen asks for banners, interstitials and rewarded ads.
// Screens reach it only through `AdsController::Instance`; the facade registers itself when it is
// created and lives, kept across scene loads, until the app ends.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The networks a priority walk may try, stored as their numbers. AdMob is the only one; any other
// number in `adPriority` names no network, and the walk says so.
enum class AdNetwork : std::int32_t { AdMob = 0 };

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

    // ---- facade: the AdMob column, the priority walks, Max and ThirdNet, the full-screen hooks,
    // the test triggers (ads_controller_admob.cpp, ads_controller_walks.cpp,
    // ads_controller_other_networks.cpp, ads_controller_hooks.cpp) ----------------------------------
    bool isAdMobActive = false;  // the three network switches: set in the scene data, read by nothing
    bool isThirdNetActive = false;
    bool isMaxActive = false;
    std::vector<AdNetwork> adPriority;  // the order in which the priority walks try networks

    void DestroyBannerAd_Admob(int index);
    // Every configured banner slot, in ascending order.
    void HideAllBanners_Admob();
    void HideAllBanners_ALL();
    void ShowRewardedInterstitialAd_Admob(Callback reward);
    void ShowRewardedInterstitialAd_Admob(Callback reward, Callback failed);

    // The priority walks over `adPriority`: at most one ad shown; with none ready, nothing at all.
    void ShowInterstitialAd_All();
    void ShowRewardedAd_All(Callback reward, Callback failed);
    void ShowRewardedInterstitialAd_All(Callback reward, Callback failed);

    // Max: removed from the game; each says so in the status log and does nothing else.
    void ShowBannerAd_Max(int index);
    void HideBannerAd_Max(int index);
    void HideAllBanners_Max();
    void ShowInterstitialAd_Max();
    void ShowInterstitialAd_Loading_Max();
    void ShowRewardedAd_Max(const Callback& reward);
    void ShowRewardedAd_Max(const Callback& reward, const Callback& failed);
    void ShowRewardedAd_Loading_Max(const Callback& reward, const Callback& failed);
    void ShowRewardedAd_Loading_Max(int index, const Callback& reward, const Callback& failed);
    void ShowRewardedInterstitialAd_Max(const Callback& reward);
    void ShowRewardedInterstitialAd_Max(const Callback& reward, const Callback& failed);
    void ShowRewardedInterstitialAd_Max(int index, const Callback& reward, const Callback& failed);
    void ShowRewardedInterstitialAd_Loading_Max(int index, const Callback& reward, const Callback& failed);
    void ShowDebugger_Max();

    // ThirdNet: a place for a third network; nothing happens, not even a status line.
    void ShowBannerAd_ThirdNet(int index);
    void HideBannerAd_ThirdNet(int index);
    void HideAllBanners_ThirdNet();
    void DestroyBannerAd_ThirdNet(int index);
    void ShowInterstitialAd_ThirdNet();
    void ShowInterstitialAd_Loading_ThirdNet();
    void ShowRewardedAd_ThirdNet(const Callback& reward);
    void ShowRewardedAd_ThirdNet(const Callback& reward, const Callback& failed);
    void ShowRewardedAd_Loading_ThirdNet(const Callback& reward, const Callback& failed);

    // The ad test panel's triggers: a reward that only writes a status line, no failure callback.
    void Test_ShowReward_Admob();
    void Test_ShowRewardInter_Admob();
    void Test_ShowReward_All();
    void Test_ShowRewardedInsterstitialAd_All();
    void Test_ShowReward_Max();
    void Test_ShowRewardedAd_Loading_Max();
    void Test_ShowRewardedInsterstitialAd_Max();
    void Test_ShowReward_ThirdNet();
    void Test_ShowRewardedAd_Loading_ThirdNet();

    // Loads the menu scene.
    void scenechange();

protected:
    void awake() override;
    void on_enable() override;

private:
    void record(std::string_view request, engine::Json details = engine::Json::object());

    // ---- facade (continued) ----------------------------------------------------------------------
    // The indexed forms behind the public AdMob operations, which the countdowns call with their
    // own slot. A slot the manager does not have is not ready.
    void ShowInterstitial_Admob(int index);
    void ShowRewardedAd_Admob(int index, Callback reward, Callback failed);
    void ShowRewardedInterstitialAd_Admob(int index, Callback reward, Callback failed);
    // Walks `adPriority` in order until an AdMob entry shows an ad (`try_admob` answers whether it
    // did); every other entry before that writes the error line.
    void walk_priority(const std::function<bool(AdmobManager&)>& try_admob);
    // The listeners of the manager's full-screen notifications.
    void HideActiveBanners_All();
    void ShowActiveBanners_All();
    void Test_Reward();
    void Test_Reward_All();
    void Test_Reward_Max();
    // A callback that runs `method` on this facade while it lives.
    [[nodiscard]] Callback bound_to(void (AdsController::*method)());
    // The bindable operations of the block above, registered after the fields they follow.
    static void describe_networks(engine::TypeBuilder<AdsController>& t);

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
};

}  // namespace game

// A priority entry is stored as its number; every number is accepted, since one that names no
// network is the walk's to report, not the loader's to refuse.
template <>
struct engine::ValueTraits<game::AdNetwork> {
    static FieldType type() { return ValueTraits<std::int32_t>::type(); }
    static Value to(game::AdNetwork v) { return static_cast<std::int32_t>(v); }
    static bool from(const Value& v, game::AdNetwork& out) {
        std::int32_t number = 0;
        if (!ValueTraits<std::int32_t>::from(v, number)) {
            return false;
        }
        out = static_cast<game::AdNetwork>(number);
        return true;
    }
};
