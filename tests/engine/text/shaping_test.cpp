// Shaping joins Arabic letters and orders a line as it is read: Arabic right to left, digits and
// Latin words inside it left to right, and characters its face lacks from the face after it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/noto_fonts.h"
#include "engine/text/shape.h"

namespace engine::text::shaping_test {

namespace {
using fixtures::glyph_sources;
using fixtures::noto_fonts;
using ::testing::ElementsAre;

// Shapes short texts with one shared font set and checks the glyphs, which lie in the line from
// left to right and carry the byte range of the text they came from. Those ranges link the two
// orders: glyph_sources cuts the text by them in visual order, characters_of cuts it in logical
// order, and glyph_from finds a glyph by the byte offset of a piece. The tests go through shaped()
// unless they need another weight or size.
constexpr float size = 32.0F;

ShapedLine shaped(std::string_view text, Direction direction = Direction::from_text) {
    return shape(noto_fonts(), text, size, Weight::regular, direction);
}

// The UTF-8 bytes of each character, in logical order.
std::vector<std::string> characters_of(std::string_view text) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        // A UTF-8 continuation byte has 10 as its top two bits, so the character runs on while
        // they match: "د" is two bytes and n ends at 2. Starting n at 1 moves the outer loop on
        // even from a stray byte.
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0U) == 0x80U) {
            ++n;
        }
        result.emplace_back(text.substr(i, n));
        i += n;
    }
    return result;
}

std::string face_file(const Glyph& glyph) { return noto_fonts().face_file(glyph.face).filename().string(); }

// The piece must begin where a glyph's range begins, and a piece that occurs twice means its first
// place. The reference points into line.glyphs, so the line has to outlive it.
const Glyph& glyph_from(const ShapedLine& line, std::string_view text, std::string_view piece) {
    const auto at = static_cast<std::uint32_t>(text.find(piece));
    const auto found = std::find_if(line.glyphs.begin(), line.glyphs.end(), [&](const Glyph& g) { return g.begin == at; });
    EXPECT_NE(found, line.glyphs.end()) << "no glyph from \"" << piece << "\"";
    return *found;
}

// A name added here must shape to one glyph per letter, end in a letter that joins, and have at
// least half its letters change form, or the first test fails.
const char* const place_names[] = {"دبي", "أبوظبي", "الشارقة"};
}  // namespace

TEST(TextShaping, ArabicPlaceNamesAreJoinedAndReadRightToLeft) {
    for (const std::string_view name : place_names) {
        const ShapedLine line = shaped(name);
        const std::vector<std::string> letters = characters_of(name);
        EXPECT_TRUE(line.right_to_left) << name;
        // Fatal, because the loop below indexes glyphs by letter position.
        ASSERT_EQ(line.glyphs.size(), letters.size()) << name;
        // Visual order is the letters reversed: the leftmost glyph is the last letter's.
        std::vector<std::string> reversed(letters.rbegin(), letters.rend());
        EXPECT_EQ(glyph_sources(line, name), reversed) << name;
        // A letter that joins the one before it takes a contextual form: its glyph is not the one
        // it has alone. Each name's last letter joins.
        std::size_t joined = 0;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const GlyphId alone = shaped(letters[i]).glyphs.at(0).id;
            // Letter i stands at the mirrored index: in a three-letter name the first letter is
            // glyph 2.
            const GlyphId in_word = line.glyphs[letters.size() - 1 - i].id;
            joined += alone != in_word ? 1 : 0;
            if (i + 1 == letters.size()) {
                EXPECT_NE(alone, in_word) << name << ": the last letter is not in its final form";
            }
        }
        // Half and not all, since some letters keep their lone form: nothing joins the first
        // letter of "دبي" on either side. The division rounds down, so three letters need one and
        // seven need three.
        EXPECT_GE(joined, letters.size() / 2) << name;
    }
}

TEST(TextShaping, GlyphsStandLeftToRightOneAdvanceApartAndTheWidthIsTheirSum) {
    const ShapedLine line = shaped("Level 3 · دبي");
    float pen = 0.0F;
    for (const Glyph& glyph : line.glyphs) {
        // Each x must equal the advances summed so far, also where the line passes from Latin to
        // Arabic glyphs.
        EXPECT_FLOAT_EQ(glyph.x, pen);
        pen += glyph.advance;
    }
    EXPECT_FLOAT_EQ(line.width, pen);
    // At size 32 these bounds are 19.2 and 3.2; the descent counts as a positive distance.
    EXPECT_GT(line.ascent, 0.6F * size);
    EXPECT_GT(line.descent, 0.1F * size);
}

TEST(TextShaping, AnArabicNameInALatinLineIsReversedWhereItStands) {
    const std::string_view text = "Level 3 · دبي";
    const ShapedLine line = shaped(text);
    EXPECT_FALSE(line.right_to_left);
    EXPECT_THAT(glyph_sources(line, text),
                ElementsAre("L", "e", "v", "e", "l", " ", "3", " ", "·", " ", "ي", "ب", "د"));
}

