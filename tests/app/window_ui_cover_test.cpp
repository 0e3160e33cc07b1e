// What the UI's batches leave to blending and what they leave out: a quad is drawn unblended only
// when every pixel it writes is opaque, and a quad is left out only when an opaque quad drawn after
// it covers every pixel it would write, so the picture is the same either way.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/window/draw/icon_atlas.h"
#include "app/window/draw/picture_atlas.h"
#include "app/window/draw/ui_batch.h"

namespace window_ui_cover_test {
namespace {

using engine::render::UiQuad;
using engine::render::UiRect;

// Opaque and square-cornered unless told otherwise, so each case names just the property it tests.
UiQuad rect(UiRect r, float alpha = 1.0F, float radius = 0.0F) {
    UiQuad q;
    q.rect = r;
    q.color = {0.2F, 0.6F, 0.9F, alpha};
    q.corner_radius = radius;
    return q;
}

UiQuad picture(UiRect r, float alpha = 1.0F) {
    UiQuad q = rect(r, alpha);
    q.material = engine::render::MaterialLook{"loading", {}, "loading", {}};
    return q;
}

UiQuad icon(UiRect r) {
    UiQuad q = rect(r);
    q.icon = "lock";
    return q;
}

// Runs a list of items through the batcher as one frame's UI and keeps the batch, so a test can
// inspect it without rendering. Each instance has its own atlases, so no case depends on what an
// earlier one loaded.
struct Batched {
    app::window::IconAtlas icons;
    app::window::PictureAtlas pictures;
    app::window::UiBatch batch;

    explicit Batched(const std::vector<engine::render::UiItem>& items) {
        app::window::UiBatcher batcher(icons, pictures, nullptr);
        engine::render::RenderFrame frame;
        frame.ui = items;
        batcher.build(frame, batch);
    }
    // The left edge of each quad drawn, in order.
    [[nodiscard]] std::vector<float> lefts() const {
        std::vector<float> out;
        // A quad is four vertices in a row, so i steps from one quad's first vertex to the next;
        // that vertex's x is taken as the left edge.
        for (std::size_t i = 0; i < batch.vertices.size(); i += 4) {
            out.push_back(batch.vertices[i].x);
        }
        return out;
    }
};

}  // namespace
}  // namespace window_ui_cover_test

using namespace window_ui_cover_test;

TEST(WindowUiCover, OnlyQuadsOpaqueAtEveryPixelAreDrawnUnblended) {
    UiQuad turned = rect({0, 0, 100, 40});
    turned.rotation = 10.0F;
    UiQuad clipped = rect({0, 0, 100, 40});
    // The clip begins between pixels while the rectangle itself does not, which tells a fractional
    // clip from a fractional edge.
    clipped.clip = UiRect{10.5F, 0, 50, 40};
    struct Case {
        const char* what;
        UiQuad quad;
        bool opaque;
    };
    // The first picture sits at a fractional place and still counts as opaque, while a plain
    // rectangle moved by the same half pixel does not.
    const Case cases[] = {
        {"a plain rectangle on whole pixels", rect({0, 0, 100, 40}), true},
        {"one whose edges fall between pixels, faded there", rect({0.5F, 0, 100, 40}), false},
        {"a rounded one, faded at its corners", rect({0, 0, 100, 40}, 1.0F, 8.0F), false},
        {"a translucent one", rect({0, 0, 100, 40}, 0.99F), false},
        {"a turned one, faded along its slanted edges", turned, false},
        {"a plain one under a clip: the scissor cuts on whole pixels", clipped, true},
        {"an opaque picture", picture({0.5F, 0.25F, 64, 64}), true},
        {"a translucent picture", picture({0, 0, 64, 64}, 0.5F), false},
        {"an icon, whose field fades", icon({0, 0, 64, 64}), false},
    };
    for (const Case& c : cases) {
        const Batched b({c.quad});
        ASSERT_EQ(b.batch.draws.size(), 1U) << c.what;
        EXPECT_EQ(b.batch.draws[0].opaque, c.opaque) << c.what;
    }
    // Opaque and blended quads of one kind do not share a draw.
    const Batched mixed({rect({0, 0, 10, 10}), rect({0, 20, 10, 10}, 0.5F), rect({0, 40, 10, 10})});
    // The three do not overlap, so none is left out, and the two opaque ones stay apart because
    // the blended one comes between them in drawing order.
    EXPECT_EQ(mixed.batch.draws.size(), 3U);
}

TEST(WindowUiCover, AQuadIsLeftOutOnlyWhereAnOpaqueOneDrawnAfterItCoversItWhole) {
    const UiRect screen{0, 0, 1280, 720};
    const UiRect button{100, 100, 200, 80};
    struct Case {
        const char* what;
        std::vector<engine::render::UiItem> items;
        std::vector<float> drawn_lefts;
    };
    // The clip ends at x = 250: the button spans 100 to 300 and sticks out, so it stays, while the
    // small quad, 10 to 60, is hidden.
    UiQuad clipped_cover = picture(screen);
    clipped_cover.clip = UiRect{0, 0, 250, 720};
    // The icon's left edge is 280, not 0, as for a centred square: (1280 - 720) / 2. Under the
    // radius of 40, the quad at 2 lies by the rounded corner and stays; the one at 50 is past it
    // and goes.
    const Case cases[] = {
        {"a screen's backdrop under a full-screen picture", {rect(screen), icon(button), picture(screen)}, {0}},
        {"under a plain opaque rectangle", {rect(button), rect(screen)}, {0}},
        {"the cover drawn first hides nothing", {picture(screen), rect(button)}, {0, 100}},
        {"a translucent cover hides nothing", {rect(button), picture(screen, 0.5F)}, {100, 0}},
        {"an icon hides nothing", {rect(button), icon(screen)}, {100, 280}},
        {"a quad reaching out of the cover stays", {rect({1200, 0, 100, 40}), picture(screen)}, {1200, 0}},
        {"a clipped cover hides only what lies inside its clip",
         {rect(button), rect({10, 10, 50, 50}), clipped_cover},
         {100, 0}},
        {"a rounded cover hides its middle, not what its corner fades over",
         {rect({2, 2, 10, 10}), rect({50, 50, 10, 10}), rect({0, 0, 200, 200}, 1.0F, 40.0F)},
         {2, 0}},
    };
    for (const Case& c : cases) {
        const Batched b(c.items);
        EXPECT_EQ(b.lefts(), c.drawn_lefts) << c.what;
    }
}

TEST(WindowUiCover, EveryPixelOfThePicturesIsOpaque) {
    // What lets an opaque-tinted picture be drawn unblended and hide what lies below it.
    app::window::PictureAtlas pictures;
    for (const char* name : {"loading", "avatar_1", "control_steering_wheel", "bus_body", "frame"}) {
        (void)pictures.picture(name);
    }
    const auto& image = pictures.image();
    ASSERT_EQ(image.channels, 4);
    // Alpha is the fourth byte of a pixel, so the walk starts at 3 and steps by 4: byte 7 belongs
    // to pixel 1. The channel check above keeps this stride true.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        ASSERT_EQ(image.pixels[i], 0xFF) << "pixel " << i / 4;
    }
}
