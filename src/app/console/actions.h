#pragma once
// The commands that act on the world between two frames, as a player, a designer's tool or the
// physics step would: call, click, slide, type, spawn-trigger, enter / stay / exit, collide, set,
// setting, app, and the ads stand-in's adnet, ad and clock.

#include "app/console/checks.h"
#include "app/console/commands.h"

namespace engine {
class World;
}

namespace app::console {

// Does what the command says; a verdict that does not hold says why nothing was done.
[[nodiscard]] Verdict perform(const Action& action, engine::World& world);

}  // namespace app::console
