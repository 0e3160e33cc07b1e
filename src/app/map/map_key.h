#pragma once
// The map's key, in a strip below the drawing: what each kind of mark means, and a scale bar of a
// round length, so that a reader can tell a 20 m stop from a 200 m one.

#include <string>

namespace app::map {

struct Area {
    double x;
    double y;
    double width;
    double height;
};

// The strip the key needs under a drawing of `drawing`: as wide as the drawing or the key, whichever
// is wider.
[[nodiscard]] Area key_strip(const Area& drawing, double font_size);

// The key drawn into `strip`, for a drawing `drawing_width` world units (metres) wide.
[[nodiscard]] std::string draw_key(const Area& strip, double drawing_width, double font_size);

// A round length (1, 2 or 5 times a power of ten) of at most a fifth of `width`, at least 1.
[[nodiscard]] double scale_length(double width);

}  // namespace app::map
