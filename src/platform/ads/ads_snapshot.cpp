// What the SDK stand-in holds, as one JSON document: the console's `Ads` walks it.

#include <cstddef>
#include <optional>
#include <utility>

#include "engine/core/world.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads {

namespace {

// The counts and requests below get one entry per format from this list; holdings() relies on that
// for its zeros.
constexpr AdFormat all_formats[] = {AdFormat::banner, AdFormat::interstitial, AdFormat::rewarded,
                                    AdFormat::rewarded_interstitial, AdFormat::app_open};

// `show_failure` is written as its number, or as null when none is configured.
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

// Stores a copy of what the view reports now, so the record can still describe the banner once the
// view object is gone. It has to be called again after a change for the copy to follow.
void MobileAds::State::remember(const BannerView& view) {
    const auto size = view.size();
    auto fields = banner_fields(view);
    if (!fields.contains("slot")) {
        fields["slot"] = nullptr;  // every entry has every name, so a console walk never misses one
    }
    // `released` starts as false because the view exists here; snapshot() turns it to true in its
    // output once the view has expired.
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

// Counts, per format, what has not been destroyed: live if its object still exists, abandoned if
// its owner let go of it without destroying it. With one banner open, one dropped undestroyed and
// one destroyed, banner reads 1 live and 1 abandoned.
std::pair<engine::Json, engine::Json> MobileAds::State::holdings() const {
    auto live = engine::Json::object();
    auto abandoned = engine::Json::object();
    for (const auto format : all_formats) {
        // Every format starts at 0, so unused ones still show, and count() finds a number to read;
        // reading an int from a null entry would throw.
        live[std::string(to_string(format))] = 0;
        abandoned[std::string(to_string(format))] = 0;
    }
    const auto count = [](engine::Json& counts, AdFormat format) {
        auto& n = counts[std::string(to_string(format))];
        n = n.get<int>() + 1;
    };
    for (const auto& [serial, record] : ads) {
        if (!record.destroyed) {
            // The record doesn't keep the ad alive, so an expired reference means that nobody
            // holds it any more.
            count(record.ad.expired() ? abandoned : live, record.format);
        }
    }
    for (const auto& [serial, record] : banners) {
        // Locking keeps the view alive while it is questioned.
        if (const auto view = record.view.lock()) {
            if (!view->destroyed()) {
                count(live, AdFormat::banner);
            }
        } else if (!record.last["destroyed"].get<bool>()) {
            // The view can no longer be asked, so the fields last stored by remember() decide;
            // they must have been stored before the view went.
            count(abandoned, AdFormat::banner);
        }
    }
    return {std::move(live), std::move(abandoned)};
}

// An empty `member` builds the whole document. With "live", only that entry is built and the
// others are null; an unknown name leaves every entry null.
engine::Json MobileAds::snapshot(std::string_view member) const {
    const auto& state = *state_;
    engine::Json document;
    // Every member is named, so a console walk's "known" list stays whole; only the ones asked
    // for are built.
    const auto put = [&document, member](const char* key, const auto& build) {
        // `build` runs only on the chosen branch, so a member that wasn't asked for costs no work.
        document[key] = member.empty() || member == key ? engine::Json(build()) : engine::Json();
    };
    // Filled on first use: "live" and "abandoned" share one count of the records, and asking for
    // neither does none.
    std::optional<std::pair<engine::Json, engine::Json>> holdings;
    const auto held = [&]() -> const std::pair<engine::Json, engine::Json>& {
        if (!holdings) {
            holdings = state.holdings();
        }
        return *holdings;
    };
    put("started", [&] { return state.started; });
    put("start_requests", [&] { return state.start_requests; });
    put("ios_app_pause_on_background", [&] { return state.pause_on_background; });
    put("raise_ad_events_on_main_thread", [&] { return state.events_on_main_thread; });
    put("request_configuration", [&] {
        // null until the game sets one
        return state.request_configuration_set ? configuration_fields(state.request_configuration) : engine::Json();
    });
    put("requests", [&] {
        auto requests = engine::Json::object();
        for (const auto format : all_formats) {
            // The request counters are indexed by AdFormat's value.
            requests[std::string(to_string(format))] = state.requests.at(static_cast<std::size_t>(format));
        }
        return requests;
    });
    put("screen", [&] { return state.viewer.on_screen(); });
    put("banners", [&] {
        auto banners = engine::Json::array();
        for (const auto& [serial, record] : state.banners) {
            // A copy, so the corrections below leave the stored record as it was.
            auto entry = record.last;
            if (record.view.expired()) {
                // The stored fields may still say visible from when the view existed. `destroyed`
                // keeps its last value, which shows whether the view was destroyed before it was
                // released.
                entry["visible"] = false;
                entry["released"] = true;
            }
            banners.push_back(std::move(entry));
        }
        return banners;
    });
    put("live", [&] { return held().first; });
    put("abandoned", [&] { return held().second; });
    put("app_state_listeners", [&] { return state.app_listeners.size(); });
    put("network", [&] { return network_fields(state.network.config()); });
    return document;
}

}  // namespace platform::ads
