/*
 * Serves the game's ad calls from one shared State and turns the simulated network's decisions
 * into delayed callbacks. Full-screen loads and banner views draw serial numbers from the same
 * counter, and the state finds both again by that number through weak references, so the game's
 * own pointers decide how long they live. A load is decided when it is requested, waits out its
 * latency in the world's queue, and only then creates the ad and hands it to the completion.
 * Foreground and background changes arrive through a world hook and are posted to the same world
 * before listeners hear them.
 */
#include "platform/ads/mobile_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads {

namespace {

// An anchored adaptive banner is about 15% as high as it is wide, within the heights a phone's
// banners take.
constexpr double adaptive_height_share = 0.15;
// These limits are in density-independent units, like the widths resolve() works with, not in
// pixels.
constexpr int adaptive_min_height = 50;
constexpr int adaptive_max_height = 90;

}  // namespace

// ---- state -------------------------------------------------------------------------------------

void MobileAds::State::emit(std::string_view kind, engine::Json details) const {
    world.log().emit(kind, std::move(details));
}

void MobileAds::State::note_request(AdFormat format, const std::string& unit_id) {
    // The format's numeric value is the index, so at() throws for a format beyond the table.
    // Requests are noted before the network judges them, so refused ones are in the list as well.
    requests.at(static_cast<std::size_t>(format)).push_back(unit_id);
}

// Null means either an unknown serial or an ad the game has already released. A non-null result
// shares ownership, which keeps the ad alive while the caller works with it.
std::shared_ptr<FullScreenAd> MobileAds::State::find_ad(std::uint64_t serial) const {
    const auto found = ads.find(serial);
    return found == ads.end() ? nullptr : found->second.ad.lock();
}

std::shared_ptr<BannerView> MobileAds::State::find_banner(std::uint64_t serial) const {
    const auto found = banners.find(serial);
    return found == banners.end() ? nullptr : found->second.view.lock();
}

// Replaces the full-width marker with the configured screen width and, for adaptive sizes,
// computes the height, ignoring the one passed in. With a width of 411, 15% is 61.65, which rounds
// to 62; a width of 320 gives 48, raised to 50, and 800 gives 120, cut to 90. An adaptive width of
// zero or less that is not the marker yields an empty size, which BannerView::load() later answers
// with an error.
AdSize MobileAds::State::resolve(AdSize size) const {
    const auto& config = network.config();
    if (size.kind == AdSize::Kind::anchored_adaptive) {
        const int width = size.width == AdSize::full_width ? config.screen_width_dp : size.width;
        if (width <= 0) {
            return AdSize{0, 0, AdSize::Kind::anchored_adaptive};
        }
        const int height = std::clamp(static_cast<int>(std::lround(width * adaptive_height_share)),
                                      adaptive_min_height, adaptive_max_height);
        return AdSize{width, height, AdSize::Kind::anchored_adaptive};
    }
    if (size.width == AdSize::full_width) {
        size.width = config.screen_width_dp;
    }
    return size;
}

std::string response_text(AdFormat format, const std::string& unit_id, std::uint64_t serial, bool filled) {
    // Doubled braces print as single ones: an unfilled response with serial 7 starts with
    // "{ResponseId: sim-7, Adapter: none".
    return fmt::format("{{ResponseId: sim-{}, Adapter: {}, Format: {}, AdUnit: {}}}", serial,
                       filled ? "SimulatedNetwork" : "none", to_string(format), unit_id);
}

// ---- the SDK -----------------------------------------------------------------------------------

MobileAds::MobileAds(engine::World& world) : state_(std::make_unique<State>(world)) {
    world.on_background_change([this](bool background) {
        const auto state = background ? AppState::Background : AppState::Foreground;
        // The new state is captured by value, so two quick changes are each delivered with their
        // own value rather than the latest one twice.
        state_->world.post([this, state] {
            // Copied: a listener may subscribe or unsubscribe another.
            const auto listeners = state_->app_listeners;
            state_->emit("ads_app_state",
                         engine::Json{{"state", to_string(state)}, {"listeners", listeners.size()}});
            for (const auto& [subscription, listener] : listeners) {
                // The copy may still hold a listener that an earlier one has just unsubscribed, so
                // membership is checked again before the call. A listener added during the round
                // is not in the copy and first hears the next change.
                if (state_->app_listeners.contains(subscription)) {
                    listener(state);
                }
            }
        });
    });
}

MobileAds::~MobileAds() = default;

void MobileAds::set_ios_app_pause_on_background(bool pause) {
    state_->pause_on_background = pause;
    state_->emit("ads_option", engine::Json{{"name", "ios_app_pause_on_background"}, {"value", pause}});
}

void MobileAds::set_raise_ad_events_on_main_thread(bool on_main_thread) {
    state_->events_on_main_thread = on_main_thread;
    state_->emit("ads_option", engine::Json{{"name", "raise_ad_events_on_main_thread"}, {"value", on_main_thread}});
}

