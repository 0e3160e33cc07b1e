#pragma once
// Rectangles placed on shelves in a page of fixed width: each rectangle goes on the first shelf tall
// enough with room left, or on a new shelf below the last. Glyphs of one size are near one height,
// so few pixels go unused, and placing costs a walk over the shelves.

#include <optional>
#include <vector>

namespace engine::text {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class ShelfPacker {
public:
    ShelfPacker(int width, int height) : width_(width), height_(height) {}

    // Where a rectangle of this size goes; none when the page has no room for it.
    [[nodiscard]] std::optional<PixelRect> place(int width, int height);
    // Makes the page taller; what was placed stays where it is.
    void grow(int height);
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;  // the width taken from its left end
    };

    int width_;
    int height_;
    int bottom_ = 0;  // where the next shelf would start
    std::vector<Shelf> shelves_;
};

}  // namespace engine::text
