#pragma once
// Registers every component type of the game with the registry.

namespace engine {
class Registry;
}

namespace game {

void register_game_types(engine::Registry& registry);

// Every type the game's scenes use, the engine's own first, then the game's; made once.
[[nodiscard]] const engine::Registry& registry();

}  // namespace game
