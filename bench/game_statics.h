#pragma once
// The game's process-wide values back as a fresh launch has them, so that each measured run starts
// where a player's first does, whatever the run before it left.

#include "game/ads/ads_controller.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"

namespace bench {

inline void reset_game_statics() {
    game::Level_Selection::Level_No = 0;
    game::GamePlay::coin = 0;
    game::GamePlay::clickCounter = 0;
    game::GamePlay::instance = {};
    game::AdsController::Instance = {};
}

}  // namespace bench
