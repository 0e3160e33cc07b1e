#pragma once
// A frame's UI draw list as vertices and draws, ready for the GPU and free of any graphics
// library: each item of `RenderFrame::ui` becomes quads of one kind (a rounded rectangle, a
// picture, a nine-slice, an icon, a glyph), and quads of one kind in a row, on one texture and
// under one clip, share a draw. Only the draw list is read, never the scene.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/window/draw/atlas_image.h"
#include "app/window/draw/text_placer.h"
#include "engine/render/render_frame.h"

namespace app::window {

class IconAtlas;
class PictureAtlas;

enum class QuadKind : std::uint8_t { rect, picture, nine_slice, icon, text };
inline constexpr std::size_t quad_kind_count = 5;

// What each kind's shaders read: `uv` and the two parameter sets mean, by kind,
//   rect:       uv the point from the rectangle's centre in pixels; a = half width, half height,
//               corner radius
//   picture:    uv in the picture image; b = the picture's part of it, which sampling keeps to
//   nine_slice: uv the point from the rectangle's top left in pixels; a = width, height, border in
//               pixels, border as a share of the picture; b = the picture's part of the image
//   icon:       uv in the icon image; a.x = pixels of the surface across the fields' range
//   text:       uv in the glyph page's pixels; a.x = pixels of the surface across the fields' range
struct UiVertex {
    float x = 0.0F;
    float y = 0.0F;
    float u = 0.0F;
    float v = 0.0F;
    std::array<std::uint8_t, 4> color{};
    std::array<float, 4> a{};
    std::array<float, 4> b{};
};

// A scissor rectangle, in whole pixels from the surface's top left corner.
struct ScissorBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ScissorBox&, const ScissorBox&) = default;
};

struct UiDraw {
    QuadKind kind = QuadKind::rect;
    // Every pixel it draws is opaque, so it needs no blending. Its rects are then plain: square
    // corners on whole pixels, unturned, which need no edge of their own either.
    bool opaque = false;
    int page = 0;  // the glyph page, for text
    std::optional<ScissorBox> scissor;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

struct UiBatch {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDraw> draws;

    void clear() {
        vertices.clear();
        indices.clear();
        draws.clear();
    }
    [[nodiscard]] std::size_t quad_count() const { return indices.size() / 6U; }
};

class UiBatcher {
public:
    // Without text (`text` null) text runs draw nothing.
    UiBatcher(const IconAtlas& icons, PictureAtlas& pictures, TextPlacer* text)
        : icons_(icons), pictures_(pictures), text_(text) {}

    // The frame's draw list, in its order, into `batch` (cleared first). A quad that an opaque
    // quad later in the list covers whole is left out: nothing of it would be seen.
    void build(const engine::render::RenderFrame& frame, UiBatch& batch);

    // Share of a picture's side its nine-slice borders take.
    static constexpr float nine_slice_share = 0.25F;

private:
    // One quad as its four corners will be: the rectangle, its turn, and what each corner carries.
    struct Quad {
        QuadKind kind = QuadKind::rect;
        bool opaque = false;
        int page = 0;
        std::optional<ScissorBox> scissor;
        engine::render::UiRect rect;
        float rotation = 0.0F;  // degrees clockwise about the centre
        engine::Color color;
        UvRect uv;  // at the top left and bottom right corners
        std::array<float, 4> a{};
        std::array<float, 4> b{};
        // Where every pixel it draws is opaque (clip included), when it hides what lies below.
        std::optional<engine::render::UiRect> cover;
    };
    void add(Quad quad);
    static void emit(UiBatch& batch, const Quad& quad);
    void add_quad(const engine::render::UiQuad& quad, const std::optional<ScissorBox>& scissor);
    void add_slider(const engine::render::UiQuad& quad, const std::optional<ScissorBox>& scissor);
    void add_nine_slice(const engine::render::UiNineSlice& slice, const std::optional<ScissorBox>& scissor);
    void add_text(const engine::render::UiTextRun& run, const std::optional<ScissorBox>& scissor);

    const IconAtlas& icons_;
    PictureAtlas& pictures_;
    TextPlacer* text_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<Quad> quads_;
    std::vector<engine::render::UiRect> covers_;
};

// The scissor of a clip (its pixels rounded outward); none when there is no clip. A clip of no area
// is an empty box: nothing under it is drawn.
[[nodiscard]] std::optional<ScissorBox> scissor_of(const std::optional<engine::render::UiRect>& clip);

}  // namespace app::window
