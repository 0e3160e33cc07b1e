#pragma once
// The rules the shell's content must keep beyond the scene-data format, for `busgame validate`.

#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/scene_library.h"

namespace game::shell_rules {

// Where a scene has the memory check, the project defines every quality preset it can pick: a
// project short of one validates, then leaves such a device at the quality it had, with an error
// in the log.
void quality_presets_are_complete(const engine::scene_data::Library& library, engine::scene_data::Errors& errors);

}  // namespace game::shell_rules
