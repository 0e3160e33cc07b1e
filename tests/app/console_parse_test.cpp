// The script language's reader: what it refuses, with which words and on which line, and how it
// reads the lines it accepts.

#include <gtest/gtest.h>

#include "app/console/script.h"

namespace console_parse_test {

namespace {
using app::console::Command;
using app::console::ParseError;
using app::console::Script;

// Returns the parse errors as text, in the order the parser gives them. An accepted script yields
// an empty list, so comparing the result with a non-empty list also proves that the script was
// refused.
std::vector<std::string> errors_of(std::string_view text) {
    auto parsed = app::console::parse(text);
    std::vector<std::string> result;
    // parse gives back either a list of errors or a Script; get_if is null for the Script, and the
    // result then stays empty.
    if (auto* errors = std::get_if<std::vector<ParseError>>(&parsed)) {
        for (const auto& e : *errors) {
            result.push_back(app::console::describe(e));
        }
    }
    return result;
}

// For scripts that must be accepted. A refusal is recorded as a test failure with every error, but
// ADD_FAILURE does not stop the test: the caller carries on with a Script of zero commands.
// Asserting the command count first is what keeps a test from indexing into that empty script.
Script parsed(std::string_view text) {
    auto result = app::console::parse(text);
    if (auto* errors = std::get_if<std::vector<ParseError>>(&result)) {
        for (const auto& e : *errors) {
            ADD_FAILURE() << app::console::describe(e);
        }
        return {};
    }
    // The error case has already returned, so this get cannot throw; moving the variant lets the
    // Script be moved out instead of copied.
    return std::get<Script>(std::move(result));
}
}  // namespace

struct BadLine {
    const char* line;
    const char* error;
    // GoogleTest finds this friend by argument lookup and shows the script line as the parameter;
    // without it a failure would print the raw bytes of the struct.
    friend void PrintTo(const BadLine& b, std::ostream* os) { *os << b.line; }
};

class ARefusedLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ARefusedLine, IsReportedWithItsLineAndWhatIsWrong) {
    // Two good lines first, so the line number is the script's, not the command's.
    const std::string text = std::string("wait 1\n# a comment\n") + GetParam().line + "\n";
    // The whole list is compared, so the bad line must give exactly one error and the two good
    // lines none. The comment line still counts, which makes the bad line number 3.
    EXPECT_EQ(errors_of(text), std::vector<std::string>{std::string("line 3: ") + GetParam().error});
}

