#pragma once
// The device's web browser. The game hands it a page address taken from its settings (a field of
// the scene data), never from the player and never through a shell; this stand-in records the
// page in the event log and opens nothing.
//
// Only web and store pages are opened: an address must start with "https://", "http://" or
// "market://" and hold no blanks or control characters. Anything else (an empty setting, a typo'd
// scheme, a command line) is refused with an error line, so a bad setting is seen, never run.

#include <string_view>

namespace engine {
class World;
}

namespace platform {

[[nodiscard]] bool is_openable_address(std::string_view address);

// Returns whether the page was opened.
bool open_url(engine::World& world, std::string_view address);

}  // namespace platform
