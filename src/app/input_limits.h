#pragma once
// How much of the runner's outside input is read before it is refused, as the scene data's limits
// (engine/scene_data/limits.h) bound the data files: each cap sits far above anything a person or
// the game writes, and far below what would exhaust the memory. docs/console.md states them.

#include <cstddef>

namespace app::limits {

// An --ads file: the documented example is under 1 KB.
inline constexpr std::size_t ads_file_bytes = std::size_t{1} << 20U;

// A --script file: the longest shipped script is a few KB.
inline constexpr std::size_t script_bytes = std::size_t{1} << 20U;

// One line of a script or of the console: the longest command is a few hundred bytes.
inline constexpr std::size_t command_line_bytes = std::size_t{64} << 10U;

// One line of an event log read back by the report. A line carries at most one command line or
// one option's value, each character escaped at worst into six, so the game never writes a line
// of even half this.
inline constexpr std::size_t event_line_bytes = std::size_t{1} << 20U;

}  // namespace app::limits
