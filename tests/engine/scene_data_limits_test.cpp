/*
 * Writes small data folders to disk, runs scene_data::load on them and compares the error lines
 * that come back. LimitsDataDir holds one folder and does the load in errors(); repeated() and
 * scene_of() build the JSON text, and only_error() insists on a single line before a test looks at
 * its parts. Expected columns count from 1 and are worked out from the fixed text in these
 * helpers, so a change to that text shifts them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "common/temp_dir.h"
#include "engine/components/engine_types.h"
#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/limits.h"
#include "engine/scene_data/scene_library.h"

// Scene data that would crash, hang or exhaust the loader: each is refused with an error line
// naming the file, the line and column and the pointer.

namespace engine::scene_data_limits_test {

namespace {
namespace fs = std::filesystem;
namespace limits = scene_data::limits;
using LimitErrors = std::vector<std::string>;

const Registry& limits_registry() {
    static const Registry r = [] {
        Registry registry;
        register_engine_types(registry);
        return registry;
    }();
    return r;
}

// A data folder of its own for each test, with a project file.
class LimitsDataDir {
public:
    // Without project.json the load reports an error of its own, which would turn up in each
    // expected list below.
    LimitsDataDir() { write("project.json", R"({"quality_presets": [{"name": "Low"}]})"); }

    void write(const std::string& file, const std::string& text) const { dir_.write(file, text); }
    [[nodiscard]] LimitErrors errors(std::span<const int> required = {}) const {
        const auto loaded = scene_data::load(path(), limits_registry(), required);
        // A library comes back exactly when there are no errors. Comparing the two as bools
        // catches a null library with nothing reported as well as a library handed out beside
        // errors.
        EXPECT_EQ(loaded.library == nullptr, !loaded.errors.empty());
        return loaded.errors;
    }
    [[nodiscard]] const fs::path& path() const { return dir_.path(); }

private:
    fixtures::TempDir dir_;
};

std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// The text before `objects` is 24 characters long, so the list begins in column 25. In
// `[{"include": "pipe.json"}]` the key then starts at 27 and the value at 38, the column the
// include tests expect.
std::string scene_of(const std::string& objects) { return R"({"scene": 0, "objects": )" + objects + "}"; }

// The one line the loader gave, or a failure listing what it gave instead.
std::string only_error(const LimitErrors& errors) {
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and does not compile in
    // a function that returns a string. The run goes on, so the empty list is handled below:
    // front() on it is undefined.
    EXPECT_EQ(errors.size(), 1U) << ::testing::PrintToString(errors);
    return errors.empty() ? std::string() : errors.front();
}
}  // namespace

TEST(SceneDataLimits, DeepNestingIsRefusedAtTheDepthLimitWhereverItStands) {
    struct Case {
        const char* what;
        std::string text;
        std::string starts;
    };
    const std::size_t deep = 100'000;
    // With the limit of 100 that the message names, the whole-file case fails at the 101st
    // bracket, column 101. In the position case the outer object, the objects list, the object and
    // the position array are levels 1 to 4, so level 101 comes 97 brackets after column 52, at
    // 149. The children case opens two levels with each repeat.
    const std::array cases{
        Case{"a whole file", repeated("[", deep) + repeated("]", deep), "scene0.json:1:" + std::to_string(limits::json_depth + 1) + ": /0/0/0/"},
        Case{"a position", scene_of(R"([{"name": "A", "position": )" + repeated("[", deep) + repeated("]", deep) + "}]"),
             // The position's array starts in column 52, four levels down.
             "scene0.json:1:" + std::to_string(52 + limits::json_depth + 1 - 4) + ": /objects/0/position/0/0/"},
        Case{"objects with children",
             scene_of(repeated(R"([{"name": "N", "children": )", deep / 10) + "[]" + repeated("}]", deep / 10)),
             "scene0.json:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LimitsDataDir dir;
        dir.write("scene0.json", c.text);
        const std::string error = only_error(dir.errors());
        EXPECT_TRUE(error.starts_with(c.starts)) << error;
        EXPECT_TRUE(error.ends_with("arrays and objects nest deeper than 100 levels here")) << error;
    }
}

TEST(SceneDataLimits, ObjectsNestNoDeeperThanTheLimitAcrossTemplateCopies) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string error_starts;
        std::string message;
    };
    // Each half fits a file's nesting; together they pass the hierarchy's limit.
    const std::size_t half = limits::hierarchy_depth / 2 + 1;
    // With a limit of 50, half is 26: 25 opened objects around an innermost one. An object and its
    // children list are two JSON levels, so 51 objects nested in one file would need 103 and fail
    // json_depth first. 26 need 53, which leaves the hierarchy's limit to be met through copies.
    const std::string deep_template = repeated(R"({"name": "N", "children": [)", half - 1) + R"({"name": "N"})" +
                                      repeated("]}", half - 1);
    const std::string copies_open = repeated(R"({"template": "T", "children": [)", half);
    const std::string copies_close = repeated("]}", half);
    // In the first case the copy of N stands at level 26 and brings 26 levels, so its deepest
    // object lands on 51. In the second, 26 copies in scene0.json are followed by those in
    // more.json, whose 25th is level 51; the error therefore names more.json.
    const std::array cases{
        Case{"a copy of the deep template inside the deep object",
             {{"scene0.json", R"({"scene": 0, "templates": [)" + deep_template + R"(], "objects": [)" +
                                  repeated(R"({"name": "N", "children": [)", half - 1) + R"({"template": "N"})" +
                                  repeated("]}", half - 1) + "]}"}},
             "scene0.json:", ": this copy of \"N\" puts objects deeper than 50 levels"},
        // The children a copy adds stand one level below it, however many copies stand above.
        Case{"copies nested in the children that copies add, across an include",
             {{"scene0.json", R"({"scene": 0, "templates": [{"name": "T"}], "objects": [)" + copies_open +
                                  R"({"include": "more.json"})" + copies_close + "]}"},
              {"more.json", copies_open + R"({"name": "Leaf"})" + copies_close}},
             "more.json:", ": this copy of \"T\" puts objects deeper than 50 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LimitsDataDir dir;
        for (const auto& [file, text] : c.files) {
            dir.write(file, text);
        }
        const std::string error = only_error(dir.errors());
        EXPECT_TRUE(error.starts_with(c.error_starts)) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A double ends near 1.8e308, so 1e400 has no value to print and the message quotes it as written.
// The raw string holds a real line break, which puts the number on the second line of the JSON.
TEST(SceneDataLimits, ANumberBeyondDoubleRangeIsADataErrorWithItsPointer) {
    const LimitsDataDir dir;
    dir.write("scene0.json", scene_of(R"([{"name": "A",
  "position": [0, 1, 1e400]}])"));
    EXPECT_EQ(dir.errors(), (LimitErrors{"scene0.json:2:22: /objects/0/position/2: 1e400 is beyond the range of a number"}));
}

TEST(SceneDataLimits, ExponentialTemplatesAndIncludesStopAtTheCapAndNameTheChain) {
    {
        // Each template is one object plus two copies, so T_n holds 2^(n+1) - 1 objects. T0 to T14
        // add up to 65,521; T15's own object and first copy of 32,767 make 98,289, and its second
        // copy crosses 100,000. Objects inside templates thus count towards the scene's total.
        SCOPED_TRACE("twenty templates, each two copies of the one before");
        std::string templates = R"({"name": "T0"})";
        for (int i = 1; i < 20; ++i) {
            templates += fmt::format(R"(, {{"name": "T{}", "children": [{{"template": "T{}", "name": "a"}}, {{"template": "T{}", "name": "b"}}]}})",
                                     i, i - 1, i - 1);
        }
        const LimitsDataDir dir;
        dir.write("scene0.json", R"({"scene": 0, "templates": [)" + templates + R"(], "objects": [{"template": "T19"}]})");
        const std::string error = only_error(dir.errors());
        // The template being made, then each template it copies down to the first.
        EXPECT_TRUE(error.ends_with("/templates/15/children/1: this template copy takes scene 0 past 100000 objects "
                                    "(includes: scene0.json; templates: \"T15\" -> \"T14\" -> \"T13\" -> \"T12\" -> "
                                    "... -> \"T3\" -> \"T2\" -> \"T1\" -> \"T0\")"))
            << error;
    }
    {
        // Here T_n doubles to 2^n objects. T0 to T15 make 65,535, the copy that forms T16's top
        // adds 32,768 for 98,303, and its child copy passes the cap.
        SCOPED_TRACE("templates that are copies of the one before with a second copy as their own child");
        std::string templates = R"({"name": "T0"})";
        for (int i = 1; i < 20; ++i) {
            // The child's name carries the template's number because a copy already holds earlier
            // children: T2 receives b1 from T1 and adds b2. A fixed name would clash between
            // siblings.
            templates += fmt::format(R"(, {{"template": "T{0}", "name": "T{1}", "children": [{{"template": "T{0}", "name": "b{1}"}}]}})",
                                     i - 1, i);
        }
        const LimitsDataDir dir;
        dir.write("scene0.json", R"({"scene": 0, "templates": [)" + templates + R"(], "objects": [{"template": "T19"}]})");
        const std::string error = only_error(dir.errors());
        // The chain starts at the template being made, though the cap is met in a copy's own child.
        EXPECT_TRUE(error.ends_with("/templates/16/children/0: this template copy takes scene 0 past 100000 objects "
                                    "(includes: scene0.json; templates: \"T16\" -> \"T15\" -> \"T14\" -> \"T13\" -> "
                                    "... -> \"T3\" -> \"T2\" -> \"T1\" -> \"T0\")"))
            << error;
    }
    {
        // f1 is included once, f2 twice, f3 four times and so on to 16,384 for f15, a possible
        // 32,767 includes. The chain is 15 deep, under the nesting limit of 16, so the count is
        // what stops the load.
        SCOPED_TRACE("files that include the next one twice");
        const LimitsDataDir dir;
        dir.write("scene0.json", scene_of(R"([{"include": "f1.json"}])"));
        for (int i = 1; i < 15; ++i) {
            dir.write(fmt::format("f{}.json", i),
                      fmt::format(R"([{{"include": "f{0}.json"}}, {{"include": "f{0}.json"}}])", i + 1));
        }
        dir.write("f15.json", "[]");
        const std::string error = only_error(dir.errors());
        EXPECT_NE(error.find(": this include takes scene 0 past 10000 includes (scene0.json -> f1.json -> f2.json -> "
                             "f3.json -> ... -> f"),
                  std::string::npos)
            << error;
    }
}

TEST(SceneDataLimits, IncludesNestNoDeeperThanTheLimit) {
    const LimitsDataDir dir;
    dir.write("scene0.json", scene_of(R"([{"include": "i1.json"}])"));
    // Builds a straight chain. i16.json is the 16th include and still loads; its own include of
    // i17.json is the first too many.
    for (std::size_t i = 1; i < 30; ++i) {
        dir.write(fmt::format("i{}.json", i), fmt::format(R"({{"include": "i{}.json"}})", i + 1));
    }
    dir.write("i30.json", R"({"name": "Deep"})");
    const std::string error = only_error(dir.errors());
    EXPECT_TRUE(error.starts_with("i16.json:1:13: /include: includes nest deeper than 16 files here (scene0.json -> "))
        << error;
}

TEST(SceneDataLimits, WhatIsNotARegularFileIsAnErrorAndIsNeverOpened) {
    const LimitsDataDir dir;
    dir.write("scene0.json", scene_of(R"([{"include": "pipe.json"}])"));
    // Opening either FIFO would wait for a writer for ever.
    ASSERT_EQ(::mkfifo((dir.path() / "scene1.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);
    fs::create_directories(dir.path() / "scene2.json");
    // An include that cannot be used is named where it is included too, as a missing one is.
    EXPECT_EQ(dir.errors(), (LimitErrors{"pipe.json: not a regular file",
                                         "scene0.json:1:38: /objects/0/include: cannot use \"pipe.json\": not a regular file",
                                         "scene1.json: not a regular file", "scene2.json: not a regular file"}));
}

TEST(SceneDataLimits, EveryScenesTheGameLoadsMustExist) {
    const LimitsDataDir dir;
    dir.write("scene0.json", scene_of("[]"));
    dir.write("scene2.json", R"({"scene": 2})");
    const std::array required{0, 1, 2};
    EXPECT_EQ(dir.errors(required), (LimitErrors{"scene1.json: missing; the game loads scene 1 by its build index"}));
    // Loading the same folder again with the gap filled shows that the error came from the missing
    // file alone. This scene has no `objects` key, so that key may be left out.
    dir.write("scene1.json", R"({"scene": 1})");
    EXPECT_EQ(dir.errors(required), LimitErrors{});
}

// The position is that of the second key, not of its value. The object given as the second name is
// passed over whole: no line says it is not a string, and the tag after it keeps its proper
// pointer.
TEST(SceneDataLimits, AKeyGivenTwiceIsAnErrorAndTheRestOfTheFileIsStillChecked) {
    const LimitsDataDir dir;
    dir.write("scene0.json", R"({"scene": 0, "objects": [
    {"name": "A", "layer": 1, "name": {"deep": [1, {"x": 2}]}, "tag": 3}]})");
    EXPECT_EQ(dir.errors(), (LimitErrors{"scene0.json:2:31: /objects/0/name: the key \"name\" is given twice; the "
                                         "first is at 2:6",
                                         "scene0.json:2:71: /objects/0/tag: expected a string, found 3"}));
}

TEST(SceneDataLimits, LongValuesAreCutToAReadableLengthInErrorLines) {
    const std::string huge(1 << 20, 'x');
    // An unknown override path that would print 100 KB and colour the terminal red.
    const std::string override_tail = "\\n\\u001b[31mred";
    const std::string scene0 = R"({"scene": 0, "objects": [{"name": "A", "components": [{"type": ")" + huge +
                               "\\nx\"}], \"" + huge + R"(": 1}, {"name": "B", "tag": [")" + huge +
                               R"("]}, {"template": "T", "overrides": {")" + std::string(100'000, 'x') + override_tail +
                               R"(": {}}}], "templates": [{"name": "T"}]})";
    const LimitsDataDir dir;
    dir.write("scene0.json", scene0);
    // The unfinished string starts after 26 characters, and 1,048,576 more put the end of input at
    // column 1,048,603.
    dir.write("scene1.json", R"({"scene": 1, "objects": [")" + huge);
    const std::string head(limits::quoted_head, 'x');
    const std::string tail(limits::quoted_tail, 'x');
    // The limits count decoded text. `override_tail` decodes to 9 bytes (a line feed, an escape
    // character and `[31mred`), so quoted_tail - 9 letters stand before it, and the two control
    // characters are then printed as escapes.
    const std::string cut_override = head + "..." + std::string(limits::quoted_tail - 9, 'x') + override_tail;
    const std::size_t override_column = scene0.find(R"(": {}}})") + 4;
    // The component type ends in a line feed and an x, two bytes of the tail, hence
    // tail.substr(2). In the syntax error the text last read begins with the opening quote, which
    // takes one byte of the head, hence head.substr(1).
    EXPECT_EQ(dir.errors(),
              (LimitErrors{"scene0.json:1:2097229: /objects/0/" + head + "..." + tail + ": unknown key",
                           "scene0.json:1:64: /objects/0/components/0/type: unknown component type \"" + head + "..." +
                               tail.substr(2) + "\\nx\"",
                           "scene0.json:1:2097254: /objects/1/tag: expected a string, found [\"" + head + "..." + tail + "\"]",
                           "scene0.json:1:" + std::to_string(override_column) + ": /objects/2/overrides/" +
                               cut_override + ": no object \"" + cut_override + "\" below the copy \"/T\"",
                           "scene1.json:1:1048603: syntax error while parsing value - invalid string: missing closing "
                           "quote; last read: '\"" + head.substr(1) + "..." + tail + "'"}));
}

TEST(SceneDataLimits, QuotedAndBareValuesShowTheSameSafeText) {
    struct Case {
        const char* what;
        std::string text;
        std::string quoted;  // quote(text); cut(text) shows the same without the quotes
    };
    const std::string path = "/Canvas/Garage/" + repeated("Panel/", 40) + "Curtains/Curtain_l";
    // In the invalid case the three bytes that encode a surrogate give three replacements, while
    // the bracket after the stray lead byte is kept. In the last case a two-byte character would
    // straddle the end of the head, so the head stops one byte short.
    const std::array cases{
        Case{"short text is shown whole", "/Canvas/Win_Panel", "\"/Canvas/Win_Panel\""},
        Case{"a long path keeps its head and its tail", path,
             "\"" + path.substr(0, limits::quoted_head) + "..." + path.substr(path.size() - limits::quoted_tail) + "\""},
        Case{"controls, DEL and C1 controls are escaped", "a\nb\tc\x1b[31md\x7f\u009b", "\"a\\nb\\tc\\u001b[31md\\u007f\\u009b\""},
        Case{"invalid UTF-8 is replaced", "a\xff\xc3(b\xed\xa0\x80", "\"a\uFFFD\uFFFD(b\uFFFD\uFFFD\uFFFD\""},
        Case{"a cut never splits a character", std::string(limits::quoted_head - 1, 'x') + repeated("\u00e9", 100),
             "\"" + std::string(limits::quoted_head - 1, 'x') + "..." + repeated("\u00e9", limits::quoted_tail / 2) + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scene_data::quote(c.text), c.quoted);
        EXPECT_EQ("\"" + scene_data::cut(c.text) + "\"", c.quoted);
    }
}

TEST(SceneDataLimits, AnIncludeThatLinksOutOfTheDataFolderIsRefused) {
    const LimitsDataDir dir;
    const fixtures::TempDir outside("outside");
    // away.json links to a file outside, and the levels link makes levels/level.json resolve
    // outside though its written path looks ordinary. alias.json, linked below, points back inside
    // and gets no error: a link is judged by where it leads.
    fs::create_symlink(outside.write("level.json", R"({"name": "Outside"})"), dir.path() / "away.json");
    fs::create_directory_symlink(outside.path(), dir.path() / "levels");
    dir.write("inside.json", R"({"name": "Inside"})");
    fs::create_symlink(dir.path() / "inside.json", dir.path() / "alias.json");
    dir.write("scene0.json", scene_of(R"([{"include": "away.json"}, {"include": "levels/level.json"}, {"include": "alias.json"}])"));
    EXPECT_EQ(dir.errors(), (LimitErrors{"away.json: a symbolic link leads outside the data folder",
                                         "scene0.json:1:38: /objects/0/include: cannot use \"away.json\": a symbolic "
                                         "link leads outside the data folder",
                                         "levels/level.json: a symbolic link leads outside the data folder",
                                         "scene0.json:1:64: /objects/1/include: cannot use \"levels/level.json\": a "
                                         "symbolic link leads outside the data folder"}));
}

}  // namespace engine::scene_data_limits_test
