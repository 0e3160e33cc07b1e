#pragma once
// A world for the ad manager's tests: the game's registry, and one root object in scene 0 that
// carries an AdmobManager, the consent gatherer and, after them, the ad facade that starts the
// manager, as the start scene has them.
// The manager's units and switches are set before the facade wakes, so a test chooses what the
// start-up meets. Time runs in frames of 1/60 s; every SDK answer comes through the main-thread
// queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/network.h"
#include "platform/consent/consent_platform.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/admob/google_mobile_ads_consent_controller.h"
#include "game/ads/ads_controller.h"
#include "game/game_types.h"
#include "game/common/scene_index.h"

namespace game_test {

// A clearly fake real id: "ca-app-pub-0000000000000000/000000000N".
inline std::string admob_world_real_id(int n) {
    return "ca-app-pub-0000000000000000/" + std::string(9, '0') + std::to_string(n);
}

struct AdmobSetup {
    bool test_mode = true;   // the facade's TestMode, which it hands to the manager
    bool debug_mode = true;  // the facade's DebugMode: whether status lines are written
    int interstitials = 1;
    int rewarded = 1;
    int rewarded_interstitials = 1;
    int device_memory_mb = 4096;
    std::uint64_t seed = 1;
    // Designer values of the manager, set after the defaults below and before the facade wakes.
    std::function<void(game::AdmobManager&)> configure;
    // The SDK stand-in before anything asks it (its network's outcomes and latencies).
    std::function<void(platform::ads::MobileAds&)> sdk_setup;
    // The consent status an earlier run stored: "not required" lets the SDK start at once.
    platform::consent::ConsentStatus stored_consent = platform::consent::ConsentStatus::not_required;
    // The consent platform before anything asks it (region, the player's answer, errors, latency).
    std::function<void(platform::consent::ConsentPlatform&)> consent_setup;
    bool consent_gatherer = true;  // the manager's _consentController is set
    // The world steps on until the SDK's start has completed, so that the test begins where ads
    // may go out (when consent allows them).
    bool started = false;
};

// A start-up that meets this consent: the status an earlier run stored, the player's region, what
// the player does with a form, and an error every update fails with.
inline AdmobSetup admob_consent_setup(platform::consent::ConsentStatus stored, platform::consent::Region region,
                                      platform::consent::FormAnswer answer = platform::consent::FormAnswer::choose,
                                      std::optional<std::string> update_error = std::nullopt) {
    AdmobSetup setup;
    setup.stored_consent = stored;
    setup.consent_setup = [region, answer, update_error](platform::consent::ConsentPlatform& consent) {
        platform::consent::ConsentConfig config;
        config.region = region;
        config.answer = answer;
        config.update_error = update_error;
        consent.configure(config);
    };
    return setup;
}

class AdmobWorld {
public:
    explicit AdmobWorld(AdmobSetup setup = {})
        : store(engine::make_memory_store()),
          world(game::registry(), log, *store, engine::WorldOptions{setup.seed, setup.device_memory_mb}),
          setup_(std::move(setup)) {
        game::registry().reset_statics();
        log.record_events(true);
        world.set_scene_builder([this](engine::World& w, int index) {
            if (index == game::scene_index::start) {
                build_start_scene(w);
            }
            return true;
        });
        if (setup_.sdk_setup) {
            setup_.sdk_setup(sdk());
        }
        consent().set_stored_status(setup_.stored_consent);
        if (setup_.consent_setup) {
            setup_.consent_setup(consent());
        }
        world.load_scene(game::scene_index::start);
        world.step();  // the facade wakes and starts the manager
        if (setup_.started) {
            until_sdk_started();
        }
    }
    AdmobWorld(const AdmobWorld&) = delete;
    AdmobWorld& operator=(const AdmobWorld&) = delete;
    ~AdmobWorld() { game::registry().reset_statics(); }

