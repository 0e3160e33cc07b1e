#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene_data/json_file.h"

// A data file's JSON is read by a quick pass where the text is plain and by the careful parser
// where it is not; whichever reads it, the document, the place of each value and the problems
// found must be those of the JSON grammar, as the library reads it.

namespace engine::scene_data_json_file_test {

namespace {

using scene_data::Json;
using scene_data::JsonFile;

std::string json_file_nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string json_file_wide_object(std::size_t keys) {
    std::string text = "{";
    for (std::size_t i = 0; i < keys; ++i) {
        text += (i == 0 ? "\"k" : ", \"k") + std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + "}";
}

// Whether every value has the same type in both, down to a signed or unsigned integer, which
// compare equal and print alike.
bool json_file_same_types(const Json& a, const Json& b) {
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (!a.is_structured()) {
        return true;
    }
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (!json_file_same_types(*i, *j)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Each text is well-formed; the document must be the library's own reading of it, number types
// included (dump() tells 1 from 1.0 and keeps the members' order).
TEST(SceneDataJsonFile, WellFormedTextReadsAsTheLibraryReadsIt) {
    const std::vector<std::string> texts = {
        "{}", "[]", "0", "-0", "-0.0", "3", "  \r\n\t 7 \n", "\"\"", "true", "false", "null",
        "[1, -2, 2.5, 1e5, 1E-5, -1.5e+3, 0.000001, 0, -0, 1.0]",
        "18446744073709551615", "-9223372036854775808",
        "18446744073709551616",  // past an unsigned: a double
        "-9223372036854775809",  // past a signed: a double
        "1e-400",                // below the smallest double: zero
        R"("quote \" backslash \\ slash \/ \b\f\n\r\t")",
        R"("\u00e9 \ud83d\ude00 \u0000")",
        "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \x7F\"",
        "\xEF\xBB\xBF{\"after a byte order mark\": 1}",
        R"({"b": {"c": [[], {}, [{}]]}, "a": [null, "x"], "": ""})",
        R"({"a\/b": 1, "a~b": 2})",
        json_file_wide_object(40),
        json_file_nested(99),
    };
    for (const std::string& text : texts) {
        const JsonFile::Parsed parsed = JsonFile::parse(text);
        ASSERT_NE(parsed.file, nullptr) << text;
        EXPECT_TRUE(parsed.problems.empty()) << text << ": " << parsed.problems.front().message;
        const Json expected = Json::parse(text);
        EXPECT_EQ(parsed.file->json().dump(), expected.dump()) << text;
        EXPECT_TRUE(json_file_same_types(parsed.file->json(), expected)) << text;
    }
}

// Each text breaks the grammar somewhere; none may be taken as a document.
TEST(SceneDataJsonFile, MalformedTextIsAProblemNeverADocument) {
    const std::vector<std::string> texts = {
        "", " ", "[1,]", "{\"a\": 1,}", "[1 2]", "{\"a\" 1}", "{\"a\": }", "{1: 2}", "01", "-", "1.", ".5", "+1",
        "1e", "1e+", "tru", "nul", "True", "[", "{", "\"open", "\"tab\tin a string\"", "\"line\nbreak\"",
        R"("\x")", R"("\u12")", R"("\ud800")", "{} x", "[] []", std::string("[0\0]", 4),
        "\"\xC0\xAF\"",          // an overlong "/"
        "\"\xE0\x80\xAF\"",      // an overlong "/" in three bytes
        "\"\xED\xA0\x80\"",      // a surrogate written out
        "\"\xF4\x90\x80\x80\"",  // past U+10FFFF
        "\"\xC3\"",              // a character cut short
        "\"\xFF\"",
        "\xEF\xBB{}",            // half a byte order mark
        "1e400",                 // beyond a double
        json_file_nested(200),
    };
    for (const std::string& text : texts) {
        const JsonFile::Parsed parsed = JsonFile::parse(text);
        EXPECT_EQ(parsed.file, nullptr) << text;
        EXPECT_FALSE(parsed.problems.empty()) << text;
    }
}

// A key given twice is a problem, but the file stays usable with the first value, whether the
// object is small or wide and whatever escapes spell the key.
TEST(SceneDataJsonFile, AKeyGivenTwiceKeepsItsFirstValue) {
    struct Case {
        std::string text;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {R"({"a": 1, "a": 2})", R"({"a":1})"},
        {R"({"a/b": 1, "a\/b": 2})", R"({"a/b":1})"},
        {json_file_wide_object(30).insert(1, R"("k29": "first", )"), ""},
    };
    for (const Case& c : cases) {
        const JsonFile::Parsed parsed = JsonFile::parse(c.text);
        ASSERT_NE(parsed.file, nullptr) << c.text;
        ASSERT_EQ(parsed.problems.size(), 1U) << c.text;
        EXPECT_NE(parsed.problems[0].message.find("is given twice"), std::string::npos) << parsed.problems[0].message;
        if (!c.kept.empty()) {
            EXPECT_EQ(parsed.file->json().dump(), c.kept);
        }
    }
    const JsonFile::Parsed wide = JsonFile::parse(cases[2].text);
    EXPECT_EQ(wide.file->json().at("k29"), "first");
    EXPECT_EQ(wide.problems[0].at.column, json_file_wide_object(30).find("\"k29\"") + 17);
}

// Lines and columns count from 1, columns in bytes, at the first byte of the value.
TEST(SceneDataJsonFile, EachValueIsFoundWhereItStarts) {
    const std::string text = "{\n  \"a\": [1, \"x\\\"y\", -2.5e1],\r\n\t\"\xC3\xA9\": {\"b\": null,\n\"c\": [[]]}}";
    const JsonFile::Parsed parsed = JsonFile::parse(text);
    ASSERT_NE(parsed.file, nullptr);
    struct Expected {
        std::string pointer;
        std::size_t line;
        std::size_t column;
    };
    const std::vector<Expected> table = {
        {"", 1, 1},          {"/a", 2, 8},          {"/a/0", 2, 9},   {"/a/1", 2, 12},
        {"/a/2", 2, 20},     {"/\xC3\xA9", 3, 8},   {"/\xC3\xA9/b", 3, 14}, {"/\xC3\xA9/c", 4, 6},
        {"/\xC3\xA9/c/0", 4, 7},
        {"/a/7", 2, 8},  // past the end: the deepest value the pointer reaches
    };
    for (const Expected& e : table) {
        const auto at = parsed.file->locate(e.pointer);
        ASSERT_TRUE(at.has_value()) << e.pointer;
        EXPECT_EQ(at->line, e.line) << e.pointer;
        EXPECT_EQ(at->column, e.column) << e.pointer;
    }
}

// A wide object is looked into by key rather than member by member; whichever reader made it,
// each member is still found at its own key, escaped steps included, a key given twice at its
// first value and a missing key at the object itself.
TEST(SceneDataJsonFile, EveryMemberOfAWideObjectIsFoundWhereItStarts) {
    const std::string plain = json_file_wide_object(300).insert(1, R"("a/b": 0, "m~n": 1, )");
    struct Text {
        std::string name;
        std::string text;
    };
    const std::vector<Text> texts = {
        {"plain", plain},
        {"with an escape, read by the careful parser", std::string(plain).insert(1, R"("\u0065": 2, )")},
        {"with a key given twice", std::string(plain).insert(1, R"("k7": "again", )")},
    };
    for (const Text& t : texts) {
        const JsonFile::Parsed parsed = JsonFile::parse(t.text);
        ASSERT_NE(parsed.file, nullptr) << t.name;
        const auto column_of = [&](const std::string& quoted_key) {
            return t.text.find(quoted_key) + quoted_key.size() + 3;  // past the key, the colon and a space
        };
        struct Expected {
            std::string pointer;
            std::size_t column;
        };
        const std::vector<Expected> table = {
            {"/k0", column_of("\"k0\"")},     {"/k299", column_of("\"k299\"")}, {"/a~1b", column_of("\"a/b\"")},
            {"/m~0n", column_of("\"m~n\"")},  {"/k7", column_of("\"k7\"")},     {"/k300", 1},
            {"/k300/x", 1},
        };
        for (const Expected& e : table) {
            const auto at = parsed.file->locate(e.pointer);
            ASSERT_TRUE(at.has_value()) << t.name << " " << e.pointer;
            EXPECT_EQ(at->column, e.column) << t.name << " " << e.pointer;
        }
    }
}

}  // namespace engine::scene_data_json_file_test
