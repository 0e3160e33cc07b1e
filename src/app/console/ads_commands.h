#pragma once
// The console's commands for the ads SDK stand-in: `adnet ...` changes the simulated network and
// viewer, `ad ...` is the manual viewer's hand, `clock +SECONDS` moves the device's local clock.

#include <string>
#include <variant>
#include <vector>

#include "app/console/checks.h"
#include "app/console/commands.h"

namespace engine {
class World;
}

namespace app::console {

[[nodiscard]] bool is_ads_command(std::string_view command);
// `words` is the whole line, the command first; the error reads as the parser's others do.
[[nodiscard]] std::variant<Action, std::string> parse_ads_command(const std::vector<std::string>& words);

[[nodiscard]] Verdict perform_ads(const AdNetwork& change, engine::World& world);
[[nodiscard]] Verdict perform_ads(const AdViewer& action, engine::World& world);
[[nodiscard]] Verdict perform_ads(const MoveClock& move, engine::World& world);

}  // namespace app::console
