#pragma once
// A world for the start-up and menu screens: the level fixture on a device with a chosen memory.

#include <string>

#include "level_world.h"

namespace game_test {

// The menu's main panel, where the level buttons, the settings and the page buttons sit.
inline const std::string main_panel = "/Canvas/Main_Menue_Panel";

class ShellWorld : public LevelWorld {
public:
    explicit ShellWorld(int device_memory_mb = 4096) : LevelWorld(engine::WorldOptions{1, device_memory_mb}) {}
};

}  // namespace game_test
