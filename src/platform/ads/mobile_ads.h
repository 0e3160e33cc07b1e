#pragma once
// The mobile ads SDK as the game sees it: start, the request configuration, banner views,
// full-screen ad loads and the application's state changes. One instance per world
// (`world.service<platform::ads::MobileAds>()`). Behind it stands a simulated network and viewer
// (`network.h`), deterministic under the run's seed, which decides what a load finds and what a
// viewer does with a shown ad.
//
// Loads are accepted before the SDK has started; every callback comes later, through the engine's
// main-thread queue. Every call and every callback is written to the event log.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event_log.h"
#include "engine/core/service.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"

namespace engine {
class World;
}

namespace platform::ads {

class Network;

class MobileAds : public engine::Service {
public:
    explicit MobileAds(engine::World& world);
    ~MobileAds() override;

    // ---- start ---------------------------------------------------------------------------------
    void set_ios_app_pause_on_background(bool pause);
    void set_raise_ad_events_on_main_thread(bool on_main_thread);
    // Starts the SDK; `done` receives the status once the start latency has passed, or none when
    // the start fails.
    void initialize(std::function<void(std::optional<InitializationStatus>)> done);
    void set_request_configuration(const RequestConfiguration& configuration);
    [[nodiscard]] bool started() const;

    // ---- ads -----------------------------------------------------------------------------------
    // Loads a full-screen ad of `format` for `unit_id`; `done` receives the ad or the error.
    void load(AdFormat format, const std::string& unit_id, const AdRequest& request, LoadCompletion done);
    [[nodiscard]] std::shared_ptr<BannerView> create_banner_view(const std::string& unit_id, AdSize size,
                                                                AdPosition position);
    // The anchored adaptive banner size for the current orientation at `width` (or the screen's
    // whole width for `AdSize::full_width`).
    [[nodiscard]] AdSize anchored_adaptive_size(int width) const;
    [[nodiscard]] float screen_density() const;
    // A full-screen ad is on screen, covering the game.
    [[nodiscard]] bool full_screen_ad_on_screen() const;

    // ---- the application's state -----------------------------------------------------------------
    // `listener` hears every change of the app between foreground and background, through the
    // main-thread queue. The returned number unsubscribes it.
    [[nodiscard]] int subscribe_app_state(std::function<void(AppState)> listener);
    void unsubscribe_app_state(int subscription);

    // The simulated network and viewer behind the SDK (network.h).
    [[nodiscard]] Network& network();

    // What the stand-in holds, for the console's `Ads`: whether it started, its options and
    // request configuration, the load requests per format, the ads on screen, every banner view
    // and the live ad objects per format (docs/console.md lists every name). With `member`, only
    // that top-level member is filled in and the others are null: a script's `until Ads.…` asks
    // every frame, and the request and banner histories only grow over a long play.
    [[nodiscard]] engine::Json snapshot(std::string_view member = {}) const;

private:
    friend class FullScreenAd;
    friend class BannerView;

    // The stand-in's own parts are its business; nothing outside this folder reads them.
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::ads
