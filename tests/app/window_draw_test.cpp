// The UI's draw list as the window's renderer will send it, read on the CPU: every icon has a
// shape that reads as what it names, pictures are made from their names, and the batches keep the
// draw list's order, its clips and its kinds apart while sharing draws where they can.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/window/draw/icon_atlas.h"
#include "app/window/draw/icon_shapes.h"
#include "app/window/draw/picture_atlas.h"
#include "app/window/draw/text_placer.h"
#include "app/window/draw/ui_batch.h"
#include "app/window/view/window_size.h"
#include "engine/ui/icons.h"

namespace window_draw_test {
namespace {

using engine::render::UiQuad;
using engine::render::UiRect;
using engine::render::UiTextRun;

// Feeds hand-built quads, text runs and names to the window's atlases, batcher, text placer and
// size parser, and compares what comes back with numbers worked out beforehand. The batching tests
// make both atlases first, hand them to a UiBatcher, push items into a RenderFrame in drawing
// order, and let build fill a UiBatch whose vertices and indices are then read by position. Each
// test makes its own objects, so none depends on another having run.
UiQuad draw_quad(UiRect rect, std::string icon = {}) {
    UiQuad q;
    q.rect = rect;
    q.color = {0.2F, 0.6F, 0.9F, 1.0F};
    q.icon = std::move(icon);
    return q;
}

// The share of an icon's square (-1..1) its fill covers, sampled on a grid.
double draw_icon_cover(app::window::IconShape shape) {
    int inside = 0;
    constexpr int n = 64;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The half puts each sample at the middle of its cell: x = 0 gives -0.984 and x = 63
            // gives 0.984, so the square's border itself is not sampled.
            const glm::vec2 p{(x + 0.5F) / n * 2.0F - 1.0F, (y + 0.5F) / n * 2.0F - 1.0F};
            inside += shape(p).fill < 0.0F ? 1 : 0;
        }
    }
    // The cast comes before the division, since whole numbers would give 0 for a partly filled
    // icon. Of 4096 samples, the limits of 0.08 and 0.9 below ask for 328 to 3686 inside.
    return static_cast<double>(inside) / (n * n);
}

}  // namespace
}  // namespace window_draw_test

using namespace window_draw_test;

TEST(WindowDraw, EveryIconHasItsOwnShapeInsideItsSquare) {
    const app::window::IconAtlas atlas;
    // The pixels of the icons seen so far; insert reports false for a raster already there, which
    // is how two identical icons are caught.
    std::set<std::vector<std::uint8_t>> rasters;
    for (const std::string_view name : engine::ui::icon_names) {
        SCOPED_TRACE(std::string(name));
        const auto shape = app::window::icon_shape(name);
        ASSERT_TRUE(shape.has_value());
        const double cover = draw_icon_cover(*shape);
        EXPECT_GT(cover, 0.08) << "too little to see at 48 pixels";
        EXPECT_LT(cover, 0.9) << "a filled square";
        // Nothing reaches past the square, where the next icon's cell begins.
        for (const float edge : {-1.15F, 1.15F}) {
            for (float t = -1.15F; t <= 1.15F; t += 0.05F) {
                // Swapping edge and t walks the four sides of a ring at 1.15, a little outside the
                // square's border at 1; a fill above 0 means the shape has ended.
                EXPECT_GT((*shape)({edge, t}).fill, 0.0F);
                EXPECT_GT((*shape)({t, edge}).fill, 0.0F);
            }
        }
        const auto uv = atlas.uv(name);
        ASSERT_TRUE(uv.has_value());
        const auto& image = atlas.image();
        std::vector<std::uint8_t> raster;
        for (int y = static_cast<int>(uv->v0 * image.height); y < static_cast<int>(uv->v1 * image.height); ++y) {
            for (int x = static_cast<int>(uv->u0 * image.width); x < static_cast<int>(uv->u1 * image.width); ++x) {
                // Two bytes a pixel, rows one after another: in an atlas 100 wide, pixel (3, 2)
                // starts at (2 * 100 + 3) * 2 = 406.
                const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 2U;
                raster.push_back(image.pixels[at]);
                raster.push_back(image.pixels[at + 1]);
            }
        }
        // Its fill and its darker parts together: a clock and a globe are both discs.
        EXPECT_TRUE(rasters.insert(raster).second) << "drawn the same as another icon";
    }
    EXPECT_FALSE(app::window::icon_shape("no_such_icon").has_value());
    EXPECT_FALSE(atlas.uv("no_such_icon").has_value());
}

