#pragma once
// The faces text is drawn with, each file opened once, and for each weight an ordered chain of
// them: a character is drawn with the first face of its weight's chain that has it, so a Latin
// bracket in an Arabic line comes from the Latin face and an Arabic letter from the Arabic one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::text {

enum class Weight : std::uint8_t { regular, bold };

// A face's place in its FontSet, and a glyph's in its face.
using FaceIndex = std::uint16_t;
using GlyphId = std::uint32_t;

// A font file that is missing, unreadable or not a font; what() names the file and says why.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Each weight's chain as file names within one folder, first choice first.
struct FontChains {
    std::vector<std::string> regular;
    std::vector<std::string> bold;
};

// Noto Sans, then Noto Sans Arabic, then the two symbol faces (the second has no bold).
[[nodiscard]] const FontChains& noto_chains();

// Where Debian's fonts-noto-core puts the Noto faces.
[[nodiscard]] std::filesystem::path default_font_folder();

// Where a glyph's outline lies from its origin, in pixels: x to the right, y upward.
struct InkBox {
    float left = 0.0F;
    float top = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
};

class Face;

class FontSet {
public:
    // Opens every face the chains name below `folder`; throws FontError for the first file that is
    // missing, cannot be read or is not a font.
    explicit FontSet(const std::filesystem::path& folder = default_font_folder(),
                     const FontChains& chains = noto_chains());
    ~FontSet();
    FontSet(FontSet&&) noexcept;
    FontSet& operator=(FontSet&&) noexcept;
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    [[nodiscard]] std::size_t face_count() const;
    [[nodiscard]] const std::filesystem::path& face_file(FaceIndex face) const;
    [[nodiscard]] std::span<const FaceIndex> chain(Weight weight) const;
    [[nodiscard]] bool has(FaceIndex face, char32_t character) const;
    // The first face of the weight's chain that has the character; the chain's first face (which
    // draws its missing-glyph box) when none has it.
    [[nodiscard]] FaceIndex face_for(char32_t character, Weight weight) const;

    // The outline's extent at `size` pixels to the em; all zero for a glyph with no outline.
    [[nodiscard]] InkBox ink_box(FaceIndex face, GlyphId glyph, float size) const;

    // The opened face, for the shaper and the atlas of this library.
    [[nodiscard]] const Face& face(FaceIndex face) const;

private:
    struct Faces;
    std::unique_ptr<Faces> faces_;
};

}  // namespace engine::text
