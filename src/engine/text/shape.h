#pragma once
// One line of UTF-8 text shaped at a pixel size: its glyphs, placed and in the order they are seen,
// left to right. The bidi levels (FriBidi) give the visual order; the text is cut into runs of one
// level, one script and one face, and HarfBuzz shapes each run, so Arabic letters join and read
// right to left while digits and Latin words inside them keep their own order.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/font_set.h"

namespace engine::text {

// A line's base direction: from its first strong character (left to right when it has none), or
// given, as a right-to-left screen gives it.
enum class Direction : std::uint8_t { from_text, left_to_right, right_to_left };

struct Glyph {
    FaceIndex face = 0;
    GlyphId id = 0;
    // Where its origin is drawn, in pixels: x from the line's left end, y downward from the baseline.
    float x = 0.0F;
    float y = 0.0F;
    float advance = 0.0F;
    // The bytes of the text it came from (a ligature spans several characters; several glyphs of
    // one cluster share one range).
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
};

struct ShapedLine {
    std::vector<Glyph> glyphs;  // in visual order, left to right
    float width = 0.0F;         // the sum of the advances, in pixels
    float ascent = 0.0F;        // above the baseline: the tallest face it uses
    float descent = 0.0F;       // below the baseline, positive
    bool right_to_left = false; // the base direction it was ordered in
};

// Shapes `utf8` (bytes that are not UTF-8 are drawn as U+FFFD) at `size` pixels to the em; a line
// break inside it is shaped as any other character, so give one line (layout_text splits lines).
// A size that is not a number above 0 throws std::invalid_argument.
[[nodiscard]] ShapedLine shape(const FontSet& fonts, std::string_view utf8, float size,
                               Weight weight = Weight::regular, Direction direction = Direction::from_text);

}  // namespace engine::text