TEST(WindowDraw, IconsShowTheirTellingParts) {
    // One point of an icon and what is expected there. Coordinates run from -1 to 1 with y down,
    // so the arrow's point is at y = -0.7.
    struct Probe {
        const char* icon;
        glm::vec2 at;
        bool fill;
        // Compared just where fill is true; in a row for a gap it has no effect.
        bool shade;
        const char* what;
    };
    const Probe probes[] = {
        {"coin", {0.0F, 0.0F}, true, true, "the coin's stamp"},
        {"coin", {0.45F, 0.45F}, true, false, "the coin's face"},
        {"coin", {0.0F, -0.74F}, true, true, "the coin's rim"},
        {"lock", {0.0F, -0.68F}, true, false, "the shackle's top"},
        {"lock", {0.0F, -0.3F}, false, false, "the gap under the shackle"},
        {"lock", {0.4F, 0.5F}, true, false, "the body"},
        {"lock", {0.0F, 0.18F}, true, true, "the keyhole"},
        {"pause", {-0.32F, 0.0F}, true, false, "the left bar"},
        {"pause", {0.0F, 0.0F}, false, false, "between the bars"},
        {"play", {-0.3F, 0.0F}, true, false, "the triangle"},
        {"play", {0.5F, -0.6F}, false, false, "beside its point"},
        {"gear", {0.0F, 0.0F}, false, false, "the hole in the middle"},
        {"gear", {0.0F, -0.8F}, true, false, "a tooth"},
        {"gear", {0.3F, -0.78F}, false, false, "between teeth"},
        {"arrow", {0.0F, -0.7F}, true, false, "its point, up"},
        {"arrow", {0.0F, 0.9F}, false, false, "below its shaft"},
    };
    for (const Probe& p : probes) {
        const auto shape = app::window::icon_shape(p.icon);
        ASSERT_TRUE(shape.has_value()) << p.icon;
        const app::window::IconDistance d = (*shape)(p.at);
        EXPECT_EQ(d.fill < 0.0F, p.fill) << p.what;
        if (p.fill) {
            EXPECT_EQ(d.shade < 0.0F, p.shade) << p.what << " (its shade)";
        }
    }
}

TEST(WindowDraw, PicturesAreMadeFromTheirNamesOnceEach) {
    const std::pair<const char*, const char*> icons[] = {
        {"control_steering_wheel", "steering_wheel"}, {"bus_body", "bus"}, {"avatar_2", "profile"},
        {"control_buttons", "buttons"}, {"loading", "restart"}, {"road_stripes", ""}, {"badge", ""},
    };
    for (const auto& [name, icon] : icons) {
        EXPECT_EQ(app::window::picture_icon(name), icon) << name;
    }
    app::window::PictureAtlas atlas;
    // Only the change counts: two new names raise the version by 2, and a name asked for again
    // leaves it alone.
    const auto version = atlas.image().version;
    const app::window::UvRect a = atlas.picture("avatar_1");
    const app::window::UvRect b = atlas.picture("avatar_2");
    EXPECT_EQ(atlas.image().version, version + 2);
    const app::window::UvRect again = atlas.picture("avatar_1");
    EXPECT_EQ(atlas.image().version, version + 2) << "made again";
    EXPECT_EQ(again.u0, a.u0);
    EXPECT_EQ(again.v0, a.v0);
    EXPECT_NE(a.u0, b.u0);
    // Two avatars differ (their backdrops), and neither is one flat colour.
    const auto& image = atlas.image();
    // Reads the first of a pixel's four bytes, with x and y counted from the cell's top left
    // corner. Offsets past the cell would read a neighbouring picture.
    const auto pixel = [&](const app::window::UvRect& r, int x, int y) {
        const auto px = static_cast<std::size_t>(r.u0 * image.width) + x;
        const auto py = static_cast<std::size_t>(r.v0 * image.height) + y;
        return image.pixels[(py * image.width + px) * 4U];
    };
    EXPECT_NE(pixel(a, 2, 2), pixel(b, 2, 2));
    EXPECT_NE(pixel(a, 2, 2), pixel(a, 32, 20)) << "no figure on the avatar";
}

