/*
 * Turns the subtitle size into its stored name, back again, and into a drawing factor, falling
 * back to medium for an unusable stored name.
 */
#include "game/common/text_size.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/core/name_table.h"
#include "game/common/saved_state.h"

namespace game {

namespace {
// The order must follow the enumerators, because to_string indexes with the enum's value:
// TextSize::large is 2 and gives "large".
constexpr std::array<std::string_view, 3> text_size_names{"small", "medium", "large"};
}  // namespace

std::string_view to_string(TextSize size) { return text_size_names.at(static_cast<std::size_t>(size)); }

std::optional<TextSize> text_size_from(std::string_view name) {
    return engine::parse_name<TextSize>(text_size_names, name);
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
