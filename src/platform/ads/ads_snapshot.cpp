// What the SDK stand-in holds, as one JSON document: the console's `Ads` walks it.

#include <cstddef>

#include "engine/core/world.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads {

namespace {

constexpr AdFormat all_formats[] = {AdFormat::banner, AdFormat::interstitial, AdFormat::rewarded,
                                    AdFormat::rewarded_interstitial, AdFormat::app_open};

engine::Json network_fields(const NetworkConfig& config) {
    auto formats = engine::Json::object();
    for (const auto format : all_formats) {
        const auto& f = config.format(format);
        formats[std::string(to_string(format))] = {{"outcome", to_string(f.outcome)}, {"latency", f.load_latency}};
    }
    return engine::Json{
        {"start_latency", config.start_latency},
        {"start_fails", config.start_fails},
        {"formats", formats},
        {"viewer", to_string(config.viewer)},
        {"watch_seconds", config.watch_seconds},
        {"reward", to_string(config.reward_timing)},
        {"show_failure", config.show_failure ? engine::Json(static_cast<int>(*config.show_failure)) : engine::Json()},
        {"paid",
         {{"micros", config.paid.value_micros},
          {"currency", config.paid.currency_code},
          {"precision", to_string(config.paid.precision)}}},
        {"screen_density", config.screen_density},
        {"screen_width_dp", config.screen_width_dp},
    };
}

}  // namespace

void MobileAds::State::remember(const BannerView& view) {
    const auto size = view.size();
    auto fields = banner_fields(view);
    if (!fields.contains("slot")) {
        fields["slot"] = nullptr;  // every entry has every name, so a console walk never misses one
    }
    banners[view.serial()].last =
        with(std::move(fields), {{"width", size.width},
                                   {"height", size.height},
                                   {"adaptive", size.kind == AdSize::Kind::anchored_adaptive},
                                   {"position", to_string(view.position())},
                                   {"extras", view.request().extras},
                                   {"loaded", view.loaded()},
                                   {"hidden", view.hidden()},
                                   {"visible", view.visible()},
                                   {"destroyed", view.destroyed()},
                                   {"released", false}});
}

engine::Json MobileAds::snapshot(std::string_view member) const {
    const auto wanted = [member](std::string_view key) { return member.empty() || member == key; };
    const bool counts = wanted("live") || wanted("abandoned");
    const auto& state = *state_;
    auto requests = engine::Json::object();
    auto live = engine::Json::object();
    auto abandoned = engine::Json::object();
    for (const auto format : all_formats) {
        const std::string name(to_string(format));
        if (wanted("requests")) {
            requests[name] = state.requests.at(static_cast<std::size_t>(format));
        }
        live[name] = 0;
        abandoned[name] = 0;
    }
    for (const auto& [serial, record] : state.ads) {
        if (!counts) {
            break;
        }
        if (!record.destroyed) {
            const std::string name(to_string(record.format));
            auto& count = record.ad.expired() ? abandoned[name] : live[name];
            count = count.get<int>() + 1;
        }
    }
    auto banners = engine::Json::array();
    for (const auto& [serial, record] : state.banners) {
        if (!counts && !wanted("banners")) {
            break;
        }
        auto entry = record.last;
        if (const auto view = record.view.lock()) {
            if (!view->destroyed()) {
                live["banner"] = live["banner"].get<int>() + 1;
            }
        } else {
            entry["visible"] = false;
            entry["released"] = true;
            if (!entry["destroyed"].get<bool>()) {
                abandoned["banner"] = abandoned["banner"].get<int>() + 1;
            }
        }
        banners.push_back(std::move(entry));
    }
    engine::Json configuration;  // null until the game sets one
    if (state.request_configuration_set) {
        configuration = configuration_fields(state.request_configuration);
    }
    engine::Json document{
        {"started", state.started},
        {"start_requests", state.start_requests},
        {"ios_app_pause_on_background", state.pause_on_background},
        {"raise_ad_events_on_main_thread", state.events_on_main_thread},
        {"request_configuration", configuration},
        {"requests", requests},
        {"screen", state.viewer.on_screen()},
        {"banners", banners},
        {"live", live},
        {"abandoned", abandoned},
        {"app_state_listeners", state.app_listeners.size()},
        {"network", network_fields(state.network.config())},
    };
    if (!member.empty()) {
        for (auto& [key, value] : document.items()) {
            if (key != member) {
                value = nullptr;
            }
        }
    }
    return document;
}

}  // namespace platform::ads
