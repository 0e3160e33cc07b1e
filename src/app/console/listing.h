#pragma once
// What a person exploring the game asks the console: the commands, the registry's types and what
// each offers, and the scene objects. Every list comes out in a fixed order, so a script can
// check it too.

#include <iosfwd>

#include "app/console/checks.h"
#include "app/console/commands.h"

namespace engine {
class World;
}

namespace app::console {

void print_help(std::ostream& out);
// Fails, printing nothing, when the type or the parent does not exist.
[[nodiscard]] Verdict print_list(const List& list, engine::World& world, std::ostream& out);

}  // namespace app::console
