/*
 * Keeps one ad facade registered and gives its requests their logging. The first copy to wake
 * claims the static Instance and starts the AdMob manager; a copy that wakes while that one lives
 * destroys its own object. The static reach and PrintStatus go through Instance and take the world
 * as an argument, since there may be no facade to get it from.
 */
#include "game/ads/ads_controller.h"

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/ads/admob/admob_manager.h"
#include "game/common/refs.h"

namespace game {

void AdsController::describe(engine::TypeBuilder<AdsController>& t) {
    t.static_field("Instance", &Instance)
        .field("TestMode", &AdsController::TestMode)
        .about("asks for test ads, not live ones")
        .field("DebugMode", &AdsController::DebugMode)
        .about("the ads kit writes its diagnostic log")
        .field("BlackBackgroundImage", &AdsController::BlackBackgroundImage)
        .about("the black background picture of the ad screens")
        .field("_admobManager", &AdsController::_admobManager)
        .about("the AdMob manager the facade hands its test flag to and starts")
        .operation<&AdsController::ShowBannerAd_Admob>("ShowBannerAd_Admob")
        .operation<&AdsController::HideBannerAd_Admob>("HideBannerAd_Admob")
        .operation<&AdsController::ShowInterstitialAd_Admob>("ShowInterstitialAd_Admob");
    describe_networks(t);
    describe_countdown(t);
}

void AdsController::awake() {
    // This also holds for a handle whose facade was destroyed, so the next copy to wake can take
    // its place.
    if (!Instance.alive()) {
        Instance = handle<AdsController>();
        if (object().parent() == nullptr) {
            world().keep_alive(object());
        }
        if (AdmobManager* manager = live(world(), _admobManager, owned_field_name(*this, &_admobManager))) {
            // Set before StartFunctions, so the manager's start-up runs with this facade's flag
            // already in place.
            manager->_TestMode = TestMode;
            manager->StartFunctions();
        }
        return;
    }
    // A later copy (the start scene loaded again) gives way to the registered facade.
    world().destroy(object());
}

AdsController* AdsController::reach(engine::World& world, std::string_view request) {
    AdsController* facade = Instance.get();
    if (facade == nullptr) {
        world.log().info(fmt::format("AdsController: no ad facade is registered; {} skipped", request));
    }
    return facade;
}

void AdsController::PrintStatus(engine::World& world, const std::string& _string, bool /*errorLog*/) {
    const AdsController* facade = Instance.get();
    if (facade != nullptr && facade->DebugMode) {
        world.log().info(_string);
    }
}

void AdsController::record(std::string_view request, engine::Json details) {
    // Details are merged beside op: ShowBannerAd_Admob with index 2 gives one entry holding op and
    // index 2. A detail named op would replace the request name.
    engine::Json line{{"op", request}};
    for (auto& [key, value] : details.items()) {
        line[key] = std::move(value);
    }
    world().log().emit("ad_request", std::move(line));
}

}  // namespace game
