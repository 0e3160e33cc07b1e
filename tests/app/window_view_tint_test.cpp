// The weather's tints are folded into the colours drawn: what a primitive shows under a tint must
// be what a see-through rectangle of that colour laid over it would have shown.

#include <gtest/gtest.h>

#include <cmath>

#include "app/window/view/view_tint.h"

namespace window_view_tint_test {
namespace {

// One channel of `top` at alpha `a` (0..255) blended over `under`, as a renderer blends.
int tint_blend_channel(int under, int top, int a) {
    return static_cast<int>(std::lround(under * (1.0 - a / 255.0) + top * (a / 255.0)));
}

int tint_channel(ImU32 c, unsigned int shift) { return static_cast<int>((c >> shift) & 0xFFU); }

TEST(WindowViewTint, ColoursUnderATintAreTheRectangleLaidOverThemAndKeepTheirAlpha) {
    struct Case {
        ImU32 tint;
        ImU32 under;
    };
    const Case cases[] = {
        {IM_COL32(70, 80, 95, 60), IM_COL32(222, 204, 160, 255)},    // rain over the sand
        {IM_COL32(255, 255, 255, 150), IM_COL32(88, 88, 92, 255)},   // a flash over the road
        {IM_COL32(10, 20, 60, 0), IM_COL32(1, 2, 3, 200)},           // no tint at all
        {IM_COL32(0, 0, 0, 255), IM_COL32(240, 240, 240, 200)},      // a tint that covers all
        {IM_COL32(115, 128, 140, 119), IM_COL32(255, 153, 0, 60)},   // night over a see-through fill
    };
    for (const Case& c : cases) {
        const ImU32 shown = app::window::ViewTint(c.tint).over(c.under);
        const int a = tint_channel(c.tint, IM_COL32_A_SHIFT);
        for (const unsigned int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT}) {
            // A renderer's own rounding may be a step off.
            EXPECT_NEAR(tint_channel(shown, shift),
                        tint_blend_channel(tint_channel(c.under, shift), tint_channel(c.tint, shift), a), 1)
                << std::hex << c.tint << " over " << c.under;
        }
        EXPECT_EQ(tint_channel(shown, IM_COL32_A_SHIFT), tint_channel(c.under, IM_COL32_A_SHIFT));
    }
}

TEST(WindowViewTint, OnlyTheVerticesFromTheFirstOneGiven) {
    ImDrawList draw(nullptr);
    draw.AddDrawCmd();
    draw.PrimReserve(6, 4);
    for (int i = 0; i < 4; ++i) {
        draw.PrimWriteVtx({0.0F, 0.0F}, {0.0F, 0.0F}, IM_COL32(200, 100, 50, 255));
    }
    app::window::ViewTint(IM_COL32(0, 0, 0, 255)).over_vertices(draw, 2);
    EXPECT_EQ(draw.VtxBuffer[0].col, IM_COL32(200, 100, 50, 255));
    EXPECT_EQ(draw.VtxBuffer[1].col, IM_COL32(200, 100, 50, 255));
    EXPECT_EQ(draw.VtxBuffer[2].col, IM_COL32(0, 0, 0, 255));
    EXPECT_EQ(draw.VtxBuffer[3].col, IM_COL32(0, 0, 0, 255));
}

}  // namespace
}  // namespace window_view_tint_test