    [[nodiscard]] game::AdmobManager& manager() const { return *manager_.get(); }
    [[nodiscard]] game::AdsController& facade() const { return *facade_.get(); }
    [[nodiscard]] platform::ads::MobileAds& sdk() { return world.service<platform::ads::MobileAds>(); }
    [[nodiscard]] platform::ads::Network& network() { return sdk().network(); }
    [[nodiscard]] platform::consent::ConsentPlatform& consent() {
        return world.service<platform::consent::ConsentPlatform>();
    }
    // The stand-in's state, as the console's `Ads` reads it.
    [[nodiscard]] engine::Json ads() { return sdk().snapshot(); }
    // The SDK's load requests so far for a format ("interstitial", "rewarded", ...).
    [[nodiscard]] std::vector<engine::Json> loads(std::string_view format) const {
        std::vector<engine::Json> out;
        for (const auto& e : events("ads_load")) {
            if (e["kind"] == format) {
                out.push_back(e);
            }
        }
        return out;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step();
        }
    }
    // Steps until the SDK's start has completed, for at most ten seconds: from then on ads may go
    // out when consent allows them.
    void until_sdk_started() {
        for (int frame = 0; frame < 600 && game::AdmobManager::_isInitialized != std::optional<bool>(true); ++frame) {
            step();
        }
    }
    // Real time and game time run alike unless the time scale is changed.
    void run_seconds(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Every info line so far: the status log's lines, in order.
    [[nodiscard]] std::vector<std::string> status_lines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines()) {
            if (line.level == engine::LogLevel::info) {
                out.push_back(line.message);
            }
        }
        return out;
    }
    // The info lines written since the last take.
    std::vector<std::string> take_status() {
        std::vector<std::string> all = status_lines();
        const auto first = all.begin() + static_cast<std::ptrdiff_t>(std::min(taken_, all.size()));
        std::vector<std::string> fresh(first, all.end());
        taken_ = all.size();
        return fresh;
    }
    // How many info lines are exactly `line`.
    [[nodiscard]] int count_status(std::string_view line) const {
        const auto all = status_lines();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
    [[nodiscard]] std::vector<engine::Json> events(std::string_view kind) const {
        std::vector<engine::Json> out;
        for (const auto& e : log.recorded()) {
            if (e["ev"] == kind) {
                out.push_back(e);
            }
        }
        return out;
    }
    [[nodiscard]] std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines()) {
            if (line.level == engine::LogLevel::error) {
                out.push_back(line.message);
            }
        }
        return out;
    }

    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store;
    engine::World world;

private:
    void build_start_scene(engine::World& w) {
        engine::SceneObject& root = w.create_object("AdsController");
        auto& manager = root.add_component<game::AdmobManager>();
        using platform::ads::AdPosition;
        manager._BannerAdUnit = {
            {admob_world_real_id(1), "", AdPosition::Top, game::BannerAdSize::Banner, {}},
            {admob_world_real_id(2), "", AdPosition::Bottom, game::BannerAdSize::collapsible, {}},
            {admob_world_real_id(3), "", AdPosition::Center, game::BannerAdSize::MediumRectangle, {}},
        };
        int next_id = 4;
        const auto units = [&next_id](int count) {
            std::vector<game::AdUnitIds> out;
            for (int i = 0; i < count; ++i) {
                out.push_back({admob_world_real_id(next_id++), ""});
            }
            return out;
        };
        manager._InterstitialAdUnit = units(setup_.interstitials);
        manager._RewardedAdUnit = units(setup_.rewarded);
        manager._RewardedInterstitalAdUnit = units(setup_.rewarded_interstitials);
        manager._AppOpenAdUnit = {admob_world_real_id(next_id), ""};
        if (setup_.configure) {
            setup_.configure(manager);
        }
        auto& gatherer = root.add_component<game::GoogleMobileAdsConsentController>();
        if (setup_.consent_gatherer) {
            manager._consentController = gatherer.handle<game::GoogleMobileAdsConsentController>();
        }
        engine::SceneObject& backdrop = w.create_object("BlackBackgroundImage", &root);
        backdrop.set_active(false);
        auto& facade = root.add_component<game::AdsController>();
        facade.TestMode = setup_.test_mode;
        facade.DebugMode = setup_.debug_mode;
        facade.BlackBackgroundImage = backdrop.handle();
        facade._admobManager = manager.handle<game::AdmobManager>();
        manager_ = manager.handle<game::AdmobManager>();
        facade_ = facade.handle<game::AdsController>();
    }

    AdmobSetup setup_;
    engine::Handle<game::AdmobManager> manager_;
    engine::Handle<game::AdsController> facade_;
    std::size_t taken_ = 0;
};

}  // namespace game_test
