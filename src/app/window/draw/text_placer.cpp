/*
 * Turns a text run into positioned glyph rectangles. Placing a run first fetches its layout, from
 * the kept ones or newly made, then scales the atlas's glyph boxes from the base size to the run's
 * and appends them to the caller's list. The fonts feed both the layout and the atlas, and kept
 * layouts hold neither position nor colour, so a text that moves or fades is not laid out again.
 */
#include "app/window/draw/text_placer.h"

#include <fmt/format.h>

#include "engine/ui/text_align.h"

namespace app::window {

namespace {

// Enough for every text of a few screens; a readout that changes each frame would otherwise grow
// it without end.
constexpr std::size_t kept_layouts = 4096;

}  // namespace

// Relies on `fonts_` being declared before `atlas_`, since members are built in that order.
TextPlacer::TextPlacer() : atlas_(fonts_, engine::text::AtlasOptions{.from_bitmap = true}) {}

const engine::text::TextBlock& TextPlacer::layout(const engine::render::UiTextRun& run) {
    // The text comes last, so a bar inside it cannot shift the fields before it.
    std::string key = fmt::format("{}|{}|{}|{}|{:d}|{:d}|{:d}|{}", run.size, run.rect.width, run.rect.height,
                                  run.alignment, run.bold, run.right_to_left, run.word_wrap, run.text);
    if (const auto found = layouts_.find(key); found != layouts_.end()) {
        return found->second;
    }
    // Emptying the map ends references handed out earlier, so a caller must be done with one
    // layout before asking for the next.
    if (layouts_.size() >= kept_layouts) {
        layouts_.clear();
    }
    const engine::text::TextStyle style{
        .size = run.size,
        .weight = run.bold ? engine::text::Weight::bold : engine::text::Weight::regular,
        // Each paragraph's own order from its first strong letter: an English word on an Arabic
        // screen reads left to right, and "0 done" stays "0 done".
        .direction = engine::text::Direction::from_text,
        .align = engine::ui::screen_align(run.alignment, run.right_to_left),
        .wrap = run.word_wrap,
    };
    auto block = engine::text::layout_text(fonts_, run.text, {run.rect.width, run.rect.height}, style);
    return layouts_.emplace(std::move(key), std::move(block)).first->second;
}

void TextPlacer::place(const engine::render::UiTextRun& run, std::vector<PlacedGlyph>& glyphs) {
    // Written as a negation so that a NaN size is turned away too.
    if (run.text.empty() || !(run.size > 0.0F)) {
        return;
    }
    const engine::text::TextBlock& block = layout(run);
    const float scale = run.size / base_size();
    // A block of 30 in a box of 40 starts 5 down; one of 50 starts 5 above the box and overflows
    // both ends alike.
    const float top = run.rect.y + (run.rect.height - block.needed.y) * 0.5F;
    for (const engine::text::LaidLine& line : block.lines) {
        for (const engine::text::Glyph& g : line.shaped.glyphs) {
            const engine::text::AtlasGlyph& placed = atlas_.glyph(g.face, g.id);
            // Glyphs without pixels, such as a space, need no rectangle.
            if (placed.rect.width <= 0 || placed.rect.height <= 0) {
                continue;
            }
            PlacedGlyph out;
            out.page = placed.page;
            // The layout's offsets are already in the run's size; only the atlas's own measures
            // need scaling.
            out.rect = {run.rect.x + line.x + g.x + placed.left * scale, top + line.baseline + g.y - placed.top * scale,
                        static_cast<float>(placed.rect.width) * scale, static_cast<float>(placed.rect.height) * scale};
            out.texels = {static_cast<float>(placed.rect.x), static_cast<float>(placed.rect.y),
                          static_cast<float>(placed.rect.x + placed.rect.width),
                          static_cast<float>(placed.rect.y + placed.rect.height)};
            glyphs.push_back(out);
        }
    }
}

}  // namespace app::window
