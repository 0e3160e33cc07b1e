#pragma once
// The level being played, 0 to 9: the menu chooses it, the level reads and advances it. It lives
// here so that neither folder includes the other; the registry and the console know it as
// `Level_Selection.Level_No`.

#include <cstdint>

namespace game {

// Starts at 0 at every launch and is never saved.
inline std::int32_t Level_No = 0;

}  // namespace game
