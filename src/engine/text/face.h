#pragma once
// One opened font file: its FreeType face, which the atlas renders with, and the HarfBuzz font the
// shaper reads. Shaping works in the face's own units (its scale is its units per em), so one
// HarfBuzz font serves every pixel size and no hinting moves a glyph between sizes.

#include <filesystem>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace engine::text {

// Heights above and below the baseline and the gap between lines, as fractions of the em.
struct VerticalMetrics {
    float ascent = 0.0F;
    float descent = 0.0F;
    float line_gap = 0.0F;
};

class Face {
public:
    // Throws FontError naming `file` when it is missing, unreadable or not a font.
    Face(FT_Library library, const std::filesystem::path& file);

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] bool has(char32_t character) const;
    [[nodiscard]] hb_font_t* shaping_font() const { return font_.get(); }
    [[nodiscard]] float units_per_em() const { return units_per_em_; }
    [[nodiscard]] const VerticalMetrics& metrics() const { return metrics_; }
    // The FreeType face; its size is scratch state that whoever renders sets before each glyph.
    [[nodiscard]] FT_Face outlines() const { return face_.get(); }

private:
    struct FaceDone {
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };
    struct FontDone {
        void operator()(hb_font_t* font) const { hb_font_destroy(font); }
    };

    std::filesystem::path file_;
    std::unique_ptr<FT_FaceRec_, FaceDone> face_;
    std::unique_ptr<hb_font_t, FontDone> font_;
    float units_per_em_ = 1.0F;
    VerticalMetrics metrics_;
};

}  // namespace engine::text
