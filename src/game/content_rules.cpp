/*
 * Runs three groups of checks over one library with no early exit, all given the same error list,
 * so one run covers each.
 */
#include "game/content_rules.h"

#include "engine/ui/layout_rules.h"
#include "game/level/level_rules.h"
#include "game/shell/shell_rules.h"

namespace game::content_rules {

void check(const engine::scene_data::Library& library, engine::scene_data::Errors& errors) {
    shell_rules::quality_presets_are_complete(library, errors);
    level_rules::check(library, errors);
    engine::ui::check_layout(library, errors);
}

}  // namespace game::content_rules
