#pragma once
// The Noto faces the game ships with, opened once for the whole test program: every text test
// shapes with the same fonts, and opening seven faces for each case would be most of its time.

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_set.h"
#include "engine/text/shape.h"

namespace fixtures {

inline const engine::text::FontSet& noto_fonts() {
    static const engine::text::FontSet fonts;
    return fonts;
}

// The text each glyph came from, glyph by glyph in visual order.
inline std::vector<std::string> glyph_sources(const engine::text::ShapedLine& line, std::string_view text) {
    std::vector<std::string> sources;
    for (const engine::text::Glyph& glyph : line.glyphs) {
        sources.emplace_back(text.substr(glyph.begin, glyph.end - glyph.begin));
    }
    return sources;
}

}  // namespace fixtures
