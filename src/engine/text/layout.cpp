#include "engine/text/layout.h"

#include <algorithm>
#include <limits>

#include "engine/text/face.h"
#include "engine/text/paragraph.h"

namespace engine::text {

namespace {

// A wider box than this is the same box: it keeps sums of widths from telling apart a text that
// fits exactly from one that does not by a rounding error.
constexpr float tolerance = 0.01F;

bool breaks_after(std::uint32_t character) {
    return character == U' ' || character == U'\t' || character == U'\u200B';
}

struct LineRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// Greedy breaking: each line takes as many words as fit, and a word wider than the box a line of
// its own. The spaces after a line's last word are not part of it: not drawn, not measured.
std::vector<LineRange> break_lines(const Paragraph& p, float width) {
    const auto count = static_cast<std::uint32_t>(p.characters.size());
    const auto is_space = [&](std::uint32_t c) { return breaks_after(p.characters[c]); };
    std::vector<LineRange> words;  // a word and the spaces before it (only the first has any)
    for (std::uint32_t c = 0; c < count;) {
        const std::uint32_t begin = c;
        while (c < count && is_space(c)) {
            ++c;
        }
        while (c < count && !is_space(c)) {
            ++c;
        }
        words.push_back({begin, c});
        while (c < count && is_space(c)) {
            ++c;
        }
    }
    if (words.empty()) {
        return {{0, 0}};
    }
    const std::vector<float> advances = p.advances();
    std::vector<float> before(count + 1, 0.0F);  // the advance of the characters before each
    for (std::uint32_t c = 0; c < count; ++c) {
        before[c + 1] = before[c] + advances[c];
    }
    std::vector<LineRange> lines{words.front()};
    for (std::size_t w = 1; w < words.size(); ++w) {
        LineRange& line = lines.back();
        if (before[words[w].last] - before[line.first] <= width + tolerance) {
            line.last = words[w].last;
        } else {
            lines.push_back(words[w]);
        }
    }
    return lines;
}

float line_x(const ShapedLine& line, float box_width, Align align) {
    const float free = box_width - line.width;
    switch (align) {
    case Align::left: return 0.0F;
    case Align::right: return free;
    case Align::centre: return free / 2.0F;
    case Align::start: return line.right_to_left ? free : 0.0F;
    case Align::end: return line.right_to_left ? 0.0F : free;
    }
    return 0.0F;
}

}  // namespace

TextBlock layout_text(const FontSet& fonts, std::string_view utf8, glm::vec2 box, const TextStyle& style) {
    TextBlock block;
    const VerticalMetrics& metrics = fonts.face(fonts.chain(style.weight).front()).metrics();
    const float line_height = style.size * style.line_spacing;
    const float half_leading = (line_height - (metrics.ascent + metrics.descent) * style.size) / 2.0F;
    std::size_t from = 0;
    while (true) {
        const std::size_t newline = utf8.find('\n', from);
        const std::string_view text = utf8.substr(from, newline == std::string_view::npos ? newline : newline - from);
        const Paragraph paragraph = shape_paragraph(fonts, text, style.size, style.weight, style.direction);
        for (const LineRange& range : break_lines(paragraph, style.wrap ? box.x : std::numeric_limits<float>::infinity())) {
            LaidLine line{arrange_line(fonts, paragraph, range.first, range.last), 0.0F, 0.0F};
            // Byte ranges count from the start of the whole text, as the caller gave it.
            for (Glyph& glyph : line.shaped.glyphs) {
                glyph.begin += static_cast<std::uint32_t>(from);
                glyph.end += static_cast<std::uint32_t>(from);
            }
            line.x = line_x(line.shaped, box.x, style.align);
            line.baseline = static_cast<float>(block.lines.size()) * line_height + half_leading +
                            metrics.ascent * style.size;
            block.needed.x = std::max(block.needed.x, line.shaped.width);
            block.lines.push_back(std::move(line));
        }
        if (newline == std::string_view::npos) {
            break;
        }
        from = newline + 1;
    }
    block.needed.y = static_cast<float>(block.lines.size()) * line_height;
    block.fits = block.needed.x <= box.x + tolerance && block.needed.y <= box.y + tolerance;
    return block;
}

}  // namespace engine::text
