#pragma once
// The ad facade: the one object every screen asks for banners, interstitials and rewarded ads.
// Screens reach it only through `AdsController::Instance`; the facade registers itself when it is
// created and lives, kept across scene loads, until the app ends.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/event_log.h"
#include "engine/core/value.h"

namespace engine {
class World;
}

namespace game {

class AdmobManager;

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
};

}  // namespace game
