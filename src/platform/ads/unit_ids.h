#pragma once
// Ad unit ids as the network reads them. A unit id is `ca-app-pub-`, 16 digits, `/`, 10 digits,
// nothing before or after (no blanks). The public test units are ids of that form, each for one
// format.

#include <optional>
#include <string_view>

#include "platform/ads/ad_types.h"

namespace platform::ads {

[[nodiscard]] std::string_view test_unit_id(AdFormat format);
// The format whose public test unit `unit_id` is; none for any other id.
[[nodiscard]] std::optional<AdFormat> test_unit_format(std::string_view unit_id);
[[nodiscard]] bool well_formed_unit_id(std::string_view unit_id);

}  // namespace platform::ads
