#pragma once
// Outside input read with a cap: a huge file, or a device or pipe that never ends (/dev/zero), is
// read only up to the cap and then refused, never taken whole into memory first.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace app {

// All of `in` when it holds at most `cap` bytes; nothing when it holds more, read no further than
// the first byte past the cap.
[[nodiscard]] std::optional<std::string> read_capped(std::istream& in, std::size_t cap);

enum class LineRead { line, end, too_long };

// The next line of `in` into `line`, without its newline: `end` when nothing is left, `too_long`
// as soon as the line passes `cap` bytes (the rest of it is left unread). A last line without a
// newline sets eof on `in`, as std::getline does.
[[nodiscard]] LineRead read_capped_line(std::istream& in, std::string& line, std::size_t cap);

// A cap as an error line states it: "1 MiB", "64 KiB", "100 bytes".
[[nodiscard]] std::string cap_text(std::size_t bytes);

}  // namespace app
