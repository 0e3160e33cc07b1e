#pragma once
// The shapes of the game's icons (engine::ui::icon_names), as signed distances over a square from
// -1 to 1 each way, y down: the icon's fill, and within it the parts drawn darker (a coin's rim, a
// lock's keyhole), so that an icon in one colour still reads at 48 pixels.

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace app::window {

struct IconDistance {
    float fill = 1.0F;   // negative inside the icon
    float shade = 1.0F;  // negative where it is drawn darker
};

using IconShape = IconDistance (*)(glm::vec2 p);

// The shape of the icon of that name; none for a name that is not an icon.
[[nodiscard]] std::optional<IconShape> icon_shape(std::string_view name);

}  // namespace app::window
