/*
 * Turns a frame's UI items into vertices, indices and draws in two passes. The first makes quads
 * of each item in list order, noting for each whether it is opaque and which area it surely hides.
 * The second walks them from last to first to find those hidden by a later one, and what remains
 * is emitted in the original order, so painting order holds. Neighbouring quads with the same
 * state join one draw. The quad, glyph and cover lists are members emptied before use, which keeps
 * their memory between frames.
 */
#include "app/window/draw/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/trigonometric.hpp>

#include "app/window/draw/icon_atlas.h"
#include "app/window/draw/picture_atlas.h"

namespace app::window {

namespace {

using engine::render::UiRect;

// Rounds to the nearest byte, so an alpha of 0.999 (254.7) becomes 255 and counts as opaque in
// `add`, in step with what the vertices carry.
std::array<std::uint8_t, 4> bytes_of(const engine::Color& c) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Nothing is limited here: a light above 1 may push a channel past 1, and `bytes_of` clamps it
// later.
engine::Color scaled(engine::Color c, float light, float alpha = 1.0F) {
    return {c.r * light, c.g * light, c.b * light, c.a * alpha};
}

}  // namespace

std::optional<ScissorBox> scissor_of(const std::optional<UiRect>& clip) {
    if (!clip) {
        return std::nullopt;
    }
    // Rounded outward, so pixels the clip touches in part are kept: x 10.4 and width 5.2 run from
    // 10 to 16, a box 6 wide.
    const int x0 = static_cast<int>(std::floor(clip->x));
    const int y0 = static_cast<int>(std::floor(clip->y));
    const int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
    const int y1 = static_cast<int>(std::ceil(clip->y + clip->height));
    // Tested on the clip's own size, since rounding would give a zero-width clip at 10.5 a pixel
    // (10 to 11). The result must be an empty box and not nullopt, which would mean no clipping.
    if (clip->width <= 0.0F || clip->height <= 0.0F) {
        return ScissorBox{x0, y0, 0, 0};
    }
    return ScissorBox{x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Allows a thousandth of a pixel for float error in layout sums.
bool whole(float v) { return std::abs(v - std::round(v)) < 1e-3F; }

// The part of `r` inside the scissor, if any.
std::optional<UiRect> clipped(const UiRect& r, const std::optional<ScissorBox>& scissor) {
    if (!scissor) {
        return r;
    }
    const float x0 = std::max(r.x, static_cast<float>(scissor->x));
    const float y0 = std::max(r.y, static_cast<float>(scissor->y));
    const float x1 = std::min(r.x + r.width, static_cast<float>(scissor->x + scissor->width));
    const float y1 = std::min(r.y + r.height, static_cast<float>(scissor->y + scissor->height));
    // Rectangles that merely touch share no area, so they give nothing.
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return UiRect{x0, y0, x1 - x0, y1 - y0};
}

// Shared edges count as inside, so a quad is hidden by an opaque one of exactly its own size.
bool inside(const UiRect& inner, const UiRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

// The one way into `quads_`: it drops what could not show, then settles `opaque` (may the draw
// skip blending) and `cover` (what the quad hides). The two differ: a rounded panel is not opaque
// as a whole, yet its middle still covers.
void UiBatcher::add(Quad q) {
    if (q.rect.width <= 0.0F || q.rect.height <= 0.0F || q.color.a <= 0.0F ||
        (q.scissor && (q.scissor->width <= 0 || q.scissor->height <= 0))) {
        return;
    }
    // What its shader makes of a colour that rounds to a byte of 255 is opaque wherever the shape
    // is whole; the pictures' image is opaque throughout.
    const bool solid_colour = bytes_of(q.color)[3] == 255U;
    const bool unturned = q.rotation == 0.0F;
    std::optional<UiRect> opaque_part;
    switch (q.kind) {
        case QuadKind::rect: {
            // The rounded rectangle's shader fades its last pixel, and its corners; inside this
            // inset its alpha is whole. Plain ones, on whole pixels, have no faded pixel at all.
            const float radius = q.a[2];
            // At 45 degrees a corner's arc lies radius * (1 - sqrt(2)/2) in from both sides, so a
            // rectangle inset that far fits within the rounding; the extra pixel clears the faded
            // edge. A radius of 8 gives 2.34 + 1 = 3.34.
            const float inset = radius * (1.0F - std::numbers::sqrt2_v<float> * 0.5F) + 1.0F;
            q.opaque = solid_colour && unturned && radius == 0.0F && whole(q.rect.x) && whole(q.rect.y) &&
                       whole(q.rect.x + q.rect.width) && whole(q.rect.y + q.rect.height);
            if (q.opaque) {
                // Below twice the inset nothing would be left in the middle, and the cover would
                // have a negative size.
                opaque_part = q.rect;
            } else if (solid_colour && unturned && q.rect.width > 2.0F * inset && q.rect.height > 2.0F * inset) {
                opaque_part = UiRect{q.rect.x + inset, q.rect.y + inset, q.rect.width - 2.0F * inset,
                                     q.rect.height - 2.0F * inset};
            }
            break;
        }
        case QuadKind::picture:
        case QuadKind::nine_slice:
            q.opaque = solid_colour;
            // A turned picture still draws without blending, but its rectangle is no longer the
            // area it fills, so it may not hide anything.
            if (q.opaque && unturned) {
                opaque_part = q.rect;
            }
            break;
        case QuadKind::icon:
        // Shapes drawn from distance fields leave pixels of their rectangle clear or faded, so
        // they stay blended and cover nothing.
        case QuadKind::text: break;
    }
    // Outside its scissor the quad draws nothing, so it must not hide anything there.
    if (opaque_part) {
        q.cover = clipped(*opaque_part, q.scissor);
    }
    quads_.push_back(q);
}

// Appends four vertices and six indices, then either lengthens the last draw or starts a new one.
void UiBatcher::emit(UiBatch& batch, const Quad& q) {
    const auto first = static_cast<std::uint32_t>(batch.vertices.size());
    const float cx = q.rect.x + q.rect.width * 0.5F;
    const float cy = q.rect.y + q.rect.height * 0.5F;
    const float turn = glm::radians(q.rotation);
    const float cos_t = std::cos(turn);
    const float sin_t = std::sin(turn);
    const auto colour = bytes_of(q.color);
    // Clockwise from the top left. The triangles 0-1-2 and 0-2-3 below share the diagonal from top
    // left to bottom right.
    const std::array<std::array<float, 2>, 4> corners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (const auto& [fx, fy] : corners) {
        // The turn is about the centre, so corners are taken as offsets from it. At 90 degrees the
        // top left offset (-w/2, -h/2) becomes (h/2, -w/2), the top right.
        const float dx = (fx - 0.5F) * q.rect.width;
        const float dy = (fy - 0.5F) * q.rect.height;
        UiVertex v;
        // Clockwise on a surface whose y runs down.
        v.x = cx + dx * cos_t - dy * sin_t;
        v.y = cy + dx * sin_t + dy * cos_t;
        v.u = q.uv.u0 + (q.uv.u1 - q.uv.u0) * fx;
        v.v = q.uv.v0 + (q.uv.v1 - q.uv.v0) * fy;
        v.color = colour;
        v.a = q.a;
        v.b = q.b;
        batch.vertices.push_back(v);
    }
    const auto first_index = static_cast<std::uint32_t>(batch.indices.size());
    for (const std::uint32_t i : {0U, 1U, 2U, 0U, 2U, 3U}) {
        batch.indices.push_back(first + i);
    }
    if (!batch.draws.empty()) {
        UiDraw& last = batch.draws.back();
        // Compared with the last draw alone: joining an earlier one would paint this quad beneath
        // those in between. Indices are appended in draw order, so a longer count is enough to
        // take in the new six.
        if (last.kind == q.kind && last.opaque == q.opaque && last.page == q.page && last.scissor == q.scissor) {
            last.index_count += 6;
            return;
        }
    }
    batch.draws.push_back(UiDraw{q.kind, q.opaque, q.page, q.scissor, first_index, 6});
}

// The quads are gathered before any is emitted, because whether one is hidden depends on those
// that come after it.
void UiBatcher::build(const engine::render::RenderFrame& frame, UiBatch& batch) {
    batch.clear();
    quads_.clear();
    for (const engine::render::UiItem& item : frame.ui) {
        if (const auto* quad = std::get_if<engine::render::UiQuad>(&item)) {
            add_quad(*quad, scissor_of(quad->clip));
        } else if (const auto* slice = std::get_if<engine::render::UiNineSlice>(&item)) {
            add_nine_slice(*slice, scissor_of(slice->clip));
        } else if (const auto* run = std::get_if<engine::render::UiTextRun>(&item)) {
            add_text(*run, scissor_of(run->clip));
        }
        // A clip rectangle draws nothing itself: what it clips carries it.
    }
    // From the top down: a quad whose every pixel falls in the opaque part of one drawn after it
    // is never seen (a screen's backdrop under a panel that fills the screen).
    covers_.clear();
    std::vector<bool> hidden(quads_.size(), false);
    for (std::size_t i = quads_.size(); i-- > 0;) {
        const Quad& q = quads_[i];
        const float half_w = q.rect.width * 0.5F;
        const float half_h = q.rect.height * 0.5F;
        const float turn = glm::radians(q.rotation);
        // Half the size of the upright box around the turned quad. For 100 by 20 turned 90 degrees
        // the reach is 10 across and 50 down; unturned it is just the half sizes.
        const float reach_x = std::abs(half_w * std::cos(turn)) + std::abs(half_h * std::sin(turn));
        const float reach_y = std::abs(half_w * std::sin(turn)) + std::abs(half_h * std::cos(turn));
        const UiRect bounds{q.rect.x + half_w - reach_x, q.rect.y + half_h - reach_y, 2.0F * reach_x, 2.0F * reach_y};
        const std::optional<UiRect> drawn = clipped(bounds, q.scissor);
        // One cover has to hold the whole drawn part: a quad hidden only by two covers side by
        // side is still drawn. A quad wholly outside its scissor has no drawn part and is not
        // marked.
        hidden[i] = drawn && std::any_of(covers_.begin(), covers_.end(),
                                          [&](const UiRect& cover) { return inside(*drawn, cover); });
        // A hidden quad's own cover lies within the one that hides it, so adding it would only
        // lengthen the search.
        if (!hidden[i] && q.cover) {
            covers_.push_back(*q.cover);
        }
    }
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        if (!hidden[i]) {
            emit(batch, quads_[i]);
        }
    }
}

// The order of the tests decides what a quad becomes: a fill makes it a slider whatever else it
// has, then an icon, then a material, then a plain rectangle. An icon name the atlas does not know
// falls through to the material or rectangle.
void UiBatcher::add_quad(const engine::render::UiQuad& quad, const std::optional<ScissorBox>& scissor) {
    if (quad.fill) {
        add_slider(quad, scissor);
        return;
    }
    Quad q;
    q.scissor = scissor;
    q.rect = quad.rect;
    q.rotation = quad.rotation;
    q.color = quad.color;
    if (!quad.icon.empty()) {
        const auto uv = icons_.uv(quad.icon);
        if (uv) {
            // An icon keeps its shape: the largest square the rectangle holds, about its centre.
            const float side = std::min(quad.rect.width, quad.rect.height);
            q.rect = {quad.rect.x + (quad.rect.width - side) * 0.5F, quad.rect.y + (quad.rect.height - side) * 0.5F,
                      side, side};
            q.kind = QuadKind::icon;
            q.uv = *uv;
            // The field's range in surface pixels, scaled with the icon. With a spread of 8 and
            // icons of 64 pixels, a side of 32 gives 2 * 8 * 32 / 64 = 8.
            q.a = {2.0F * IconAtlas::spread * side / IconAtlas::icon_pixels(), 0, 0, 0};
            add(q);
            return;
        }
    }
    if (quad.material) {
        const std::string& art = quad.material->texture.empty() ? quad.material->name : quad.material->texture;
        const UvRect cell = pictures_.picture(art);
        const auto& image = pictures_.image();
        // Half a texel. Pulling the sampling bounds in by it keeps linear filtering at the
        // picture's edge from mixing in the neighbouring picture of the shared image.
        const float half_u = 0.5F / static_cast<float>(image.width);
        const float half_v = 0.5F / static_cast<float>(image.height);
        q.kind = QuadKind::picture;
        q.uv = cell;
        q.b = {cell.u0 + half_u, cell.v0 + half_v, cell.u1 - half_u, cell.v1 - half_v};
        add(q);
        return;
    }
    q.kind = QuadKind::rect;
    // At most half the shorter side, where the corners meet: a 100 by 20 quad asking for 30 gets
    // 10.
    const float radius = std::clamp(quad.corner_radius, 0.0F, std::min(quad.rect.width, quad.rect.height) * 0.5F);
    // Running from minus half to plus half the size, the interpolated value is the pixel's offset
    // from the centre, which the distance to the edge is worked out from.
    q.uv = {-quad.rect.width * 0.5F, -quad.rect.height * 0.5F, quad.rect.width * 0.5F, quad.rect.height * 0.5F};
    q.a = {quad.rect.width * 0.5F, quad.rect.height * 0.5F, radius, 0};
    add(q);
}

// A slider: its track in its colour, dimmed; the part up to its value in full colour; a knob
// at the value, a little taller than the track.
void UiBatcher::add_slider(const engine::render::UiQuad& quad, const std::optional<ScissorBox>& scissor) {
    const UiRect& r = quad.rect;
    // A slider 20 tall has a track 6 tall, starting 7 down; the floor of 2 pixels keeps a thin
    // slider visible.
    const float track_height = std::max(r.height * 0.3F, 2.0F);
    const float track_y = r.y + (r.height - track_height) * 0.5F;
    const float fill = std::clamp(*quad.fill, 0.0F, 1.0F);
    const auto bar = [&](UiRect rect, engine::Color colour) {
        Quad q;
        q.scissor = scissor;
        q.rect = rect;
        q.color = colour;
        // Half the shorter side gives the bars round ends and makes the square knob a circle.
        const float radius = std::min(rect.width, rect.height) * 0.5F;
        q.uv = {-rect.width * 0.5F, -rect.height * 0.5F, rect.width * 0.5F, rect.height * 0.5F};
        q.a = {rect.width * 0.5F, rect.height * 0.5F, radius, 0};
        add(q);
    };
    const float dim = quad.interactable ? 0.45F : 0.3F;
    bar({r.x, track_y, r.width, track_height}, scaled(quad.color, dim));
    // At a fill of 0 this bar has no width and `add` drops it.
    bar({r.x, track_y, r.width * fill, track_height}, scaled(quad.color, quad.interactable ? 1.0F : 0.6F));
    const float knob = r.height;
    // Centred on the value: at 0.25 of a slider 200 wide and 20 tall it spans 40 to 60. At either
    // end it reaches half its width past the track.
    bar({r.x + r.width * fill - knob * 0.5F, r.y, knob, knob}, engine::Color{0.97F, 0.97F, 0.97F, quad.color.a});
}

void UiBatcher::add_nine_slice(const engine::render::UiNineSlice& slice, const std::optional<ScissorBox>& scissor) {
    const std::string& art = slice.material.texture.empty() ? slice.material.name : slice.material.texture;
    // A slice with neither texture nor name still needs a picture, and such slices share this one.
    const UvRect cell = pictures_.picture(art.empty() ? std::string("frame") : art);
    const auto& image = pictures_.image();
    const float half_u = 0.5F / static_cast<float>(image.width);
    const float half_v = 0.5F / static_cast<float>(image.height);
    Quad q;
    q.kind = QuadKind::nine_slice;
    q.scissor = scissor;
    q.rect = slice.rect;
    q.color = slice.color;
    // Opposite borders may meet but not overlap: a 40 by 16 slice asking for 12 gets 8.
    const float border = std::clamp(slice.border, 0.0F, std::min(slice.rect.width, slice.rect.height) * 0.5F);
    q.uv = {0, 0, slice.rect.width, slice.rect.height};
    q.a = {slice.rect.width, slice.rect.height, border, nine_slice_share};
    q.b = {cell.u0 + half_u, cell.v0 + half_v, cell.u1 - half_u, cell.v1 - half_v};
    add(q);
}

void UiBatcher::add_text(const engine::render::UiTextRun& run, const std::optional<ScissorBox>& scissor) {
    if (text_ == nullptr) {
        return;
    }
    // `place` appends, so glyphs of the run before would be drawn again without this.
    glyphs_.clear();
    text_->place(run, glyphs_);
    // The field's range at the run's size: a range of 16 at a base size of 48 becomes 8 for text
    // of 24.
    const float range = text_->field_range() * run.size / text_->base_size();
    for (const PlacedGlyph& g : glyphs_) {
        Quad q;
        q.kind = QuadKind::text;
        q.page = g.page;
        q.scissor = scissor;
        q.rect = g.rect;
        q.color = run.color;
        q.uv = g.texels;
        q.a = {range, 0, 0, 0};
        add(q);
    }
}

}  // namespace app::window