// Each row pins the full wording, so changing a message in the parser means changing its row. The
// limits follow from 60 frames a second: 10000000 seconds are 600000000 frames, and 600000001 is
// the first count refused. In a row with a hex escape, the character after it must not be a hex
// digit, or C++ would read it as part of the escape; here "[" and "w" end the escapes.
INSTANTIATE_TEST_SUITE_P(
    Errors, ARefusedLine,
    ::testing::Values(
        BadLine{"clik /Canvas/Play", "unknown command \"clik\""},
        BadLine{"wait soon", "wait: bad number \"soon\""},
        BadLine{"wait -1", "wait: bad number \"-1\": seconds cannot be negative"},
        BadLine{"wait inf", "wait: bad number \"inf\""},
        BadLine{"frames 1.5", "frames: bad number \"1.5\": expected a whole number, 0 or more"},
        // Past the longest run: a frame count that large would wrap, and an endless wait is a typo.
        BadLine{"wait 1e300", "wait: bad number \"1e300\": at most 10000000 seconds"},
        BadLine{"wait 10000000.5", "wait: bad number \"10000000.5\": at most 10000000 seconds"},
        BadLine{"wait 1e400", "wait: bad number \"1e400\""},
        BadLine{"until //Loading active within 2e17",
                "until: bad number \"2e17\": at most 10000000 seconds"},
        BadLine{"frames 600000001", "frames: bad number \"600000001\": too large, at most 600000000 frames (10000000 seconds)"},
        BadLine{"frames 9999999999", "frames: bad number \"9999999999\": too large, at most 600000000 frames (10000000 seconds)"},
        BadLine{"expect count log \"Ad\" = 99999999999", "expect: bad number \"99999999999\": too large, at most 2147483647"},
        // A float that a float cannot hold is refused, not made infinite.
        BadLine{"set Engine.time_scale 1e39", "set: bad number \"1e39\": too large for a float"},
        BadLine{"expect Board.speed = -1e39", "expect: bad number \"-1e39\": too large for a float"},
        BadLine{"set Board.spot (1, 1e39, 0)", "set: bad number \"1e39\": too large for a float in (1, 1e39, 0)"},
        BadLine{"slide /Canvas/Volume 1e300", "slide: bad number \"1e300\": too large for a float"},
        BadLine{"setting Speed float 1e39", "setting: bad number \"1e39\": too large for a float"},
        BadLine{"expect //Title text \"Bus Game", "unterminated string"},
        BadLine{"set Board.spot (1, 2", "unterminated ("},
        BadLine{"click", "click: missing target"},
        BadLine{"set Board.lives", "set: missing value"},
        BadLine{"expect /Canvas/Play", "expect: missing check"},
        BadLine{"expect", "expect: missing what to expect"},
        BadLine{"expect /Canvas/Play shiny",
                "expect: bad check \"shiny\" (active, inactive, visible, hidden, interactable, not-interactable, "
                "gone, = VALUE, = null or text \"...\")"},
        BadLine{"expect Board.lives = three", "expect: bad value \"three\""},
        BadLine{"expect Board.Door = null now", "expect: unexpected now"},
        BadLine{"expect Board.spot = (1, x, 3)", "expect: bad number \"x\" in (1, x, 3)"},
        BadLine{"expect /Canvas/Play text Play", "expect: expected a \"quoted string\", found Play"},
        BadLine{"expect Board#0.lives = 3", "expect: bad target Board#0.lives: #N counts from 1"},
        BadLine{"expect Board.Levels[x] gone", "expect: bad target Board.Levels[x]: bad index [x]"},
        BadLine{"expect Board..lives = 3", "expect: bad target Board..lives: empty name"},
        BadLine{"expect setting Coins 3", "expect: expected = VALUE or absent, found 3"},
        BadLine{"expect count log \"Ad\" = many", "expect: bad number \"many\": expected a whole number, 0 or more"},
        BadLine{"expect count ads \"Ad\" = 1", "expect: expected log or analytics after count, found ads"},
        BadLine{"until //Loading active within", "until: missing seconds after within"},
        BadLine{"until //Loading active after 3", "until: unexpected after"},
        BadLine{"click /Canvas/Play twice", "click: unexpected twice"},
        BadLine{"call Board.coin Add 1", "call: expected TYPE or TYPE#N, found Board.coin"},
        BadLine{"call Board", "call: missing operation"},
        BadLine{"setting Coins bool 1", "setting: bad type \"bool\" (int, float or string)"},
        BadLine{"setting Coins int 1.5", "setting: bad number \"1.5\": expected a whole number"},
        BadLine{"setting Name string Bob", "setting: expected a \"quoted string\", found Bob"},
        BadLine{"spawn-trigger a/b \"Finish\"", "spawn-trigger: bad name \"a/b\": a root object's name has no /"},
        BadLine{"spawn-trigger Finish", "spawn-trigger: missing \"tag\""},
        BadLine{"slide /Canvas/Volume loud", "slide: bad number \"loud\""},
        BadLine{"app sideways", "app: expected background or foreground, found sideways"},
        // The line's own words come back escaped: a terminal would act on the control bytes.
        BadLine{"cl\x1b[2Jik /Canvas/Play", "unknown command \"cl\\u001b[2Jik\""},
        BadLine{"wait so\aon", "wait: bad number \"so\\u0007on\""},
        BadLine{"app side\x7fways", "app: expected background or foreground, found side\\u007fways"}));

TEST(AScript, WithErrorsIsRefusedWholeWithEveryError) {
    EXPECT_EQ(errors_of("wait 1\nclik //Play\nexpect Engine.scene = 0\nframes x\n"),
              (std::vector<std::string>{"line 2: unknown command \"clik\"",
                                        "line 4: frames: bad number \"x\": expected a whole number, 0 or more"}));
}

// The accepted side of the limits in the table above: the maximum itself is allowed, in plain or
// exponent form, and 3.4e38 still fits a float whose largest value is about 3.403e38.
TEST(AScript, TakesTheLongestWaitAndTheLargestFloat) {
    const Script s = parsed("wait 10000000\nframes 600000000\nuntil Engine.frame = 1 within 1e7\n"
                            "set Board.speed 3.4e38\n");
    ASSERT_EQ(s.commands.size(), 4U);
    EXPECT_EQ(std::get<app::console::RunFrames>(s.commands[0].action).frames, 600000000);
    EXPECT_EQ(std::get<app::console::RunFrames>(s.commands[1].action).frames, 600000000);
    // The limit after within is stored in frames, like a wait: 1e7 seconds times 60.
    EXPECT_EQ(std::get<app::console::Until>(s.commands[2].action).frames, 600000000);
}

