#pragma once
// Turns a checked scene into scene objects: creates every object, then sets every value once all
// of them exist (references may point forwards), then sets the active flags last so that nothing
// wakes half-configured.

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene_data/model.h"

namespace engine::scene_data {

// Every value a field refused although the check let it through ("AdmobManager._appOpenAd on
// /AdsController refused 5"), each also an error line of the log; none when the scene is whole.
std::vector<std::string> build_scene(const SceneModel& scene, World& world);

}  // namespace engine::scene_data
