#pragma once
// The SDK stand-in's own state, shared by the SDK object, its full-screen ads and its banner
// views. The SDK holds its ads and views only weakly: the game owns them.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event_log.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/network.h"
#include "platform/ads/viewer.h"

namespace platform::ads {

struct AdRecord {
    AdFormat format = AdFormat::interstitial;
    std::weak_ptr<FullScreenAd> ad;
    bool destroyed = false;
};

struct BannerRecord {  // NOLINT(bugprone-exception-escape): a false finding on the JSON member
    std::weak_ptr<BannerView> view;
    engine::Json last;  // the view as last seen, for one the game has let go of
};

struct MobileAds::State {
    explicit State(engine::World& w) : world(w), viewer(w, network), network(w, viewer) {}

    engine::World& world;
    Viewer viewer;
    Network network;

    bool pause_on_background = false;
    bool events_on_main_thread = false;
    RequestConfiguration request_configuration;
    bool request_configuration_set = false;
    bool started = false;
    int start_requests = 0;

    std::uint64_t next_serial = 1;
    std::array<std::vector<std::string>, NetworkConfig::format_count> requests;
    std::map<std::uint64_t, AdRecord> ads;
    std::map<std::uint64_t, BannerRecord> banners;
    std::map<int, std::function<void(AppState)>> app_listeners;
    int next_subscription = 1;

    void emit(std::string_view kind, engine::Json details) const;
    void note_request(AdFormat format, const std::string& unit_id);
    // The ad or view of that serial while the game still holds it.
    [[nodiscard]] std::shared_ptr<FullScreenAd> find_ad(std::uint64_t serial) const;
    [[nodiscard]] std::shared_ptr<BannerView> find_banner(std::uint64_t serial) const;
    void remember(const BannerView& view);
    // The ads (of banners: views) the game holds and those it let go of undestroyed, per format.
    [[nodiscard]] std::pair<engine::Json, engine::Json> holdings() const;
    [[nodiscard]] AdSize resolve(AdSize size) const;
};

// The text a load's response carries, for `response_info()`.
[[nodiscard]] std::string response_text(AdFormat format, const std::string& unit_id, std::uint64_t serial,
                                        bool filled);

}  // namespace platform::ads
