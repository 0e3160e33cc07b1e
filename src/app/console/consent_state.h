#pragma once
// The console's `Consent`: the consent platform stand-in's state, walked like `Ads`.

#include <span>
#include <string>

#include "app/console/ads_state.h"
#include "app/console/resolver.h"

namespace engine {
class World;
}

namespace app::console {

bool walk_consent_state(const Target& target, engine::World& world, Place& here, std::string& error);

// The names under `Consent`, for `list fields Consent`; the same shape as the names under `Ads`.
[[nodiscard]] std::span<const AdsName> consent_state_names();

}  // namespace app::console
