/*
 * Renders glyphs to distance fields on demand and keeps them in growing pages of pixels. A request
 * first looks in the map; on a miss the glyph is rendered into a tight temporary bitmap, given a
 * rectangle on the last page, copied there and remembered. pages_ and packers_ run in parallel,
 * one packer for each page, and must be extended together. Rendering changes the size and glyph
 * slot of a FreeType face that belongs to the font set, so atlases over the same fonts share that
 * state.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/text/face.h"

#include FT_MODULE_H

namespace engine::text {

// One glyph's field as FreeType rendered it, rows top to bottom without padding.
struct GlyphAtlas::Bitmap {
    int width = 0;
    int height = 0;
    float left = 0.0F;
    float top = 0.0F;
    std::vector<std::uint8_t> pixels;
};

GlyphAtlas::GlyphAtlas(const FontSet& fonts, const AtlasOptions& options) : fonts_(&fonts), options_(options) {
    const AtlasOptions& o = options_;
    if (o.base_size <= 0 || o.page_width <= 0 || o.first_height <= 0 || o.padding < 0) {
        throw std::invalid_argument("glyph atlas: the base size, the page's width and height must be positive");
    }
    if (o.spread < 2 || o.spread > 32) {
        throw std::invalid_argument(fmt::format("glyph atlas: a spread of {} (FreeType takes 2 to 32)", o.spread));
    }
    if (o.largest_height < o.first_height) {
        throw std::invalid_argument("glyph atlas: the largest page height is below the first");
    }
}

GlyphAtlas::Bitmap GlyphAtlas::render(FaceIndex face, GlyphId id) const {
    const FT_Face outlines = fonts_->face(face).outlines();
    // Builds the exception rather than throwing it, so each call site keeps a visible throw.
    const auto fail = [&](const char* step, FT_Error error) {
        return FontError(fmt::format("font file {}: glyph {} cannot be {} (FreeType error {:#x})",
                                     fonts_->face_file(face).string(), id, step, error));
    };
    // Set on each render because the size is kept in the shared face, where another user may have
    // changed it. A width of 0 means the same as the height.
    if (const FT_Error error = FT_Set_Pixel_Sizes(outlines, 0, static_cast<FT_UInt>(options_.base_size))) {
        throw fail("sized", error);
    }
    // Unhinted outlines keep the shape that the shaper's unhinted advances assume, and refusing
    // embedded bitmaps leaves an outline to build the field from.
    if (const FT_Error error = FT_Load_Glyph(outlines, id, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
        throw fail("loaded", error);
    }
    const FT_GlyphSlot slot = outlines->glyph;
    Bitmap bitmap;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) {
        return bitmap;  // nothing to draw: a space, a joiner
    }
    // The spread is the library's, which every atlas over these fonts shares: set it for each glyph.
    FT_Int spread = options_.spread;
    // FreeType has two distance-field renderers: "sdf" works from outlines and "bsdf" from
    // bitmaps, so the spread goes to the one that will run.
    FT_Property_Set(slot->library, options_.from_bitmap ? "bsdf" : "sdf", "spread", &spread);
    if (options_.from_bitmap) {
        // This turns the slot from an outline into a coverage bitmap, which makes the next call
        // pick the bitmap-based renderer.
        if (const FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) {
            throw fail("rendered", error);
        }
    }
    if (const FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_SDF)) {
        throw fail("rendered as a distance field", error);
    }
    const FT_Bitmap& field = slot->bitmap;
    bitmap.width = static_cast<int>(field.width);
    bitmap.height = static_cast<int>(field.rows);
    bitmap.left = static_cast<float>(slot->bitmap_left);
    bitmap.top = static_cast<float>(slot->bitmap_top);
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
    for (int row = 0; row < bitmap.height; ++row) {
        // A negative pitch means the buffer starts with the bottom row. With 3 rows and a pitch of
        // -8, row 0 is read from buffer + 16 and row 2 from buffer itself.
        const unsigned char* source = field.pitch >= 0 ? field.buffer + static_cast<std::ptrdiff_t>(row) * field.pitch
                                                       : field.buffer - static_cast<std::ptrdiff_t>(bitmap.height - 1 - row) * field.pitch;
        std::memcpy(bitmap.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width),
                    source, static_cast<std::size_t>(bitmap.width));
    }
    return bitmap;
}

// Reserves the glyph's size plus padding to the right and below, but returns the bare size: 40x50
// with a padding of 1 takes up 41x51. Only the last page is tried; earlier pages are not
// revisited.
PixelRect GlyphAtlas::pack(int width, int height, int& page) {
    const int padded_width = width + options_.padding;
    const int padded_height = height + options_.padding;
    // Refused up front, because neither growing a page nor starting another gives more room than
    // these limits.
    if (padded_width > options_.page_width || padded_height > options_.largest_height) {
        throw std::length_error(fmt::format("glyph atlas: a glyph of {}x{} pixels is larger than a page", width, height));
    }
    if (!packers_.empty()) {
        AtlasPage& last = pages_.back();
        ShelfPacker& packer = packers_.back();
        while (true) {
            if (const auto rect = packer.place(padded_width, padded_height)) {
                page = static_cast<int>(pages_.size()) - 1;
                return {rect->x, rect->y, width, height};
            }
            if (packer.height() >= options_.largest_height) {
                break;
            }
            // Rows are stored top to bottom, so a taller page only appends rows.
            packer.grow(std::min(packer.height() * 2, options_.largest_height));
            last.height = packer.height();
            last.pixels.resize(static_cast<std::size_t>(last.width) * static_cast<std::size_t>(last.height), 0);
            ++last.version;
        }
    }
    packers_.emplace_back(options_.page_width, options_.first_height);
    AtlasPage fresh;
    fresh.width = options_.page_width;
    fresh.height = options_.first_height;
    fresh.pixels.assign(static_cast<std::size_t>(fresh.width) * static_cast<std::size_t>(fresh.height), 0);
    pages_.push_back(std::move(fresh));
    // Runs the same steps on the fresh page, which may still have to grow for a glyph taller than
    // first_height.
    return pack(width, height, page);
}

const AtlasGlyph& GlyphAtlas::glyph(FaceIndex face, GlyphId id) {
    // The face goes above the 32 bits of the glyph id, so no two pairs share a key: face 2, glyph
    // 5 gives 0x200000005.
    const std::uint64_t key = (std::uint64_t{face} << 32U) | id;
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    const Bitmap bitmap = render(face, id);
    AtlasGlyph placed;
    placed.left = bitmap.left;
    placed.top = bitmap.top;
    // A glyph without pixels takes no room but is still stored below, so it is not rendered again.
    if (bitmap.width > 0 && bitmap.height > 0) {
        placed.rect = pack(bitmap.width, bitmap.height, placed.page);
        // Taken only after pack(), which may add a page and move the others in memory.
        AtlasPage& page = pages_[static_cast<std::size_t>(placed.page)];
        for (int row = 0; row < bitmap.height; ++row) {
            const auto* source = bitmap.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width);
            auto* target = page.pixels.data() +
                           static_cast<std::size_t>(placed.rect.y + row) * static_cast<std::size_t>(page.width) +
                           static_cast<std::size_t>(placed.rect.x);
            std::copy_n(source, bitmap.width, target);
        }
        ++page.version;
    }
    // References to unordered_map elements survive later insertions, so the caller's reference
    // stays good as more glyphs are added.
    return glyphs_.emplace(key, placed).first->second;
}

}  // namespace engine::text