TEST(AScript, ReadsPastAByteOrderMarkAtItsStartAndNowhereElse) {
    const Script s = parsed("\xEF\xBB\xBFwait 1\n");
    ASSERT_EQ(s.commands.size(), 1U);
    EXPECT_EQ(std::get<app::console::RunFrames>(s.commands[0].action).frames, 60);
    // These bytes come back as they were written, unlike the control bytes in the table above,
    // which are escaped.
    EXPECT_EQ(errors_of("wait 1\n\xEF\xBB\xBFwait 1\n"),
              std::vector<std::string>{"line 2: unknown command \"\xEF\xBB\xBFwait\""});
}

TEST(AScript, RefusesAnyCommandAfterQuit) {
    EXPECT_EQ(errors_of("quit\n# comments may follow\nwait 1\n"),
              std::vector<std::string>{"line 3: nothing may follow quit (line 1)"});
}

// Three hashes that must survive or vanish by position: one inside the word Board#2, one inside
// quotes, and two that begin a word and so start a comment.
TEST(AScript, ReadsAHashThatBeginsAWordAsACommentAndNoOtherHash) {
    const Script s = parsed("  # setup\nexpect Board#2.title = \"a # b\"   # the second board\n\n");
    ASSERT_EQ(s.commands.size(), 1U);
    const Command& c = s.commands.front();
    EXPECT_EQ(c.line, 2);
    // The stored text ends at the closing quote: the trailing comment and the spaces before it are
    // cut off.
    EXPECT_EQ(c.text, "expect Board#2.title = \"a # b\"");
    const auto& e = std::get<app::console::TargetExpectation>(std::get<app::console::Expect>(c.action).what);
    EXPECT_EQ(e.target.key, "Board");
    EXPECT_EQ(e.target.ordinal, 2);
    EXPECT_EQ(std::get<std::string>(e.check.value), "a # b");
}

TEST(AScript, TurnsSecondsIntoTheNearestWholeFrame) {
    const Script s =
        parsed("wait 0.5\nwait 0.01\nwait 0.008\nframes 7\nuntil //X active\nuntil //X active within 2.5\n");
    std::vector<std::int64_t> frames;
    for (const auto& c : s.commands) {
        if (const auto* f = std::get_if<app::console::RunFrames>(&c.action)) {
            frames.push_back(f->frames);
        } else {
            // get throws if the command is neither kind, so an unexpected command fails the test
            // instead of being skipped.
            frames.push_back(std::get<app::console::Until>(c.action).frames);
        }
    }
    // An until without within gets 7200 frames, which is 120 seconds; 2.5 seconds give 150.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{30, 1, 0, 7, 7200, 150}));
}

TEST(AScript, ReadsQuotedNamesInTargetsAndEveryKindOfStep) {
    const Script s = parsed(
        "expect /Canvas/\"Main Camera\".child[1].active = true\n"
        "expect //\"Garage Button\" visible\n"
        "expect tag:\"Pick Point\".position = (1, -2.5, 3e2)\n"
        "expect Level_Selection#3.Level_Buttons[3].child[1] gone\n");
    ASSERT_EQ(s.commands.size(), 4U);
    // Unwraps command i in two stages, the Expect and then its target check, and returns the
    // target by value. A command of another kind throws and fails the test.
    auto target = [&](std::size_t i) {
        return std::get<app::console::TargetExpectation>(std::get<app::console::Expect>(s.commands[i].action).what)
            .target;
    };
    using Head = app::console::Target::Head;
    // The quotes are gone from the key but the path keeps its slashes. What follows the path
    // splits into three steps: the name child, the index 1 and the name active.
    EXPECT_EQ(target(0).head, Head::path);
    EXPECT_EQ(target(0).key, "/Canvas/Main Camera");
    ASSERT_EQ(target(0).steps.size(), 3U);
    EXPECT_EQ(target(0).steps[0].name, "child");
    EXPECT_TRUE(target(0).steps[1].is_index());
    EXPECT_EQ(target(0).steps[1].index, 1);
    EXPECT_EQ(target(0).steps[2].name, "active");
    // The head records how the object is looked up, so the leading // and tag: are not part of the
    // key.
    EXPECT_EQ(target(1).head, Head::name);
    EXPECT_EQ(target(1).key, "Garage Button");
    EXPECT_EQ(target(2).head, Head::tag);
    EXPECT_EQ(target(2).key, "Pick Point");
    const auto& tuple = std::get<app::console::Tuple>(
        std::get<app::console::TargetExpectation>(std::get<app::console::Expect>(s.commands[2].action).what)
            .check.value);
    EXPECT_EQ(tuple.numbers, (std::vector<float>{1.0F, -2.5F, 300.0F}));
    EXPECT_EQ(target(3).ordinal, 3);
    // Level_Buttons, [3], child and [1]: each index is a step of its own, while #3 is the ordinal
    // and not a step.
    EXPECT_EQ(target(3).steps.size(), 4U);
}

