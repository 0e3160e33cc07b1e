#pragma once
// The build index of each scene: what a scene change names. The splash screen is where a run starts.

namespace game {

inline constexpr int splash_scene = 0;
inline constexpr int menu_scene = 1;
inline constexpr int gameplay_scene = 2;

}  // namespace game
