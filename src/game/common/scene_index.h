#pragma once
// The game's scenes by build index, as every screen loads them.

#include <array>

namespace game::scene_index {

inline constexpr int start = 0;     // splash, the ad facade, the keep-alive objects
inline constexpr int menu = 1;      // the main menu
inline constexpr int gameplay = 2;  // every level

// Every scene the game loads by build index: data without one of them cannot be run.
inline constexpr std::array<int, 3> loaded_by_the_game = {start, menu, gameplay};

}  // namespace game::scene_index
