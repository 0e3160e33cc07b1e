#pragma once
// The JSON Schema (draft 2020-12) of scene files, generated from the registry so that a designer's
// editor checks every component type, field and event as the game declares it. data/scene.schema.json
// is this output for the game's registry; `busgame schema` prints it afresh.

#include <nlohmann/json.hpp>

#include "engine/core/registry.h"

namespace engine::scene_data {

[[nodiscard]] nlohmann::json make_schema(const Registry& registry);

}  // namespace engine::scene_data
