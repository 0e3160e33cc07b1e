#pragma once
// Registers every component type of the game with the registry.

namespace engine {
class Registry;
}

namespace game {
void register_game_types(engine::Registry& registry);
}  // namespace game