void MobileAds::initialize(std::function<void(std::optional<InitializationStatus>)> done) {
    ++state_->start_requests;
    const auto& config = state_->network.config();
    state_->emit("ads_start", engine::Json{{"request", state_->start_requests}});
    // Whether the start fails is fixed at the call, so changing the setting while a start is
    // pending does not affect it. Each call schedules its own completion, and a failed one leaves
    // an earlier successful start in force.
    state_->world.post_after_real(config.start_latency, [this, fails = config.start_fails, done = std::move(done)] {
        if (fails) {
            state_->emit("ads_start_failed", engine::Json::object());
            if (done) {
                done(std::nullopt);
            }
            return;
        }
        state_->started = true;
        InitializationStatus status;
        status.adapters["SimulatedNetwork"] = "Ready";
        state_->emit("ads_started", engine::Json{{"adapters", status.adapters}});
        if (done) {
            done(status);
        }
    });
}

void MobileAds::set_request_configuration(const RequestConfiguration& configuration) {
    state_->request_configuration = configuration;
    state_->request_configuration_set = true;
    state_->emit("ads_request_configuration", configuration_fields(configuration));
}

bool MobileAds::started() const { return state_->started; }

void MobileAds::load(AdFormat format, const std::string& unit_id, const AdRequest& request, LoadCompletion done) {
    auto& state = *state_;
    // The serial is taken before the outcome is known, so failed and empty loads use up numbers
    // too and the serials of delivered ads can have gaps.
    const auto serial = state.next_serial++;
    state.note_request(format, unit_id);
    auto answer = state.network.answer(format, unit_id);
    engine::Json fields{{"kind", to_string(format)}, {"unit", unit_id}, {"serial", serial}};
    if (request.slot) {
        fields["slot"] = *request.slot;
    }
    state.emit("ads_load", with(fields, {{"test_unit", answer.test_unit}}));
    // An error from the network is kept, so a banner request with a malformed unit id reports the
    // id and not the wrong way of loading.
    if (format == AdFormat::banner && !answer.error) {
        answer.error = AdError::load(LoadErrorCode::invalid_request, "Invalid request: banners load through a banner view.");
    }
    const double latency = answer.latency;  // read before the answer moves into the callback
    state.world.post_after_real(latency, [this, format, unit_id, serial, slot = request.slot,
                                                 fields = std::move(fields), answer = std::move(answer),
                                                 done = std::move(done)] {
        // The error is tested before the empty answer because a banner request can carry both: the
        // network may answer with nothing, and the check above then adds an error.
        if (answer.error) {
            state_->emit("ads_load_failed", with(fields, error_fields(*answer.error)));
            if (done) {
                done(nullptr, answer.error);
            }
            return;
        }
        if (answer.nothing) {
            state_->emit("ads_load_empty", fields);
            if (done) {
                done(nullptr, std::nullopt);
            }
            return;
        }
        auto ad = std::make_shared<FullScreenAd>(*this, format, unit_id, serial);
        ad->slot_ = slot;
        // Without this flag the ad would refuse to show, so it is set before the completion can
        // receive the ad.
        ad->loaded_ = true;
        state_->ads[serial] = AdRecord{format, ad, false};
        state_->emit("ads_loaded", fields);
        if (done) {
            // Moving the pointer leaves ownership to the completion, as the state's record is only
            // weak. If the completion does not keep the ad, or there is none, the ad is destroyed
            // and find_ad() returns null for its serial.
            done(std::move(ad), std::nullopt);
        }
    });
}

std::shared_ptr<BannerView> MobileAds::create_banner_view(const std::string& unit_id, AdSize size,
                                                          AdPosition position) {
    auto& state = *state_;
    const auto serial = state.next_serial++;
    // The size is resolved before construction, so the view stores real dimensions and its pixel
    // sizes never see the full-width marker.
    auto view = std::make_shared<BannerView>(*this, unit_id, state.resolve(size), position, serial);
    state.banners[serial] = BannerRecord{view, engine::Json::object()};
    state.remember(*view);
    const auto shown = view->size();
    state.emit("ads_banner_create",
               with(banner_fields(*view), {{"width", shown.width},
                                           {"height", shown.height},
                                           {"adaptive", shown.kind == AdSize::Kind::anchored_adaptive},
                                           {"position", to_string(position)}}));
    return view;
}

AdSize MobileAds::anchored_adaptive_size(int width) const {
    // The height of 0 is a placeholder that resolve() replaces.
    return state_->resolve(AdSize{width, 0, AdSize::Kind::anchored_adaptive});
}

bool MobileAds::full_screen_ad_on_screen() const { return state_->viewer.covering(); }

float MobileAds::screen_density() const { return static_cast<float>(state_->network.config().screen_density); }

int MobileAds::subscribe_app_state(std::function<void(AppState)> listener) {
    const int subscription = state_->next_subscription++;
    // The listener must be callable, since it is later invoked without a check for an empty
    // function.
    state_->app_listeners.emplace(subscription, std::move(listener));
    state_->emit("ads_app_state_subscribe", engine::Json{{"subscription", subscription}});
    return subscription;
}

void MobileAds::unsubscribe_app_state(int subscription) {
    // An unknown or already removed number changes nothing and is logged with "found" false.
    const bool found = state_->app_listeners.erase(subscription) > 0;
    state_->emit("ads_app_state_unsubscribe", engine::Json{{"subscription", subscription}, {"found", found}});
}

Network& MobileAds::network() { return state_->network; }

}  // namespace platform::ads
