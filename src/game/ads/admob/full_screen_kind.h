#pragma once
// The three full-screen kinds that work alike: one mechanism serves them, and what sets them apart
// is data (full_screen_kinds.h). App-open ads keep their own way.

#include <cstddef>
#include <cstdint>

namespace game {

enum class FullScreenKind : std::uint8_t { interstitial = 0, rewarded = 1, rewarded_interstitial = 2 };
inline constexpr std::size_t full_screen_kind_count = 3;

}  // namespace game
