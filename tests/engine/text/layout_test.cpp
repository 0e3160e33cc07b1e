// A text in a box: wrapped between words at the box's width, aligned by its reading direction, and
// said to fit only when every line and all their height are within the box.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/layout.h"
#include "engine/text/noto_fonts.h"

namespace engine::text::layout_test {

namespace {
using fixtures::noto_fonts;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr float size = 24.0F;
// With a size of 24 this is 30 pixels a line, the spacing the tests below expect of the layout.
constexpr float line_height = size * 1.25F;

// Boxes are measured with the shaper itself rather than written as numbers, so the cases keep
// their meaning if the fonts' advances change.
float width_of(std::string_view text) { return shape(noto_fonts(), text, size).width; }

// Each line's text, from the first byte to the last any of its glyphs came from.
std::vector<std::string> line_texts(const TextBlock& block, std::string_view text) {
    std::vector<std::string> lines;
    for (const LaidLine& line : block.lines) {
        // The range starts inside out, so a line without glyphs ends with begin not below end and
        // gives an empty string.
        std::uint32_t begin = static_cast<std::uint32_t>(text.size());
        std::uint32_t end = 0;
        // All the glyphs are searched because a right-to-left line need not list them in byte
        // order; its first glyph may come from its last letter.
        for (const Glyph& glyph : line.shaped.glyphs) {
            begin = std::min(begin, glyph.begin);
            end = std::max(end, glyph.end);
        }
        lines.emplace_back(begin < end ? text.substr(begin, end - begin) : "");
    }
    return lines;
}

// Only the size, wrapping and alignment are set; the direction keeps its default unless a test
// changes it.
TextStyle style_with(bool wrap, Align align = Align::start) {
    TextStyle style;
    style.size = size;
    style.wrap = wrap;
    style.align = align;
    return style;
}
}  // namespace

TEST(TextLayout, WrapsBetweenWordsAtTheBoxWidth) {
    struct Case {
        std::string_view text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    // Half a pixel either side of a measured width decides whether "next" stays on the first line.
    // A box of 1 pixel still gets whole words, one to a line. Blanks at a break belong to neither
    // line, a newline breaks even with wrapping off, and an empty text still has one line.
    const Case cases[] = {
        {"Play the next level", width_of("Play the next") + 0.5F, true, {"Play the next", "level"}},
        {"Play the next level", width_of("Play the next") - 0.5F, true, {"Play the", "next level"}},
        {"Play the next level", 1.0F, true, {"Play", "the", "next", "level"}},
        {"Play the next level", 1.0F, false, {"Play the next level"}},
        {"Play   the", width_of("Play"), true, {"Play", "the"}},
        {"Garage\nShop", 1000.0F, true, {"Garage", "Shop"}},
        {"Garage\n\nShop", 1000.0F, false, {"Garage", "", "Shop"}},
        {"مرحبا بك في دبي", width_of("مرحبا بك") + 0.5F, true, {"مرحبا بك", "في دبي"}},
        {"", 100.0F, true, {""}},
    };
    for (const Case& c : cases) {
        // The box is far taller than any case needs, leaving the width as the only limit that
        // matters.
        const TextBlock block = layout_text(noto_fonts(), c.text, {c.width, 1000.0F}, style_with(c.wrap));
        EXPECT_THAT(line_texts(block, c.text), ElementsAreArray(c.lines)) << c.text << " at " << c.width;
    }
}

TEST(TextLayout, FitsOnlyWhenTheWidestLineAndAllTheLinesAreWithinTheBox) {
    const float one_line = width_of("Not enough coins");
    struct Case {
        const char* what;
        glm::vec2 box;
        bool wrap;
        bool fits;
        float needed_lines;
    };
    // Two lines need 60 pixels, so a box 59 high is too low for them. A box narrower than "coins"
    // takes three lines, 90 pixels in 300, and still does not fit, because a word is not split to
    // make it narrower.
    const Case cases[] = {
        {"exactly its width", {one_line, line_height}, false, true, 1.0F},
        {"a pixel narrower, unwrapped", {one_line - 1.0F, line_height}, false, false, 1.0F},
        {"a pixel narrower, wrapped on two lines", {one_line - 1.0F, 2.0F * line_height}, true, true, 2.0F},
        {"wrapped, but a pixel too low for two lines", {one_line - 1.0F, 2.0F * line_height - 1.0F}, true, false, 2.0F},
        {"a word wider than the box", {width_of("coins") - 1.0F, 10.0F * line_height}, true, false, 3.0F},
        {"too low for one line", {1000.0F, line_height - 1.0F}, true, false, 1.0F},
    };
    for (const Case& c : cases) {
        const TextBlock block = layout_text(noto_fonts(), "Not enough coins", c.box, style_with(c.wrap));
        EXPECT_EQ(block.fits, c.fits) << c.what;
        EXPECT_FLOAT_EQ(block.needed.y, c.needed_lines * line_height) << c.what;
        // The needed size must agree with the verdict: it exceeds the box on some axis exactly
        // when the text does not fit. The hundredth of a pixel absorbs rounding where the two are
        // equal.
        EXPECT_EQ(block.needed.x > c.box.x + 0.01F || block.needed.y > c.box.y + 0.01F, !c.fits) << c.what;
    }
}

TEST(TextLayout, StartAndEndFollowTheReadingDirectionLeftAndRightDoNot) {
    constexpr float box = 400.0F;
    struct Case {
        std::string_view text;
        Align align;
        float left_gap;  // of the free width
    };
    // Start and end change sides between the English and the Arabic word, while left, right and
    // centre give both the same share.
    const Case cases[] = {
        {"Settings", Align::start, 0.0F},   {"Settings", Align::end, 1.0F},   {"Settings", Align::left, 0.0F},
        {"Settings", Align::right, 1.0F},   {"Settings", Align::centre, 0.5F}, {"الإعدادات", Align::start, 1.0F},
        {"الإعدادات", Align::end, 0.0F},     {"الإعدادات", Align::left, 0.0F},   {"الإعدادات", Align::right, 1.0F},
        {"الإعدادات", Align::centre, 0.5F},
    };
    for (const Case& c : cases) {
        const TextBlock block = layout_text(noto_fonts(), c.text, {box, 100.0F}, style_with(true, c.align));
        ASSERT_EQ(block.lines.size(), 1U);
        const LaidLine& line = block.lines.front();
        EXPECT_NEAR(line.x, c.left_gap * (box - line.shaped.width), 0.01F) << c.text;
    }
}

TEST(TextLayout, AGivenDirectionAlignsEveryParagraphByIt) {
    TextStyle style = style_with(false);
    // Left to itself, "Play" would read left to right; the given direction has to override that
    // for its paragraph too.
    style.direction = Direction::right_to_left;
    const TextBlock block = layout_text(noto_fonts(), "Play\nدبي", {300.0F, 100.0F}, style);
    ASSERT_EQ(block.lines.size(), 2U);
    for (const LaidLine& line : block.lines) {
        EXPECT_TRUE(line.shaped.right_to_left);
        // The default alignment is start, which for a right-to-left line means its right edge
        // touches the box's right edge at 300.
        EXPECT_NEAR(line.x + line.shaped.width, 300.0F, 0.01F);
    }
}

TEST(TextLayout, BaselinesStandOneLineHeightApartAndGlyphRangesCountFromTheWholeText) {
    const std::string_view text = "Bus\nStop";
    const TextBlock block = layout_text(noto_fonts(), text, {300.0F, 100.0F}, style_with(true));
    ASSERT_EQ(block.lines.size(), 2U);
    // The first baseline lies far enough down for most of the ascent to fit above it, but still
    // within the first line's 30 pixels.
    EXPECT_GT(block.lines[0].baseline, block.lines[0].shaped.ascent * 0.9F);
    EXPECT_LT(block.lines[0].baseline, line_height);
    EXPECT_FLOAT_EQ(block.lines[1].baseline - block.lines[0].baseline, line_height);
    // "Stop" begins at byte 4 of the whole text. If its glyphs counted from their own paragraph,
    // they would span bytes 0 to 4 and the second line would read as "Bus" and the newline.
    EXPECT_THAT(line_texts(block, text), ElementsAre("Bus", "Stop"));
}

}  // namespace engine::text::layout_test
