#include "engine/text/shelf_packer.h"

#include <algorithm>

namespace engine::text {

namespace {

// A shelf more than this much taller than a rectangle leaves it to a shelf of its own height, so a
// tall glyph's shelf does not fill with dots and commas that waste its height.
constexpr int tallest_shelf_percent = 150;

}  // namespace

std::optional<PixelRect> ShelfPacker::place(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_) {
        return std::nullopt;
    }
    for (Shelf& shelf : shelves_) {
        if (shelf.height >= height && shelf.height * 100 <= height * tallest_shelf_percent &&
            shelf.used + width <= width_) {
            const PixelRect rect{shelf.used, shelf.y, width, height};
            shelf.used += width;
            return rect;
        }
    }
    if (bottom_ + height > height_) {
        return std::nullopt;
    }
    shelves_.push_back({bottom_, height, width});
    bottom_ += height;
    return PixelRect{0, shelves_.back().y, width, height};
}

void ShelfPacker::grow(int height) { height_ = std::max(height_, height); }

}  // namespace engine::text
