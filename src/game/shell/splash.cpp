/*
 * Runs the start scene as one coroutine that start() hands to the engine: ad calls, picture swaps
 * and the scene change happen in order between timed waits. An ad step is skipped when reach()
 * gives no controller, and the sequence goes on to the menu either way.
 */
#include "game/shell/splash.h"

#include "engine/core/world.h"
#include "game/ads/ads_controller.h"
#include "game/common/refs.h"
#include "game/common/scene_index.h"
#include "platform/analytics/analytics.h"

namespace game {

void splash::describe(engine::TypeBuilder<splash>& t) {
    t.field("Loading", &splash::Loading)
        .about("the loading picture")
        .field("Splash", &splash::Splash)
        .about("the splash picture");
}

void splash::start() { start_sequence(Load_Scene()); }

// Game time throughout: the menu follows 7 seconds after the first frame, whatever the ads do.
engine::Sequence splash::Load_Scene() {
    engine::World& w = world();
    if (AdsController* ads = AdsController::reach(w, "ShowBannerAd_Admob")) {
        ads->ShowBannerAd_Admob(0);
        ads->ShowBannerAd_Admob(1);
    }
    co_await engine::wait_game(3.0F);

    set_active(*this, Splash, false);
    set_active(*this, Loading, true);
    co_await engine::wait_game(2.0F);

    // Looked up afresh, as five seconds of game time have passed since the banners.
    if (AdsController* ads = AdsController::reach(w, "ShowInterstitialAd_Admob")) {
        ads->ShowInterstitialAd_Admob();
    }
    co_await engine::wait_game(2.0F);

    w.service<platform::Analytics>().log_event("user_Move_From_Splash_To_Main_Menue");
    w.load_scene(scene_index::menu);
}

}  // namespace game
