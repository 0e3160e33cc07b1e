#pragma once
// The device's web browser. The game hands it a page address taken from its settings, never from
// the player; this stand-in records the request in the event log and opens nothing.

#include <string>

namespace engine {
class World;
}

namespace platform {

void open_url(engine::World& world, const std::string& address);

}  // namespace platform
