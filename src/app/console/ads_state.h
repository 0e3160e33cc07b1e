#pragma once
// The console's `Ads`: the ads SDK stand-in's state, walked with the usual steps (`.name`,
// `[i]`, `.count`) over the document the stand-in gives of itself.

#include <span>
#include <string>
#include <string_view>

#include "app/console/commands.h"
#include "app/console/resolver.h"
#include "engine/core/event_log.h"

namespace engine {
class World;
}

namespace app::console {

// Walks every step of `target` over `state`, a stand-in's document of itself named `head`; false,
// with `error` set, when a step names nothing the state has. An entry past the end of a list is
// gone, not an error: the lists grow.
bool walk_state_document(const Target& target, std::string_view head, const engine::Json& state, Place& here,
                         std::string& error);

// The same over the ads SDK stand-in's state (the head `Ads`).
bool walk_ads_state(const Target& target, engine::World& world, Place& here, std::string& error);

// The names under `Ads`, for `list fields Ads`: "banners: list of banner views, state, read-only; ...".
struct AdsName {
    std::string_view name;
    std::string_view type;
    std::string_view description;
};
[[nodiscard]] std::span<const AdsName> ads_state_names();

}  // namespace app::console
