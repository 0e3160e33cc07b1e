#pragma once
// What every event-log line of the SDK says about the ad or view it concerns.

#include "engine/core/event_log.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"

namespace platform::ads {

// kind, unit, serial, and slot when the request carried one.
[[nodiscard]] engine::Json ad_fields(const FullScreenAd& ad);
[[nodiscard]] engine::Json banner_fields(const BannerView& view);
// The same fields with `extra` appended.
[[nodiscard]] engine::Json with(engine::Json fields, const engine::Json& extra);
[[nodiscard]] engine::Json error_fields(const AdError& error);
// Each tag as "unspecified", "false" or "true".
[[nodiscard]] engine::Json configuration_fields(const RequestConfiguration& configuration);

}  // namespace platform::ads
