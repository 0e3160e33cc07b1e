#pragma once
// The game's scenes by build index, as every screen loads them.

namespace game::scene_index {

inline constexpr int start = 0;     // splash, the ad facade, the keep-alive objects
inline constexpr int menu = 1;      // the main menu
inline constexpr int gameplay = 2;  // every level

}  // namespace game::scene_index
