// The atlas keeps every glyph's distance field in its own rectangle within its page, grows a page
// and then starts a new one, and places each field so that its ink is where the glyph's outline is.

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/text/glyph_atlas.h"
#include "engine/text/noto_fonts.h"
#include "engine/text/shape.h"

namespace engine::text::glyph_atlas_test {

namespace {
using fixtures::noto_fonts;

// Latin, Arabic, digits and brackets together draw on several faces, so glyphs of different faces
// share one atlas and the pages fill up with varied shapes.
const char* const menu[] = {"Play", "Garage", "Settings", "Not enough coins", "Level 3 · دبي",
                            "أبوظبي", "الشارقة", "المستوى 12", "(0123456789)"};

// Every glyph of the menu, regular and bold, asked for twice.
void fill(GlyphAtlas& atlas) {
    for (const Weight weight : {Weight::regular, Weight::bold}) {
        // The second round asks only for glyphs the atlas already holds, so it must find them
        // again rather than take new room.
        for (int round = 0; round < 2; ++round) {
            for (const std::string_view text : menu) {
                // The size matters to shaping alone: the atlas is asked by face and glyph id, so
                // one field serves text of every size.
                for (const Glyph& g : shape(noto_fonts(), text, 24.0F, weight).glyphs) {
                    atlas.glyph(g.face, g.id);
                }
            }
        }
    }
}

// True when the two rectangles come closer than the padding on both axes at once. With a at x 0,
// 10 wide, and a padding of 1, b at x 11 is clear of it (11 < 11 is false), while b at x 10 is too
// close if their rows also meet.
bool overlap(const PixelRect& a, const PixelRect& b, int padding) {
    return a.x < b.x + b.width + padding && b.x < a.x + a.width + padding && a.y < b.y + b.height + padding &&
           b.y < a.y + a.height + padding;
}

}  // namespace

TEST(GlyphAtlas, RectanglesStayApartAndInsideTheirPagesAsPagesGrowAndMultiply) {
    // Pages this small make the menu pass through both steps: a page growing from 64 towards 256
    // rows, then a further page once the first is full.
    AtlasOptions small;
    small.page_width = 256;
    small.first_height = 64;
    small.largest_height = 256;
    GlyphAtlas atlas(noto_fonts(), small);
    fill(atlas);
    ASSERT_GE(atlas.pages().size(), 2U) << "the menu's glyphs fill more than one small page";

    // Sized after the fill, so the lookups below must find every glyph already placed; a page
    // added later would make at() throw.
    std::vector<std::vector<PixelRect>> by_page(atlas.pages().size());
    std::size_t distinct = 0;
    for (const Weight weight : {Weight::regular, Weight::bold}) {
        for (const std::string_view text : menu) {
            for (const Glyph& g : shape(noto_fonts(), text, 24.0F, weight).glyphs) {
                const AtlasGlyph& placed = atlas.glyph(g.face, g.id);
                // A glyph without ink has an empty rectangle and belongs to no page, so its page
                // number must not be used as an index.
                if (placed.rect.width == 0) {
                    continue;
                }
                auto& rects = by_page.at(static_cast<std::size_t>(placed.page));
                // Letters recur across the menu, and a repeated glyph comes back with the same
                // corner. It is kept once, or the pairwise check below would report it as
                // overlapping itself.
                const bool known = std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) {
                    return r.x == placed.rect.x && r.y == placed.rect.y;
                });
                if (!known) {
                    rects.push_back(placed.rect);
                    ++distinct;
                }
            }
        }
    }
    EXPECT_LE(distinct, atlas.glyph_count()) << "asking again rendered again";
    for (std::size_t p = 0; p < by_page.size(); ++p) {
        const AtlasPage& page = atlas.pages()[p];
        // One value per pixel, with no gap between rows; the ink test below relies on this when it
        // computes an index from row and column.
        EXPECT_EQ(page.pixels.size(), static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
        EXPECT_LE(page.height, small.largest_height);
        // The last page is exempt, as it may still have room to grow.
        if (p + 1 < by_page.size()) {
            EXPECT_EQ(page.height, small.largest_height) << "a page grows to its largest before the next starts";
        }
        const auto& rects = by_page[p];
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const PixelRect& r = rects[i];
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= page.width && r.y + r.height <= page.height)
                << "page " << p << " rect at " << r.x << "," << r.y;
            // Starting after i is enough, because overlap() gives the same answer with its
            // rectangles exchanged.
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                EXPECT_FALSE(overlap(r, rects[j], small.padding)) << "page " << p << ": rects " << i << " and " << j;
            }
        }
    }
}

TEST(GlyphAtlas, AGlyphAskedForAgainIsNotRenderedAgainAndAPageVersionMovesWithItsPixels) {
    GlyphAtlas atlas(noto_fonts());
    const Glyph a = shape(noto_fonts(), "a", 24.0F).glyphs.at(0);
    // Held as a copy, as is the second answer, so the comparison below is between two results and
    // not one object with itself.
    const AtlasGlyph first = atlas.glyph(a.face, a.id);
    ASSERT_EQ(atlas.pages().size(), 1U);
    const std::uint64_t version = atlas.pages()[0].version;
    const AtlasGlyph again = atlas.glyph(a.face, a.id);
    EXPECT_EQ(atlas.glyph_count(), 1U);
    EXPECT_EQ(atlas.pages()[0].version, version);
    EXPECT_EQ(again.rect.x, first.rect.x);
    EXPECT_EQ(again.rect.y, first.rect.y);
    const Glyph b = shape(noto_fonts(), "b", 24.0F).glyphs.at(0);
    atlas.glyph(b.face, b.id);
    // A new glyph on the same page must raise the version, while the repeated request above left
    // it as it was. Whoever holds a copy of the pixels can tell from the number alone whether it
    // is stale.
    EXPECT_GT(atlas.pages()[0].version, version);
}

