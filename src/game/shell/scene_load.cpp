/*
 * Sends the world to the menu scene when its component starts.
 */
#include "game/shell/scene_load.h"

#include "engine/core/world.h"
#include "game/common/scene_index.h"

namespace game {

void SceneLoad::start() { world().load_scene(scene_index::menu); }

}  // namespace game