TEST(WindowDraw, QuadsOfOneKindInARowShareADrawAndKeepTheListsOrder) {
    const app::window::IconAtlas icons;
    app::window::PictureAtlas pictures;
    app::window::UiBatcher batcher(icons, pictures, nullptr);
    engine::render::RenderFrame frame;
    // Its edges fall between pixels: left 10.5 goes down to 10 and right 110.5 up to 111, a width
    // of 101; top 20.25 goes to 20 and bottom 70.25 to 71, a height of 51.
    const UiRect clip{10.5F, 20.25F, 100.0F, 50.0F};
    frame.ui.emplace_back(draw_quad({0, 0, 100, 40}));
    frame.ui.emplace_back(draw_quad({0, 50, 100, 40}));
    frame.ui.emplace_back(draw_quad({0, 100, 80, 40}, "coin"));  // an icon: a draw of its own
    frame.ui.emplace_back(draw_quad({0, 150, 80, 40}, "lock"));  // shares the icon draw
    UiQuad clipped = draw_quad({0, 200, 100, 40});
    clipped.clip = clip;
    frame.ui.emplace_back(clipped);  // a clip: a draw of its own
    UiQuad gone = draw_quad({0, 250, 100, 40});
    gone.clip = UiRect{0, 0, 0, 10};
    frame.ui.emplace_back(gone);  // clipped away whole: nothing
    UiQuad picture = draw_quad({0, 300, 64, 64});
    picture.material = engine::render::MaterialLook{"avatar_1", {}, "avatar_1", {}};
    frame.ui.emplace_back(picture);
    UiTextRun text;
    text.text = "Play";
    frame.ui.emplace_back(text);  // no fonts given: nothing
    frame.ui.emplace_back(engine::render::UiClipRect{"/Canvas/List", clip});  // draws nothing itself
    frame.ui.emplace_back(draw_quad({0, 400, 100, 40}, "no_such_icon"));  // a plain face instead

    app::window::UiBatch batch;
    batcher.build(frame, batch);
    using app::window::QuadKind;
    ASSERT_EQ(batch.draws.size(), 5U);
    const QuadKind kinds[] = {QuadKind::rect, QuadKind::icon, QuadKind::rect, QuadKind::picture, QuadKind::rect};
    // Running sum of the index counts. At six indices a quad the draws start at 0, 12, 24, 30 and
    // 36 and the sum ends at 42, so no index is skipped or left over.
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < batch.draws.size(); ++i) {
        EXPECT_EQ(batch.draws[i].kind, kinds[i]) << i;
        EXPECT_EQ(batch.draws[i].first_index, next) << "out of the list's order at " << i;
        next += batch.draws[i].index_count;
    }
    EXPECT_EQ(next, batch.indices.size());
    // Two plain, two icons, one clipped, one picture and the unknown icon's face; the clipped-away
    // quad, the text and the clip item add none.
    EXPECT_EQ(batch.quad_count(), 7U);
    EXPECT_EQ(batch.draws[0].index_count, 12U);
    EXPECT_EQ(batch.draws[1].index_count, 12U);
    EXPECT_FALSE(batch.draws[0].scissor.has_value());
    // The clip rounded outward to whole pixels.
    EXPECT_EQ(batch.draws[2].scissor, (app::window::ScissorBox{10, 20, 101, 51}));
    // An icon in a wide rectangle keeps its shape: a square about its centre.
    const auto& v = batch.vertices;
    // Four vertices a quad put the coin, third in the list, at 8 to 11, going top left, top right,
    // bottom right. Its rectangle is 80 by 40, so the square takes the shorter side, 40, and
    // starts at 40 - 20 = 20.
    EXPECT_FLOAT_EQ(v[8].x, 20.0F);
    EXPECT_FLOAT_EQ(v[9].x - v[8].x, 40.0F);
    EXPECT_FLOAT_EQ(v[10].y - v[9].y, 40.0F);
}