// The kind comes from how the literal is written, before any operation is looked up: 3 is an
// integer, -2.5 a float. Inside script quotes, a backslash keeps a quote or another backslash as
// text.
TEST(AScript, ReadsEachLiteralAsTheKindItIsWritten) {
    const Script s = parsed("call Board Add 3 -2.5 true \"a \\\"b\\\" \\\\ c\"\n");
    const auto& args = std::get<app::console::Call>(s.commands.front().action).args;
    ASSERT_EQ(args.size(), 4U);
    EXPECT_EQ(std::get<std::int32_t>(args[0]), 3);
    EXPECT_EQ(std::get<float>(args[1]), -2.5F);
    EXPECT_EQ(std::get<bool>(args[2]), true);
    EXPECT_EQ(std::get<std::string>(args[3]), "a \"b\" \\ c");
}

TEST(AScript, ReadsEqualsNullAsItsOwnCheckAndAQuotedNullAsText) {
    const Script s = parsed("expect Board.Door = null\nexpect Board.title = \"null\"\nuntil Board.Door = null\n");
    // Expect and Until hold their condition in a member of the same type, so one reference serves
    // both and a single lambda can read either command.
    const auto check = [&](std::size_t i) {
        const auto& action = s.commands[i].action;
        const auto& what = std::holds_alternative<app::console::Expect>(action)
                               ? std::get<app::console::Expect>(action).what
                               : std::get<app::console::Until>(action).what;
        return std::get<app::console::TargetExpectation>(what).check;
    };
    EXPECT_EQ(check(0).kind, app::console::Check::Kind::null);
    // The quotes decide it: "null" is compared as a four-letter string, while a bare null is a
    // check of its own kind.
    EXPECT_EQ(check(1).kind, app::console::Check::Kind::equals);
    EXPECT_EQ(std::get<std::string>(check(1).value), "null");
    EXPECT_EQ(check(2).kind, app::console::Check::Kind::null);
}

// Only the grammar is tested: no world exists here, so names such as //Play need not refer to
// anything. quit has to stay last, since no command may follow it.
TEST(AScript, ReadsEveryCommandOfTheLanguage) {
    const Script s = parsed(
        "setting Coins int 5\nsetting Volume float 0.5\nsetting Name string \"Bus Driver\"\n"
        "wait 1\nframes 2\nuntil log \"ready\" within 3\ncall Board Reset\nclick //Play\nslide //Volume 0.5\n"
        "type //Name \"\"\nspawn-trigger Finish \"Finish Line\"\nenter /Finish\nstay /Finish\nexit /Finish\n"
        "collide /Wall\nset Board.lives 2\nexpect setting Coins = 5\nexpect setting Gone absent\n"
        "expect log \"a\"\nexpect no-log \"b\"\nexpect count log \"c\" = 2\nexpect analytics \"d\"\n"
        "expect count analytics \"e\" = 0\napp background\napp foreground\nquit\n");
    // One command per script line. The checks below use fixed positions, so a line inserted early
    // in the script shifts them.
    EXPECT_EQ(s.commands.size(), 26U);
    EXPECT_EQ(std::get<app::console::SpawnTrigger>(s.commands[10].action).tag, "Finish Line");
    // An empty quoted string counts as a given value, so a script can clear a field.
    EXPECT_EQ(std::get<app::console::TypeText>(s.commands[9].action).text, "");
    EXPECT_EQ(std::get<float>(std::get<app::console::WriteSetting>(s.commands[1].action).value), 0.5F);
}

}  // namespace console_parse_test
