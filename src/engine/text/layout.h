#pragma once
// A text laid out in a box: its paragraphs (split at '\n') wrapped between words at the box's width
// or kept whole, each line ordered by the bidi rules and aligned, and whether the text fits. The
// renderer places glyphs from it; the validator asks it whether a label fits its box.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/text/shape.h"

namespace engine::text {

// start and end follow each paragraph's reading direction (start is the right edge of an Arabic
// line); left and right do not.
enum class Align : std::uint8_t { start, centre, end, left, right };

struct TextStyle {
    float size = 24.0F;  // pixels to the em
    Weight weight = Weight::regular;
    Direction direction = Direction::from_text;
    Align align = Align::start;
    bool wrap = true;            // break between words at the box's width (off: only at '\n')
    float line_spacing = 1.25F;  // the distance between baselines, as a multiple of the size
};

struct LaidLine {
    ShapedLine shaped;
    float x = 0.0F;         // its left end, from the box's left edge
    float baseline = 0.0F;  // downward from the box's top edge
};

struct TextBlock {
    std::vector<LaidLine> lines;  // at least one; an empty text is one empty line
    glm::vec2 needed{0.0F};       // the widest line, and the lines' height
    bool fits = false;            // `needed` is within the box (a word wider than the box never fits)
};

// Lays `utf8` out in a box of `box` pixels (width, height).
[[nodiscard]] TextBlock layout_text(const FontSet& fonts, std::string_view utf8, glm::vec2 box,
                                    const TextStyle& style = {});

}  // namespace engine::text
