#pragma once
// The size a window opens at, `--window-size WxH` in pixels: a phone's (2400x1080), a tablet's or
// a desktop window's.

#include <string>
#include <string_view>
#include <variant>

namespace app::window {

struct WindowSize {
    int width = 1280;
    int height = 720;
};

inline constexpr int smallest_window_side = 240;
inline constexpr int largest_window_side = 8192;

// "2400x1080", or why it is not one.
[[nodiscard]] std::variant<WindowSize, std::string> parse_window_size(std::string_view text);

}  // namespace app::window
