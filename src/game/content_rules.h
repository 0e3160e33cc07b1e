#pragma once
// Every rule the game's content must keep beyond the scene-data format: the levels', the shell's
// and the screens' layout. `busgame validate`, `busgame run` and the content tests ask this one
// function.

#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/scene_library.h"

namespace game::content_rules {

// An `engine::scene_data::Rules` of the loader.
void check(const engine::scene_data::Library& library, engine::scene_data::Errors& errors);

}  // namespace game::content_rules