TEST(GlyphAtlas, ASpaceHasNoRectangleAndTakesNoPage) {
    GlyphAtlas atlas(noto_fonts());
    const Glyph space = shape(noto_fonts(), " ", 24.0F).glyphs.at(0);
    const AtlasGlyph& placed = atlas.glyph(space.face, space.id);
    EXPECT_EQ(placed.rect.width, 0);
    EXPECT_EQ(placed.rect.height, 0);
    // The request itself succeeds without creating a page, so a text of blanks alone leaves the
    // list of pages empty.
    EXPECT_TRUE(atlas.pages().empty());
}

TEST(GlyphAtlas, OptionsThatCannotMakeAPageAreRefused) {
    // Each case starts from the default options and changes one field, so a refusal can be put
    // down to that field.
    const auto with = [](auto change) {
        AtlasOptions o;
        change(o);
        return o;
    };
    const AtlasOptions bad[] = {
        with([](AtlasOptions& o) { o.base_size = 0; }),       with([](AtlasOptions& o) { o.spread = 1; }),
        with([](AtlasOptions& o) { o.spread = 33; }),         with([](AtlasOptions& o) { o.page_width = 0; }),
        with([](AtlasOptions& o) { o.largest_height = 128; }), with([](AtlasOptions& o) { o.padding = -1; }),
    };
    for (const AtlasOptions& options : bad) {
        EXPECT_THROW(GlyphAtlas(noto_fonts(), options), std::invalid_argument);
    }
}

// Drawn from the atlas, each glyph's ink (the field past its middle value) lies where HarfBuzz says
// its outline is, to a pixel: the bearing accounts for the spread around the outline.
class GlyphAtlasInk : public ::testing::TestWithParam<bool> {};

TEST_P(GlyphAtlasInk, EachFieldsInkLiesWhereTheGlyphsOutlineIs) {
    AtlasOptions options;
    options.from_bitmap = GetParam();
    GlyphAtlas atlas(noto_fonts(), options);
    // Shaping and measuring at the atlas's own base size makes one field pixel equal one unit of
    // the outline, so the boxes compare without scaling.
    const float base = static_cast<float>(atlas.options().base_size);
    const std::string_view text = "Hi دبي (7)";
    const ShapedLine line = shape(noto_fonts(), text, base);
    std::size_t inked = 0;
    for (const Glyph& g : line.glyphs) {
        const AtlasGlyph& placed = atlas.glyph(g.face, g.id);
        if (placed.rect.width == 0) {
            continue;
        }
        // Looked up after glyph(), since placing a glyph can grow a page or start a new one.
        const AtlasPage& page = atlas.pages()[static_cast<std::size_t>(placed.page)];
        // The ink's box in the field, as pixel edges from the glyph's origin (right and up).
        float left = 1e9F;
        // The limits start inside out, so the first ink pixel replaces all four. If none is found,
        // left stays greater than right and the assertion after the loops stops the test.
        float right = -1e9F;
        float top = -1e9F;
        float bottom = 1e9F;
        for (int y = 0; y < placed.rect.height; ++y) {
            for (int x = 0; x < placed.rect.width; ++x) {
                // The field's own row and column are offset by its rectangle's corner, then turned
                // into an index by the width of the page, not of the rectangle.
                const auto value = page.pixels[static_cast<std::size_t>(placed.rect.y + y) * static_cast<std::size_t>(page.width) +
                                               static_cast<std::size_t>(placed.rect.x + x)];
                if (value > 128) {
                    // A pixel covers the span from x to x + 1, hence the added one for the right
                    // edge. Rows count downwards while the origin's axis points up: with
                    // placed.top at 20, row 0 reaches from 20 down to 19.
                    left = std::min(left, placed.left + static_cast<float>(x));
                    right = std::max(right, placed.left + static_cast<float>(x + 1));
                    top = std::max(top, placed.top - static_cast<float>(y));
                    bottom = std::min(bottom, placed.top - static_cast<float>(y + 1));
                }
            }
        }
        ASSERT_LT(left, right) << "no ink for glyph " << g.id << " of \"" << text.substr(g.begin, g.end - g.begin) << "\"";
        const InkBox outline = noto_fonts().ink_box(g.face, g.id, base);
        const std::string_view piece = text.substr(g.begin, g.end - g.begin);
        // The tolerance leaves room for outline edges that fall between pixels, yet a bearing that
        // forgot a spread of two pixels or more would miss it.
        EXPECT_NEAR(left, outline.left, 1.5F) << piece;
        EXPECT_NEAR(right, outline.right, 1.5F) << piece;
        EXPECT_NEAR(top, outline.top, 1.5F) << piece;
        EXPECT_NEAR(bottom, outline.bottom, 1.5F) << piece;
        ++inked;
    }
    // The 2 stands for the spaces in the text above and must change with it. The count also shows
    // that no inked glyph was passed over by the empty-rectangle check.
    EXPECT_EQ(inked, line.glyphs.size() - 2) << "every glyph but the two spaces has ink";
}

// Bool() runs the test with from_bitmap false and then true, holding both ways of making a field
// to the same placement.
INSTANTIATE_TEST_SUITE_P(FromTheOutlineAndFromTheBitmap, GlyphAtlasInk, ::testing::Bool());

}  // namespace engine::text::glyph_atlas_test
