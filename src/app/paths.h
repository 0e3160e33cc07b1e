#pragma once
// Where the runner finds the shipped scene data and keeps the player's saved state.

#include <filesystem>
#include <optional>

namespace app {

// The shipped data/ directory: beside an installed runner, else the source tree it was built
// from, else ./data. Empty when none of them holds scene data.
[[nodiscard]] std::optional<std::filesystem::path> find_shipped_data(const char* argv0);

// The player's data directory: $XDG_DATA_HOME/busgame, else ~/.local/share/busgame, else ./.busgame.
[[nodiscard]] std::filesystem::path player_data_dir();

// The settings store's file inside a data directory.
[[nodiscard]] std::filesystem::path store_file(const std::filesystem::path& data_dir);

}  // namespace app