TEST(WindowDraw, ATurnedQuadTurnsClockwiseAboutItsCentreAndASliderShowsItsValue) {
    const app::window::IconAtlas icons;
    app::window::PictureAtlas pictures;
    app::window::UiBatcher batcher(icons, pictures, nullptr);
    engine::render::RenderFrame frame;
    UiQuad arrow = draw_quad({100, 100, 40, 40}, "arrow");
    // In degrees about the centre (120, 120): the corner (100, 100) is 20 left and 20 above it and
    // ends 20 right and 20 above, at (140, 100).
    arrow.rotation = 90.0F;
    frame.ui.emplace_back(arrow);
    UiQuad slider = draw_quad({0, 0, 200, 20});
    slider.widget = "Slider";
    // A share of the track's length: 0.25 of 200 puts both the end of the filled part and the
    // middle of the knob at x = 50.
    slider.fill = 0.25F;
    frame.ui.emplace_back(slider);
    app::window::UiBatch batch;
    batcher.build(frame, batch);
    ASSERT_EQ(batch.quad_count(), 4U);
    // The icon's top left corner turned a quarter clockwise (y down) is at the top right.
    EXPECT_NEAR(batch.vertices[0].x, 140.0F, 1e-3);
    EXPECT_NEAR(batch.vertices[0].y, 100.0F, 1e-3);
    // The track, the part up to the value, and the knob there.
    EXPECT_FLOAT_EQ(batch.vertices[4].x, 0.0F);
    EXPECT_FLOAT_EQ(batch.vertices[5].x, 200.0F);
    // The arrow has vertices 0 to 3 and the track 4 to 7, so 9 is the filled part's top right
    // corner. The knob starts at 12, and the mean of its two top corners is its middle.
    EXPECT_FLOAT_EQ(batch.vertices[9].x, 50.0F);
    EXPECT_FLOAT_EQ((batch.vertices[12].x + batch.vertices[13].x) * 0.5F, 50.0F);
}

TEST(WindowDraw, TextRunsAreGlyphsInTheirBoxInTheirReadingOrder) {
    app::window::TextPlacer placer;
    UiTextRun run;
    run.rect = {100, 50, 400, 80};
    run.size = 32.0F;
    run.alignment = 0;
    // Returns left, right, top, bottom and glyph count, in that order. It changes the shared run,
    // so each call sets the three fields that vary while the box and size stay.
    const auto extent = [&](const std::string& text, bool right_to_left, int alignment) {
        run.text = text;
        run.right_to_left = right_to_left;
        run.alignment = alignment;
        std::vector<app::window::PlacedGlyph> glyphs;
        placer.place(run, glyphs);
        // These start far outside the box so the first glyph replaces them. With no glyphs they
        // stay, so for an empty text just the count, element 4, has a meaning.
        float left = 1e9F;
        float right = -1e9F;
        float top = 1e9F;
        float bottom = -1e9F;
        for (const auto& g : glyphs) {
            left = std::min(left, g.rect.x);
            right = std::max(right, g.rect.x + g.rect.width);
            top = std::min(top, g.rect.y);
            bottom = std::max(bottom, g.rect.y + g.rect.height);
        }
        return std::array<float, 5>{left, right, top, bottom, static_cast<float>(glyphs.size())};
    };
    const auto centred = extent("Play", false, 0);
    EXPECT_EQ(centred[4], 4.0F);
    EXPECT_NEAR((centred[0] + centred[1]) * 0.5F, 300.0F, 8.0F) << "not centred across";
    EXPECT_NEAR((centred[2] + centred[3]) * 0.5F, 90.0F, 12.0F) << "not centred down";
    // Aligned to the reading direction's start: the left edge, or the right one on a mirrored screen.
    const auto start = extent("Play", false, -1);
    // Within 10 pixels of the box's left edge at 100; the 490 below is as far from its right edge,
    // 100 + 400 = 500.
    EXPECT_LT(start[0], 110.0F);
    const auto mirrored = extent("دبي", true, -1);
    EXPECT_GT(mirrored[1], 490.0F);
    EXPECT_GT(mirrored[4], 0.0F);
    EXPECT_EQ(extent("", false, 0)[4], 0.0F);
}

TEST(WindowDraw, AWindowSizeIsWidthByHeightInPixelsWithinRange) {
    struct Case {
        const char* text;
        int width;  // 0: refused
        int height;
    };
    // Both limits belong to the range: 240 and 8192 pass, 239 and 8193 do not. The other refusals
    // are about form: a missing side, a capital X, a sign, a leading space, a third number.
    const Case cases[] = {
        {"2400x1080", 2400, 1080}, {"1280x720", 1280, 720}, {"240x240", 240, 240}, {"8192x8192", 8192, 8192},
        {"239x720", 0, 0},         {"1280x8193", 0, 0},     {"1280", 0, 0},        {"1280x", 0, 0},
        {"x720", 0, 0},            {"1280X720", 0, 0},      {"+1280x720", 0, 0},   {"1280x720x2", 0, 0},
        {" 1280x720", 0, 0},       {"0x10x720", 0, 0},      {"", 0, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = app::window::parse_window_size(c.text);
        if (c.width == 0) {
            EXPECT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<app::window::WindowSize>(parsed)) << c.text;
        EXPECT_EQ(std::get<app::window::WindowSize>(parsed).width, c.width) << c.text;
        EXPECT_EQ(std::get<app::window::WindowSize>(parsed).height, c.height) << c.text;
    }
}
