#pragma once
// A paragraph shaped once, in logical order, so that a layout can cut it into lines at any
// character and order each line on its own: the bidi rules reorder a line (its trailing spaces go
// back to the paragraph's direction), while shaping needs the whole text around each run.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/shape.h"

namespace engine::text {

struct ShapedRun {
    std::uint32_t first = 0;  // characters [first, last)
    std::uint32_t last = 0;
    bool right_to_left = false;
    // HarfBuzz's output, already in visual order within the run.
    std::vector<Glyph> glyphs;
    std::vector<std::uint32_t> characters;  // the character each glyph's cluster starts at
};

struct Paragraph {
    std::vector<std::uint32_t> characters;  // code points
    std::vector<std::uint32_t> offsets;  // each character's first byte, and the text's size last
    std::vector<std::uint32_t> bidi_types;
    std::vector<std::int8_t> levels;
    std::uint32_t base = 0;  // FriBidi's resolved paragraph direction
    bool right_to_left = false;
    float size = 0.0F;
    Weight weight = Weight::regular;
    std::vector<ShapedRun> runs;  // in logical order

    // The advance of each character (the glyphs of a cluster count for its first character).
    [[nodiscard]] std::vector<float> advances() const;
};

[[nodiscard]] Paragraph shape_paragraph(const FontSet& fonts, std::string_view utf8, float size, Weight weight,
                                        Direction direction);

// The characters [first, last) of the paragraph as a line in visual order.
[[nodiscard]] ShapedLine arrange_line(const FontSet& fonts, const Paragraph& paragraph, std::uint32_t first,
                                      std::uint32_t last);

}  // namespace engine::text
