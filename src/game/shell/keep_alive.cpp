/*
 * Passes each component's scene object to the world's keep_alive.
 */
#include "game/shell/keep_alive.h"

#include "engine/core/world.h"

namespace game {

void PluginManager::awake() { world().keep_alive(object()); }

void DontDestroyOnLoad::start() { world().keep_alive(object()); }

}  // namespace game
