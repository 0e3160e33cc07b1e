#pragma once
// `--set TYPE.FIELD=VALUE`: a designer value given on the command line to every component of a
// type as it wakes, so that start-up switches can be tried without editing scene data.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace app {

// Every override read and checked against the registry, or the first one that is wrong and why,
// in a message that names the argument as written.
[[nodiscard]] std::variant<std::vector<engine::World::FieldOverride>, std::string> read_field_overrides(
    const std::vector<std::string>& arguments, const engine::Registry& registry);

}  // namespace app
