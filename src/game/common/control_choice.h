#pragma once
// The driving control as a choice the player keeps: whichever screen it is made on (the first
// launch, the menu's settings, the level's own buttons), the vehicle controller takes it at once
// and the store keeps it, so that the next level, or the next launch, starts with it.

#include "platform/vehicle/mobile_input.h"

namespace engine {
class Settings;
class World;
}  // namespace engine

namespace game {

void choose_control(engine::World& world, platform::MobileInputMode mode);
// Whether the player has made the choice yet.
[[nodiscard]] bool control_chosen(const engine::Settings& settings);
// Hands the kept choice to the vehicle controller. Without one the mode stays as it is; a value
// that names no mode (a damaged store) is an error line, and the mode stays too.
void apply_saved_control(engine::World& world);

}  // namespace game
