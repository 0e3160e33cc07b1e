/*
 * Opens the font files of two weights into one list of faces and answers lookups by index into
 * that list. The constructor fills the list and, for each weight, a chain of indices; after that
 * they change only when the whole set is moved or assigned. Character lookups walk a chain in
 * order, while lookups by face index are checked and throw std::out_of_range for an index the set
 * does not hold.
 */
#include "engine/text/font_set.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/text/face.h"

namespace engine::text {

const FontChains& noto_chains() {
    static const FontChains chains{
        {"NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf", "NotoSansSymbols-Regular.ttf",
         "NotoSansSymbols2-Regular.ttf"},
        {"NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf", "NotoSansSymbols-Bold.ttf", "NotoSansSymbols2-Regular.ttf"}};
    return chains;
}

std::filesystem::path default_font_folder() { return "/usr/share/fonts/truetype/noto"; }

// The library is declared before the faces, so the faces are done before it is.
struct FontSet::Faces {
    struct LibraryDone {
        void operator()(FT_Library done) const { FT_Done_FreeType(done); }
    };
    std::unique_ptr<FT_LibraryRec_, LibraryDone> library;
    std::vector<std::unique_ptr<Face>> faces;
    std::array<std::vector<FaceIndex>, 2> chains;
};

FontSet::FontSet(const std::filesystem::path& folder, const FontChains& chains) : faces_(std::make_unique<Faces>()) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        throw FontError("fonts: FreeType cannot start");
    }
    // Handed over before any file is opened: if a face throws, destroying faces_ closes the faces
    // opened so far and then the library.
    faces_->library.reset(library);
    std::map<std::string, FaceIndex> opened;
    const auto add_chain = [&](const std::vector<std::string>& names, std::vector<FaceIndex>& chain) {
        if (names.empty()) {
            throw FontError("fonts: a weight names no font file");
        }
        for (const std::string& name : names) {
            // The size before the push is the index the new face will get. With noto_chains() the
            // regular chain becomes 0, 1, 2, 3 and the bold one 4, 5, 6, 3, because both name the
            // same last file.
            auto [at, added] = opened.try_emplace(name, static_cast<FaceIndex>(faces_->faces.size()));
            if (added) {
                faces_->faces.push_back(std::make_unique<Face>(library, folder / name));
            }
            chain.push_back(at->second);
        }
    };
    add_chain(chains.regular, faces_->chains[static_cast<std::size_t>(Weight::regular)]);
    add_chain(chains.bold, faces_->chains[static_cast<std::size_t>(Weight::bold)]);
}

// Defaulted here, where Faces is complete, because the unique_ptr must be able to delete it.
FontSet::~FontSet() = default;
FontSet::FontSet(FontSet&&) noexcept = default;
FontSet& FontSet::operator=(FontSet&&) noexcept = default;

std::size_t FontSet::face_count() const { return faces_->faces.size(); }

const std::filesystem::path& FontSet::face_file(FaceIndex face) const { return faces_->faces.at(face)->file(); }

std::span<const FaceIndex> FontSet::chain(Weight weight) const {
    return faces_->chains.at(static_cast<std::size_t>(weight));
}

bool FontSet::has(FaceIndex face, char32_t character) const { return faces_->faces.at(face)->has(character); }

FaceIndex FontSet::face_for(char32_t character, Weight weight) const {
    const std::span<const FaceIndex> faces = chain(weight);
    const auto found = std::find_if(faces.begin(), faces.end(), [&](FaceIndex f) { return has(f, character); });
    // The constructor refuses an empty chain, so front() has an element to return.
    return found == faces.end() ? faces.front() : *found;
}

InkBox FontSet::ink_box(FaceIndex face, GlyphId glyph, float size) const {
    const Face& f = *faces_->faces.at(face);
    hb_glyph_extents_t extents{};
    if (hb_font_get_glyph_extents(f.shaping_font(), glyph, &extents) == 0) {
        return {};
    }
    const float scale = size / f.units_per_em();
    // HarfBuzz measures height downward from the top as a negative number, so adding it gives the
    // bottom: at 1000 units per em and size 20, a bearing of 700 and a height of -800 give top 14
    // and bottom -2.
    return {static_cast<float>(extents.x_bearing) * scale, static_cast<float>(extents.y_bearing) * scale,
            static_cast<float>(extents.x_bearing + extents.width) * scale,
            static_cast<float>(extents.y_bearing + extents.height) * scale};
}

const Face& FontSet::face(FaceIndex face) const { return *faces_->faces.at(face); }

}  // namespace engine::text
