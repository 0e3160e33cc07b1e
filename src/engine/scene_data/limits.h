#pragma once
// How far scene data may go before the loader refuses it. Each limit sits far above what the
// shipped data needs and far below what would exhaust the stack, the memory or the patience of a
// designer waiting for `validate`: damaged or hostile data gets an error, never a crash or a hang.

#include <cstddef>

namespace engine::scene_data::limits {

// Nesting of arrays and objects within one file. The shipped files nest at most 15 deep; the
// reader and the diagnostics walk values recursively, a few stack frames a level.
inline constexpr std::size_t json_depth = 100;

// Objects below objects, counted across includes and template copies. The shipped scenes go 5
// deep; the engine walks a hierarchy recursively (activation, transforms, destruction).
inline constexpr std::size_t hierarchy_depth = 50;

// Includes inside includes. The shipped data includes one level deep; each step is a few frames of
// the reader's recursion.
inline constexpr std::size_t include_depth = 16;

// Objects one scene may make, template copies and included objects counted one by one. The
// shipped gameplay scene makes about a thousand; twenty templates that each copy the one before
// twice would make a million without a cap.
inline constexpr std::size_t scene_objects = 100'000;

// Includes one scene may expand. Files that include the next twice double the work with every
// file even when they hold no objects; the shipped scenes expand 11.
inline constexpr std::size_t scene_includes = 10'000;

// What one scene's objects may take in memory, as the loader keeps them (names, paths, values).
// A template holding a long list or string is copied whole into every copy; the shipped scenes take
// well under a megabyte.
inline constexpr std::size_t scene_bytes = std::size_t{256} << 20U;

// The largest data file read. The shipped files are under 100 KB; a file is read whole before it
// is parsed.
inline constexpr std::size_t file_bytes = std::size_t{16} << 20U;

// The longest quoted value (or pointer step) an error line shows whole, in bytes: the shipped
// data's longest paths fit. A longer one keeps its head and its tail, which say what it is and
// where it goes wrong, and stays short enough that one line stays one line on a terminal.
inline constexpr std::size_t quoted_chars = 200;
inline constexpr std::size_t quoted_head = 120;
inline constexpr std::size_t quoted_tail = 60;
static_assert(quoted_head + quoted_tail < quoted_chars);

}  // namespace engine::scene_data::limits
