/*
 * Reads the kept language code, which is "en" when the store has none, and passes it to the
 * localization service; a false result means no table.
 */
#include "game/common/language.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/ui/localization.h"
#include "game/common/saved_state.h"

namespace game {

void apply_saved_language(engine::World& world) {
    const std::string code = saved::read(world.settings(), saved::Language);
    if (!world.service<engine::ui::Localization>().set_language(code)) {
        world.log().error(fmt::format("the kept language \"{}\" has no table; the screens stay in English", code));
    }
}

}  // namespace game
