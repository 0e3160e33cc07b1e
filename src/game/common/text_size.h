#pragma once
// The subtitles' text size, a setting of the menu that the window reads when it draws them.

#include <optional>
#include <string_view>

namespace engine {
class Settings;
}

namespace game {

enum class TextSize { small, medium, large };

// "small", "medium" or "large", as the store and the menu's buttons spell them.
[[nodiscard]] std::string_view to_string(TextSize size);
[[nodiscard]] std::optional<TextSize> text_size_from(std::string_view name);
// The stored size; medium when none is stored or the stored value names no size.
[[nodiscard]] TextSize saved_text_size(const engine::Settings& settings);
// How much larger than the window's normal text the subtitles are drawn.
[[nodiscard]] float text_scale(TextSize size);

}  // namespace game
