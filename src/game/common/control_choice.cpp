/*
 * Puts a driving control into effect and stores it as text, or restores it from that text.
 * platform::to_string() and mobile_input_mode_from() must agree on the spelling, or a stored
 * choice is not recognised.
 */
#include "game/common/control_choice.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "game/common/saved_state.h"

namespace game {

void choose_control(engine::World& world, platform::MobileInputMode mode) {
    platform::set_mobile_input_mode(world, mode);
    saved::write(world.settings(), saved::ControlMode, platform::to_string(mode));
}

bool control_chosen(const engine::Settings& settings) { return saved::has(settings, saved::ControlMode); }

void apply_saved_control(engine::World& world) {
    if (!control_chosen(world.settings())) {
        return;
    }
    const std::string kept = saved::read(world.settings(), saved::ControlMode);
    // Sets the mode directly, not through choose_control(), so restoring never rewrites the store.
    if (const auto mode = platform::mobile_input_mode_from(kept)) {
        platform::set_mobile_input_mode(world, *mode);
    } else {
        world.log().error(fmt::format("\"{}\" holds \"{}\", which is no driving control; the mode stays {}",
                                      saved::ControlMode.name, kept, world.state().input_mode));
    }
}

}  // namespace game
