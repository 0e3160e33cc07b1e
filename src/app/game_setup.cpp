/*
 * Builds the registry on the first call and hands out that same object on every later one.
 */
#include "app/game_setup.h"

#include "engine/components/engine_types.h"
#include "game/game_types.h"

namespace app {

const engine::Registry& game_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::register_engine_types(r);
        game::register_game_types(r);
        return r;
    }();
    return registry;
}

}  // namespace app
