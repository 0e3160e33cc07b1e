/*
 * Samples icon shapes at the centre of every pixel of their cells and stores the two distances as
 * bytes, all in the constructor. Cells fill the image row by row in the order of `icon_names`, and
 * `uv` afterwards only looks up the rectangles recorded then.
 */
#include "app/window/draw/icon_atlas.h"

#include <algorithm>
#include <cmath>

#include "app/window/draw/icon_shapes.h"
#include "engine/ui/icons.h"

namespace app::window {

std::uint8_t field_byte(float distance_pixels, float spread) {
    // With a spread of 8, a point on the outline gives 0.5, stored as 128; 8 pixels inside gives
    // 255, 8 outside 0, and anything farther is clamped.
    const float value = 0.5F - distance_pixels / (2.0F * spread);
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255.0F));
}

IconAtlas::IconAtlas() {
    constexpr int columns = 8;
    const int count = static_cast<int>(engine::ui::icon_names.size());
    image_.width = columns * cell;
    image_.height = (count + columns - 1) / columns * cell;
    image_.channels = 2;
    image_.pixels.assign(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) * 2U, 0);
    image_.version = 1;
    const float units_per_pixel = 2.0F * cell_extent / static_cast<float>(cell);
    // The margin around the icon's own square: (1 - 1/1.2) / 2 * 80 is about 6.7 pixels a side.
    const float inset = (1.0F - 1.0F / cell_extent) * 0.5F * static_cast<float>(cell);
    for (int i = 0; i < count; ++i) {
        const std::string_view name = engine::ui::icon_names[static_cast<std::size_t>(i)];
        const auto shape = icon_shape(name);
        const int x0 = i % columns * cell;
        const int y0 = i / columns * cell;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                const glm::vec2 p{(static_cast<float>(x) + 0.5F) * units_per_pixel - cell_extent,
                                  (static_cast<float>(y) + 0.5F) * units_per_pixel - cell_extent};
                // A name without a shape gets distances of 1, some 33 pixels out, so its cell
                // stays zero.
                const IconDistance d = shape ? (*shape)(p) : IconDistance{};
                const std::size_t at = (static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(image_.width) +
                                        static_cast<std::size_t>(x0 + x)) * 2U;
                image_.pixels[at] = field_byte(d.fill / units_per_pixel, spread);
                image_.pixels[at + 1] = field_byte(d.shade / units_per_pixel, spread);
            }
        }
        const auto w = static_cast<float>(image_.width);
        const auto h = static_cast<float>(image_.height);
        // The keys are views, not copies, so the text of `icon_names` must outlive the atlas.
        cells_.emplace(name, UvRect{(static_cast<float>(x0) + inset) / w, (static_cast<float>(y0) + inset) / h,
                                    (static_cast<float>(x0 + cell) - inset) / w, (static_cast<float>(y0 + cell) - inset) / h});
    }
}

std::optional<UvRect> IconAtlas::uv(std::string_view name) const {
    const auto found = cells_.find(name);
    if (found == cells_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace app::window
