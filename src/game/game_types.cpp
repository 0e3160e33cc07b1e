#include "game/game_types.h"

#include "engine/core/registry.h"

namespace game {

void register_game_types(engine::Registry& /*registry*/) {}

}  // namespace game
