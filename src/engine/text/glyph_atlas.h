#pragma once
// Distance-field glyphs (FreeType's SDF renderer) at one base size, packed into pages of one 8-bit
// channel that live in memory: 128 is the outline, more is inside, and the field falls off over
// `spread` pixels, so one bitmap draws sharp at any size near the base. A page grows taller when
// full, up to its largest height; then a new page starts. The renderer uploads a page whenever its
// version changes.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/text/font_set.h"
#include "engine/text/shelf_packer.h"

namespace engine::text {

struct AtlasOptions {
    int base_size = 48;   // pixels to the em the fields are rendered at
    int spread = 6;       // pixels the field reaches beyond the outline, each way (FreeType: 2 to 32)
    int page_width = 1024;
    int first_height = 256;
    int largest_height = 1024;
    int padding = 1;      // empty pixels kept between rectangles
    // The field from the glyph's anti-aliased bitmap rather than its outline: about two and a half
    // times quicker to render, a little rounder at sharp corners.
    bool from_bitmap = false;
};

struct AtlasGlyph {
    int page = 0;
    PixelRect rect;     // in the page; empty for a glyph with no outline (a space)
    // From the glyph's origin to the bitmap's top-left corner at the base size: right, and up.
    float left = 0.0F;
    float top = 0.0F;
};

struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, width bytes each
    std::uint64_t version = 0;         // changes whenever a glyph is added or the page grows
};

class GlyphAtlas {
public:
    // The fonts must outlive the atlas and stay where they are (not moved from). Throws
    // std::invalid_argument when the options cannot make a page (sizes not positive, a
    // spread FreeType refuses, a first height above the largest).
    explicit GlyphAtlas(const FontSet& fonts, const AtlasOptions& options = {});

    // The glyph's place, rendered and packed the first time it is asked for; throws FontError when
    // FreeType cannot render it.
    const AtlasGlyph& glyph(FaceIndex face, GlyphId id);
    [[nodiscard]] std::span<const AtlasPage> pages() const { return pages_; }
    [[nodiscard]] const AtlasOptions& options() const { return options_; }
    [[nodiscard]] std::size_t glyph_count() const { return glyphs_.size(); }

private:
    struct Bitmap;
    [[nodiscard]] Bitmap render(FaceIndex face, GlyphId id) const;
    PixelRect pack(int width, int height, int& page);

    const FontSet* fonts_;
    AtlasOptions options_;
    std::vector<AtlasPage> pages_;
    std::vector<ShelfPacker> packers_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace engine::text
