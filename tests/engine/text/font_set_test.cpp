// Each character comes from the first face of its weight that has it, and a font file that cannot
// be opened is an error that names it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/temp_dir.h"
#include "engine/text/font_set.h"
#include "engine/text/noto_fonts.h"

namespace engine::text::font_set_test {

namespace {
using fixtures::noto_fonts;

std::string file_of(FaceIndex face) { return noto_fonts().face_file(face).filename().string(); }

struct Fallback {
    char32_t character;
    Weight weight;
    const char* file;
};

// Noto Sans Arabic has no "(" nor "·", Noto Sans no Arabic, and neither has the chess knight.
constexpr Fallback fallbacks[] = {
    {U'A', Weight::regular, "NotoSans-Regular.ttf"},
    {U'(', Weight::regular, "NotoSans-Regular.ttf"},
    {U'\u00B7', Weight::regular, "NotoSans-Regular.ttf"},
    {U'\u062F', Weight::regular, "NotoSansArabic-Regular.ttf"},
    {U'\u062F', Weight::bold, "NotoSansArabic-Bold.ttf"},
    {U'(', Weight::bold, "NotoSans-Bold.ttf"},
    {U'\u265E', Weight::regular, "NotoSansSymbols2-Regular.ttf"},
    {U'\u265E', Weight::bold, "NotoSansSymbols2-Regular.ttf"},
    // No face has it: the chain's first face draws its missing-glyph box.
    {U'\U0001F68C', Weight::bold, "NotoSans-Bold.ttf"},
};

struct BadFile {
    const char* what;
    const char* why;
};
}  // namespace

TEST(FontSet, EachCharacterComesFromTheFirstFaceOfItsWeightThatHasIt) {
    for (const Fallback& f : fallbacks) {
        EXPECT_EQ(file_of(noto_fonts().face_for(f.character, f.weight)), f.file)
            << "U+" << std::hex << static_cast<unsigned>(f.character) << (f.weight == Weight::bold ? " bold" : "");
    }
}

TEST(FontSet, TheArabicFaceLacksTheBracketAndTheMiddleDotThatItsLinesUse) {
    const FaceIndex arabic = noto_fonts().face_for(U'\u062F', Weight::regular);
    EXPECT_FALSE(noto_fonts().has(arabic, U'('));
    EXPECT_FALSE(noto_fonts().has(arabic, U'\u00B7'));
    EXPECT_TRUE(noto_fonts().has(arabic, U' '));
}

TEST(FontSet, AFileNamedByBothWeightsIsOpenedOnce) {
    // Symbols2 has no bold: both chains end with the regular face.
    EXPECT_EQ(noto_fonts().chain(Weight::regular).back(), noto_fonts().chain(Weight::bold).back());
    EXPECT_EQ(noto_fonts().face_count(), 7U);
}

TEST(FontSet, AFontFileThatCannotBeOpenedIsAnErrorNamingItAndWhy) {
    const fixtures::TempDir folder;
    std::filesystem::copy_file(default_font_folder() / "NotoSans-Regular.ttf", folder.path() / "NotoSans-Regular.ttf");
    folder.write("Broken.ttf", "this is not a font");
    std::filesystem::create_directory(folder.path() / "Folder.ttf");
    const BadFile cases[] = {
        {"Missing.ttf", "no such file"},
        {"Broken.ttf", "not a font file"},
        {"Folder.ttf", "not a regular file"},
    };
    for (const BadFile& bad : cases) {
        try {
            // The good face first: the error is about the bad one, wherever it stands in a chain.
            const FontSet fonts(folder.path(), {{"NotoSans-Regular.ttf"}, {"NotoSans-Regular.ttf", bad.what}});
            ADD_FAILURE() << bad.what << " opened";
        } catch (const FontError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "font file " + (folder.path() / bad.what).string() + ": " + bad.why);
        }
    }
}

TEST(FontSet, AWeightWithoutFilesIsRefused) {
    EXPECT_THROW(FontSet(default_font_folder(), {{"NotoSans-Regular.ttf"}, {}}), FontError);
}

}  // namespace engine::text::font_set_test
