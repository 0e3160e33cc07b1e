#pragma once
// Text runs as glyph rectangles: each run laid out in its box by the engine's text library
// (shaped, ordered, wrapped, aligned by its reading direction), centred in the box's height, each
// glyph a rectangle of a distance-field page of the glyph atlas. Layouts are kept between frames,
// since most texts stay as they are.

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/draw/atlas_image.h"
#include "engine/render/render_frame.h"
#include "engine/text/text.h"

namespace app::window {

struct PlacedGlyph {
    int page = 0;
    engine::render::UiRect rect;  // on the surface, pixels
    // In its page's pixels, not 0 to 1: a page grows taller as glyphs are added, so its height is
    // the one it has when drawn.
    UvRect texels;
};

class TextPlacer {
public:
    // Opens the game's fonts; throws engine::text::FontError when one cannot be read.
    TextPlacer();
    TextPlacer(const TextPlacer&) = delete;
    TextPlacer& operator=(const TextPlacer&) = delete;

    // Appends the run's glyphs, in the order they are seen.
    void place(const engine::render::UiTextRun& run, std::vector<PlacedGlyph>& glyphs);

    [[nodiscard]] std::span<const engine::text::AtlasPage> pages() const { return atlas_.pages(); }
    // Pixels of the base size from the field's least value to its most.
    [[nodiscard]] float field_range() const { return 2.0F * static_cast<float>(atlas_.options().spread); }
    [[nodiscard]] float base_size() const { return static_cast<float>(atlas_.options().base_size); }

private:
    const engine::text::TextBlock& layout(const engine::render::UiTextRun& run);

    engine::text::FontSet fonts_;
    engine::text::GlyphAtlas atlas_;
    std::unordered_map<std::string, engine::text::TextBlock> layouts_;
};

}  // namespace app::window
