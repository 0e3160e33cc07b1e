/*
 * Splits the text at its first `x` and reads each side within the same bounds, giving either a
 * size or a message that quotes the text.
 */
#include "app/window/view/window_size.h"

#include <fmt/format.h>

#include "app/argument_rules.h"

namespace app::window {

std::variant<WindowSize, std::string> parse_window_size(std::string_view text) {
    const std::size_t by = text.find('x');
    if (by == std::string_view::npos) {
        return fmt::format("expected WIDTHxHEIGHT in pixels (such as 2400x1080), found {}", text);
    }
    const auto width = read_whole(text.substr(0, by), smallest_window_side, largest_window_side);
    // For `2400x` the start equals the text's length: `substr` then gives an empty height rather
    // than throwing.
    const auto height = read_whole(text.substr(by + 1), smallest_window_side, largest_window_side);
    if (!width || !height) {
        return fmt::format("expected WIDTHxHEIGHT, each a whole number of pixels from {} to {}, found {}",
                           smallest_window_side, largest_window_side, text);
    }
    return WindowSize{*width, *height};
}

}  // namespace app::window
