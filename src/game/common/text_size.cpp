#include "game/common/text_size.h"

#include <string>

#include "game/common/saved_state.h"

namespace game {

std::string_view to_string(TextSize size) {
    switch (size) {
        case TextSize::small: return "small";
        case TextSize::medium: return "medium";
        case TextSize::large: return "large";
    }
    return "medium";
}

std::optional<TextSize> text_size_from(std::string_view name) {
    for (const auto size : {TextSize::small, TextSize::medium, TextSize::large}) {
        if (to_string(size) == name) {
            return size;
        }
    }
    return std::nullopt;
}

TextSize saved_text_size(const engine::Settings& settings) {
    return text_size_from(saved::read(settings, saved::SubtitleSize)).value_or(TextSize::medium);
}

float text_scale(TextSize size) {
    switch (size) {
        case TextSize::small: return 0.8F;
        case TextSize::medium: return 1.0F;
        case TextSize::large: return 1.5F;
    }
    return 1.0F;
}

}  // namespace game
