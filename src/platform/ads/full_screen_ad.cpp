#include "platform/ads/full_screen_ad.h"

#include <utility>

#include "engine/core/world.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads {

FullScreenAd::FullScreenAd(MobileAds& sdk, AdFormat format, std::string unit_id, std::uint64_t serial)
    : sdk_(sdk), format_(format), unit_id_(std::move(unit_id)), serial_(serial) {}

// The SDK may be gone by now (an ad kept past its world): nothing here may reach it.
FullScreenAd::~FullScreenAd() = default;

bool FullScreenAd::can_show() const { return loaded_ && !shown_ && !destroyed_; }

void FullScreenAd::show() { show(RewardHandler{}); }

void FullScreenAd::show(RewardHandler on_reward) {
    auto& state = *sdk_.state_;
    state.emit("ads_show", ad_fields(*this));
    // Null for an ad that no load handed out: it can only be refused, and has nobody to hear it.
    const auto self = state.find_ad(serial_);
    std::optional<AdError> refusal;
    if (!loaded_ || destroyed_ || !self) {
        refusal = AdError::show(ShowErrorCode::not_ready, "Show refused: ad not ready.");
    } else if (shown_) {
        refusal = AdError::show(ShowErrorCode::already_used, "Show refused: ad already used.");
    } else if (state.world.in_background()) {
        refusal = AdError::show(ShowErrorCode::app_not_foreground, "Show refused: app not in foreground.");
    }
    if (refusal) {
        if (self) {
            state.viewer.refuse(self, std::move(*refusal));
        } else {
            state.emit("ads_failed_to_open", with(ad_fields(*this), error_fields(*refusal)));
        }
        return;
    }
    shown_ = true;
    state.viewer.present(self, std::move(on_reward));
}

void FullScreenAd::destroy() {
    auto& state = *sdk_.state_;
    state.emit("ads_destroy", ad_fields(*this));
    destroyed_ = true;
    if (const auto found = state.ads.find(serial_); found != state.ads.end()) {
        found->second.destroyed = true;
    }
    state.viewer.forget(serial_);
}

std::string FullScreenAd::response_info() const {
    return loaded_ ? response_text(format_, unit_id_, serial_, true) : std::string{};
}

}  // namespace platform::ads
