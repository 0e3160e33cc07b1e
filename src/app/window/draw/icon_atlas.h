#pragma once
// Every icon of engine::ui::icon_names rasterised at load into one two-channel image of distance
// fields: red the icon's fill, green its darker parts, 128 on the outline and falling off over
// `spread` pixels, so an icon draws sharp at any size.

#include <optional>
#include <string_view>
#include <unordered_map>

#include "app/window/draw/atlas_image.h"

namespace app::window {

class IconAtlas {
public:
    static constexpr int cell = 80;             // pixels a side of each icon's square
    static constexpr float cell_extent = 1.2F;  // the square reaches this far from the icon's centre
    static constexpr float spread = 8.0F;       // pixels the fields reach beyond an outline

    IconAtlas();

    [[nodiscard]] const AtlasImage& image() const { return image_; }
    // The part of the image an icon's square from -1 to 1 fills; none for a name that is no icon.
    [[nodiscard]] std::optional<UvRect> uv(std::string_view name) const;
    // Pixels of the image from one side of an icon's square to the other.
    [[nodiscard]] static constexpr float icon_pixels() { return static_cast<float>(cell) / cell_extent; }

private:
    AtlasImage image_;
    std::unordered_map<std::string_view, UvRect> cells_;
};

// A signed distance in pixels as a field's byte: 128 on the outline, more inside.
[[nodiscard]] std::uint8_t field_byte(float distance_pixels, float spread);

}  // namespace app::window
