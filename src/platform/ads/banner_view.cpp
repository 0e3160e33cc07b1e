/*
 * Takes a banner from load through show, hide and destroy, logging the steps and passing the view
 * to the SDK state's remember() after a change. A load gets the network's answer at once but acts
 * on it only after the answer's latency, in a callback that looks the view up again by serial
 * number. Whether the banner counts as on screen is derived from the loaded, hidden and destroyed
 * flags, so show() and a finished load may come in either order.
 */
#include "platform/ads/banner_view.h"

#include <utility>

#include "engine/core/world.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads {

BannerView::BannerView(MobileAds& sdk, std::string unit_id, AdSize size, AdPosition position, std::uint64_t serial)
    : sdk_(sdk), unit_id_(std::move(unit_id)), size_(size), position_(position), serial_(serial) {}

// The SDK may be gone by now (a view kept past its world): nothing here may reach it.
BannerView::~BannerView() = default;

void BannerView::load(AdRequest request) {
    auto& state = *sdk_.state_;
    request_ = std::move(request);
    state.note_request(AdFormat::banner, unit_id_);
    auto answer = state.network.answer(AdFormat::banner, unit_id_);
    state.emit("ads_banner_load",
               with(banner_fields(*this), {{"extras", request_.extras}, {"test_unit", answer.test_unit}}));
    state.remember(*this);
    // A load on a destroyed view is still counted, answered and logged, but it schedules no
    // callback.
    if (destroyed_) {
        return;
    }
    if (!answer.error && (size_.width <= 0 || size_.height <= 0)) {
        answer.error = AdError::load(LoadErrorCode::invalid_request, "Invalid request: the banner size is empty.");
    }
    const double latency = answer.latency;  // read before the answer moves into the callback
    // The callback holds the serial number instead of the view, so a pending load does not keep a
    // released view alive; the lookup then returns null and the answer is dropped.
    state.world.post_after_real(latency, [&sdk = sdk_, serial = serial_, answer = std::move(answer)] {
        auto& st = *sdk.state_;
        const auto view = st.find_banner(serial);
        if (!view || view->destroyed_) {
            return;
        }
        if (answer.nothing) {
            st.emit("ads_banner_load_empty", banner_fields(*view));
            return;
        }
        // A failed load gets a response text too, while loaded_ keeps its value: a banner that
        // loaded earlier stays visible when a reload fails.
        view->response_ = response_text(AdFormat::banner, view->unit_id_, serial, !answer.error);
        if (answer.error) {
            st.emit("ads_banner_load_failed", with(banner_fields(*view), error_fields(*answer.error)));
            st.remember(*view);
            if (view->on_load_failed) {
                view->on_load_failed(*answer.error);
            }
            return;
        }
        view->loaded_ = true;
        st.emit("ads_banner_loaded", with(banner_fields(*view), {{"visible", view->visible()}}));
        st.remember(*view);
        if (view->on_loaded) {
            view->on_loaded();
        }
    });
}

void BannerView::show() {
    auto& state = *sdk_.state_;
    if (!destroyed_) {
        hidden_ = false;
    }
    state.emit("ads_banner_show", with(banner_fields(*this), {{"visible", visible()}}));
    state.remember(*this);
}

void BannerView::hide() {
    auto& state = *sdk_.state_;
    if (!destroyed_) {
        hidden_ = true;
    }
    state.emit("ads_banner_hide", banner_fields(*this));
    state.remember(*this);
}

void BannerView::destroy() {
    auto& state = *sdk_.state_;
    destroyed_ = true;
    state.emit("ads_banner_destroy", banner_fields(*this));
    state.remember(*this);
}

std::string BannerView::response_info() const { return response_; }

// A height of 50 at a density of 2.625 gives 131.25 pixels; the result is not rounded.
float BannerView::height_in_pixels() const { return static_cast<float>(size_.height) * sdk_.screen_density(); }

float BannerView::width_in_pixels() const { return static_cast<float>(size_.width) * sdk_.screen_density(); }

}  // namespace platform::ads
