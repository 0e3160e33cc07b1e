/*
 * Checks a project's quality presets against the levels the memory table can pick. The count is
 * compared first, and the scenes are searched only when presets are short, so a project without a
 * memory check in its scenes passes with few presets.
 */
#include "game/shell/shell_rules.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

#include "engine/scene_data/model.h"
#include "game/shell/ram_checker.h"

namespace game::shell_rules {

namespace {

bool has_memory_check(const engine::scene_data::SceneModel& scene) {
    return std::any_of(scene.nodes.begin(), scene.nodes.end(), [](const engine::scene_data::Node& node) {
        // Template nodes don't count as carrying the check; one other node with the component is
        // enough.
        return !node.is_template && std::any_of(node.components.begin(), node.components.end(), [](const auto& c) {
                   return c.type->name == RAMChecker::type_name;
               });
    });
}

}  // namespace

void quality_presets_are_complete(const engine::scene_data::Library& library, engine::scene_data::Errors& errors) {
    // Levels count from 0, so a highest level of 3 needs 4 presets.
    const auto needed = static_cast<std::size_t>(highest_quality_level()) + 1;
    const std::size_t defined = library.quality_presets().size();
    if (defined >= needed) {
        return;
    }
    for (const int index : library.scenes()) {
        if (has_memory_check(*library.model(index))) {
            errors.add(engine::scene_data::Where{"project.json", "/quality_presets"},
                       fmt::format("RAMChecker (scene{}.json) picks quality levels up to {}, so the project needs {} "
                                   "presets; it defines {}",
                                   index, needed - 1, needed, defined));
            // The shortage is the project's, so one error naming the first such scene is enough.
            return;
        }
    }
}

}  // namespace game::shell_rules
