/*
 * Fills a registry with the component types that scenes can use and connects ad events to
 * analytics on the way. register_game_types adds the game's own types and also sets two static
 * callbacks on AdmobManager, so it changes shared state besides the registry it is given.
 * registry() builds the full set once, engine types first, then platform, then game, and hands out
 * that same object on each call.
 */
#include "game/game_types.h"

#include "engine/components/engine_types.h"
#include "engine/core/registry.h"
#include "platform/platform_types.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/admob/google_mobile_ads_consent_controller.h"
#include "game/ads/ads_controller.h"
#include "game/ads/other_network_managers.h"
#include "game/ads/reward_ready_check.h"
#include "game/ads/test_mode_only.h"
#include "game/ads/testingads.h"
#include "game/ads/alert_message.h"
#include "game/ambience/lightning.h"
#include "game/ambience/scene_effects.h"
#include "game/ambience/waypoint_walker.h"
#include "game/ambience/wpc.h"
#include "game/garage/customizationscript.h"
#include "game/level/bus_sounds.h"
#include "game/level/camera_shake.h"
#include "game/level/driving_hud.h"
#include "game/level/game_play.h"
#include "game/level/cut_scene_caption.h"
#include "game/level/level_time.h"
#include "game/level/chosen_bus.h"
#include "game/level/route_minimap.h"
#include "game/level/stop_camera.h"
#include "game/level/loading_progress.h"
#include "game/level/player.h"
#include "game/services/empty_services.h"
#include "game/services/firebase_analytics_handler.h"
#include "game/services/firebase_initializer.h"
#include "game/services/firebase_remote_config_handler.h"
#include "game/services/in_app_review.h"
#include "game/shell/keep_alive.h"
#include "game/shell/level_selection.h"
#include "game/shell/ram_checker.h"
#include "game/shell/scene_load.h"
#include "game/shell/splash.h"

namespace game {

// A new game component needs its own line here, since registry() takes the game's types from this
// function. Calling it for a second registry just assigns the same two callbacks again.
void register_game_types(engine::Registry& registry) {
    registry.add<AdmobManager>();
    registry.add<AdsController>();
    registry.add<GoogleMobileAdsConsentController>();
    registry.add<MaxMediation>();
    registry.add<ThirdNetManager>();
    registry.add<RewardReadyCheck>();
    registry.add<Testingads>();
    registry.add<TestModeOnly>();
    registry.add<AlertMessage>();
    // The manager may not see the analytics logger's folder; this file sees both.
    AdmobManager::AnalyticsLogger = [](const std::string& eventName, const std::string& parameterName,
                                       const std::string& parameterValue) {
        // The handler is looked up at each event, not when the callback is set, so types can be
        // registered before any handler exists. While there is none, the event is dropped without
        // a log line.
        if (FirebaseAnalyticsHandler* logger = FirebaseAnalyticsHandler::Instance.get()) {
            logger->LogFirebaseEvent(eventName, parameterName, parameterValue);
        }
    };
    AdmobManager::AnalyticsGroupLogger = [](const std::string& eventName, const std::vector<std::string>& parameterName,
                                            const std::vector<std::string>& parameterValue) {
        if (FirebaseAnalyticsHandler* logger = FirebaseAnalyticsHandler::Instance.get()) {
            // The count comes from the names alone and the lengths of the two lists are not
            // compared here, so a caller has to pass one value for each name.
            logger->LogFirebaseEvent_Group(eventName, static_cast<int>(parameterName.size()), parameterName,
                                           parameterValue);
        }
    };
    registry.add<Level_Selection>();
    registry.add<splash>();
    registry.add<SceneLoad>();
    registry.add<RAMChecker>();
    registry.add<PluginManager>();
    registry.add<DontDestroyOnLoad>();
    registry.add<customizationscript>();
    registry.add<GamePlay>();
    registry.add<Player>();
    registry.add<Camera_Shake>();
    registry.add<BusSounds>();
    registry.add<DrivingHud>();
    registry.add<LoadingProgress>();
    registry.add<CutSceneCaption>();
    registry.add<LevelTime>();
    registry.add<RouteMinimap>();
    registry.add<ChosenBus>();
    registry.add<StopCamera>();
    registry.add<WPC_Waypoint>();
    registry.add<WPC>();
    registry.add<WaypointWalker>();
    registry.add<Lightning>();
    registry.add<LookAtCamera>();
    registry.add<Animationtexture>();
    registry.add<LockRotation>();
    registry.add<NewBehaviourScript>();
    registry.add<FireBaseInitializer>();
    registry.add<FirebaseAnalyticsHandler>();
    registry.add<FirebaseRemoteConfigHandler>();
    registry.add<InAppReview>();
    registry.add<IAP_Controller>();
    registry.add<InAppUpdate>();
    registry.add<AttPermissionRequest>();
    registry.add<GameAnalyticsInitializer>();
    registry.add<MintegralRoas>();
}

const engine::Registry& registry() {
    // A local static is initialised on the first call, and C++ makes other threads that arrive
    // meanwhile wait for it. The lambda fills a modifiable registry and returns it into a const
    // one, so no type can be added through this function's result.
    static const engine::Registry made = [] {
        engine::Registry r;
        engine::register_engine_types(r);
        platform::register_platform_types(r);
        // Also sets AdmobManager's callbacks, as part of the first call to registry().
        register_game_types(r);
        return r;
    }();
    return made;
}

}  // namespace game
