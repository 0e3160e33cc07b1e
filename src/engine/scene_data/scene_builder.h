#pragma once
// Turns a checked scene into scene objects: creates every object, then sets every value once all
// of them exist (references may point forwards), then sets the active flags last so that nothing
// wakes half-configured.

#include "engine/core/world.h"
#include "engine/scene_data/model.h"

namespace engine::scene_data {

// False (after an error line) only if a field refused a value the check let through.
bool build_scene(const SceneModel& scene, World& world);

}  // namespace engine::scene_data
