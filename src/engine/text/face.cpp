/*
 * Opens a font file with FreeType and wraps the same face in a HarfBuzz font scaled to its design
 * units. The constructor does the work that can fail and reports the failures it detects as a
 * FontError naming the file. After that the object is only read: character lookups go to the
 * HarfBuzz font, and the vertical metrics are already fractions of the em.
 */
#include "engine/text/face.h"

#include <fstream>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <hb-ft.h>

#include "engine/text/font_set.h"

namespace engine::text {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& why) {
    throw FontError(fmt::format("font file {}: {}", file.string(), why));
}

// Why a file FreeType could not open fails, in the words a person fixes it by.
void check_readable(const std::filesystem::path& file) {
    // With an error_code, status() reports a failed lookup in its result instead of throwing, and
    // the tests below turn that into a FontError.
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        refuse(file, "no such file");
    }
    if (!std::filesystem::is_regular_file(status)) {
        refuse(file, "not a regular file");
    }
    if (!std::ifstream(file, std::ios::binary)) {
        refuse(file, "cannot be read");
    }
}

}  // namespace

Face::Face(FT_Library library, const std::filesystem::path& file) : file_(file) {
    check_readable(file);
    FT_Face opened = nullptr;
    const FT_Error error = FT_New_Face(library, file.c_str(), 0, &opened);
    if (error == FT_Err_Unknown_File_Format) {
        refuse(file, "not a font file");
    }
    if (error != 0 || opened == nullptr) {
        refuse(file, fmt::format("FreeType cannot open it (error {:#x})", error));
    }
    // Owned before the next check, so a refusal there still closes the face.
    face_.reset(opened);
    if (!FT_IS_SCALABLE(opened) || opened->units_per_EM == 0) {
        refuse(file, "not a scalable outline font");
    }
    units_per_em_ = static_cast<float>(opened->units_per_EM);

    // The HarfBuzz objects hold their own references down to the FreeType face, so ours to the
    // middle one is dropped once the font exists.
    hb_face_t* shaping_face = hb_ft_face_create_referenced(opened);
    font_.reset(hb_font_create(shaping_face));
    hb_face_destroy(shaping_face);
    const auto scale = static_cast<int>(opened->units_per_EM);
    hb_font_set_scale(font_.get(), scale, scale);

    hb_font_extents_t extents{};
    hb_font_get_h_extents(font_.get(), &extents);
    // HarfBuzz gives the descender as negative below the baseline, hence the sign change: at 1000
    // units per em, -300 becomes a descent of 0.3.
    metrics_ = {static_cast<float>(extents.ascender) / units_per_em_,
                static_cast<float>(-extents.descender) / units_per_em_,
                static_cast<float>(extents.line_gap) / units_per_em_};
}

bool Face::has(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font_.get(), character, &glyph) != 0;
}

}  // namespace engine::text
