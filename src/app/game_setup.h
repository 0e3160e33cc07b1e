#pragma once
// What every command that touches the game needs: the registry of every component type.

#include "engine/core/registry.h"

namespace app {

// The engine's own types, then the game's.
[[nodiscard]] const engine::Registry& game_registry();

}  // namespace app
