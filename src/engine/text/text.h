#pragma once
// Text as the game draws it, without a graphics library.
//
//   engine::text::FontSet fonts;                         // Noto from fonts-noto-core; or FontSet(folder)
//   auto line = engine::text::shape(fonts, "Level 3 · دبي", 32.0F);   // glyphs in visual order
//   engine::text::TextStyle style{.size = 32.0F, .align = engine::text::Align::centre};
//   auto block = engine::text::layout_text(fonts, label, {400.0F, 96.0F}, style);
//   if (!block.fits) { /* the label does not fit its box */ }
//   engine::text::GlyphAtlas atlas(fonts);               // distance fields at one base size
//   for (const auto& laid : block.lines)
//       for (const auto& g : laid.shaped.glyphs) {
//           const auto& placed = atlas.glyph(g.face, g.id);   // page, rectangle, bearing
//           // draw placed.rect of page placed.page at (laid.x + g.x, laid.baseline + g.y), the
//           // bearing and the rectangle scaled by style.size / atlas.options().base_size
//       }
//   // upload atlas.pages()[i].pixels whenever its version changed
//
// FontError says which font file is missing, unreadable or not a font.

#include "engine/text/font_set.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/layout.h"
#include "engine/text/shape.h"