TEST(TextShaping, DigitsInAnArabicLineReadLeftToRightAtItsLeftEnd) {
    const std::string_view text = "المستوى 12";
    const ShapedLine line = shaped(text);
    EXPECT_TRUE(line.right_to_left);
    const std::vector<std::string> sources = glyph_sources(line, text);
    ASSERT_GE(sources.size(), 3U);
    EXPECT_EQ(sources[0], "1");
    EXPECT_EQ(sources[1], "2");
    EXPECT_EQ(sources[2], " ");
    EXPECT_EQ(sources.back(), "ا") << "the first letter stands at the right end";
}

TEST(TextShaping, ABracketAndAMiddleDotInAnArabicLineComeFromTheLatinFace) {
    const std::string_view text = "دبي (الشارقة) · أبوظبي";
    const ShapedLine line = shaped(text);
    EXPECT_EQ(face_file(glyph_from(line, text, "(")), "NotoSans-Regular.ttf");
    EXPECT_EQ(face_file(glyph_from(line, text, ")")), "NotoSans-Regular.ttf");
    EXPECT_EQ(face_file(glyph_from(line, text, "·")), "NotoSans-Regular.ttf");
    EXPECT_EQ(face_file(glyph_from(line, text, "ش")), "NotoSansArabic-Regular.ttf");
    // The first space in the text is meant, the one after "دبي".
    EXPECT_EQ(face_file(glyph_from(line, text, " ")), "NotoSansArabic-Regular.ttf")
        << "a space between Arabic words stays in the Arabic face";
    // The bracketed name stays between its brackets: in an Arabic line "(" opens at the right.
    const auto position = [&](std::string_view piece) { return glyph_from(line, text, piece).x; };
    EXPECT_GT(position("("), position("ش"));
    EXPECT_LT(position(")"), position("ة"));
    // "د" begins the first word and "أ" the last, so the words themselves run from right to left.
    EXPECT_GT(position("د"), position("أ"));
}

TEST(TextShaping, AGivenDirectionOrdersTheLineButNotTheWordsInIt) {
    struct Case {
        std::string_view text;
        Direction direction;
        bool right_to_left;
        std::vector<std::string> sources;
    };
    // In "Bus 7" the digit follows a Latin word and stays in its left-to-right run, even in a
    // right-to-left line. The fourth and fifth cases give the same glyph order from opposite
    // texts, so only the flag tells them apart. "123" has no letter to set a direction and falls
    // back to left to right.
    const Case cases[] = {
        {"Bus 7", Direction::right_to_left, true, {"B", "u", "s", " ", "7"}},
        {"دبي", Direction::left_to_right, false, {"ي", "ب", "د"}},
        {"Go دبي", Direction::right_to_left, true, {"ي", "ب", "د", " ", "G", "o"}},
        {"Go دبي", Direction::from_text, false, {"G", "o", " ", "ي", "ب", "د"}},
        {"دبي Go", Direction::from_text, true, {"G", "o", " ", "ي", "ب", "د"}},
        {"123", Direction::from_text, false, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        const ShapedLine line = shaped(c.text, c.direction);
        EXPECT_EQ(line.right_to_left, c.right_to_left) << c.text;
        EXPECT_EQ(glyph_sources(line, c.text), c.sources) << c.text;
    }
}

TEST(TextShaping, TheGlyphsTogetherCoverEveryByteOfTheText) {
    // The literal with the invalid byte is split because "\xFFb" would read b as another hex
    // digit. The empty text must give no glyphs, as no range could fit in it.
    const char* const texts[] = {"", "Play", "مُحَمَّد", "fi ffl", ("a\xFF" "b"), "Level 3 · دبي (٤)", "♞ vs ♘"};
    for (const std::string_view text : texts) {
        const ShapedLine line = shaped(text);
        std::vector<bool> covered(text.size(), false);
        for (const Glyph& glyph : line.glyphs) {
            // Both range checks are fatal so that the fill below stays inside the vector. Glyphs
            // may share bytes, as a letter and its marks can: coverage is a flag, not a count.
            ASSERT_LT(glyph.begin, glyph.end) << text;
            ASSERT_LE(glyph.end, text.size()) << text;
            std::fill(covered.begin() + glyph.begin, covered.begin() + glyph.end, true);
        }
        EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 0) << text;
    }
}

TEST(TextShaping, BoldIsWiderAndALargerSizeScalesTheLine) {
    const ShapedLine regular = shaped("Garage");
    const ShapedLine bold = shape(noto_fonts(), "Garage", size, Weight::bold);
    const ShapedLine twice = shape(noto_fonts(), "Garage", 2.0F * size);
    EXPECT_GT(bold.width, regular.width);
    // Doubling the size must double the advances to within a hundredth of a pixel, which also
    // needs the default weight to match regular.
    EXPECT_NEAR(twice.width, 2.0F * regular.width, 0.01F);
    EXPECT_NE(bold.glyphs.front().face, regular.glyphs.front().face);
}

TEST(TextShaping, ASizeThatIsNotAboveZeroIsRefused) {
    // NaN compares false with everything, so a plain "size <= 0" would let it through; infinity is
    // above zero and is refused too.
    for (const float bad : {0.0F, -12.0F, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW((void)shape(noto_fonts(), "Play", bad), std::invalid_argument) << bad;
    }
}

}  // namespace engine::text::shaping_test
