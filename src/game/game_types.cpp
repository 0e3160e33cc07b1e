#include "game/game_types.h"

#include "engine/components/engine_types.h"
#include "engine/core/registry.h"
#include "game/ads/ads_controller.h"
#include "game/garage/customizationscript.h"
#include "game/level/game_play.h"
#include "game/shell/keep_alive.h"
#include "game/shell/level_selection.h"
#include "game/shell/ram_checker.h"
#include "game/shell/scene_load.h"
#include "game/shell/splash.h"

namespace game {

void register_game_types(engine::Registry& registry) {
    registry.add<AdsController>();
    registry.add<Level_Selection>();
    registry.add<splash>();
    registry.add<SceneLoad>();
    registry.add<RAMChecker>();
    registry.add<PluginManager>();
    registry.add<DontDestroyOnLoad>();
    registry.add<customizationscript>();
    registry.add<GamePlay>();
}

const engine::Registry& registry() {
    static const engine::Registry made = [] {
        engine::Registry r;
        engine::register_engine_types(r);
        register_game_types(r);
        return r;
    }();
    return made;
}

}  // namespace game
