// What a person exploring the game asks the console (help and the lists), and the console a
// person types into line by line.

#include <istream>
#include <ostream>
#include <streambuf>
#include <utility>

#include <fmt/format.h>

#include "app/console/resolver.h"
#include "console_test_world.h"

namespace console_test::console_listing_test {

TEST_F(ConsoleWorld, ListsTheTypesSortedAndATypesOperationsAndFieldsInItsOwnOrder) {
    // Operations are not sorted: Rename comes before Reset and Post is last. Each name is followed
    // by its parameter types, and Reset, which takes none, stands alone.
    EXPECT_EQ(run("list ops Board\n"), 0);
    EXPECT_EQ(out.str(), "Add int\nRename string\nReset\nToggle bool\nSetSpeed float\nPost string float bool\n");

    EXPECT_EQ(run("list fields Board\n"), 0);
    // Each line goes on with what the registry holds of the field: its default, unit and description.
    EXPECT_EQ(out.str(),
              "title: string, designer, default \"\"\nspeed: float, designer, default 2\n"
              "lives: int, designer, default 3\nflag: bool, designer, default false\n"
              "spot: vector, designer, default (1, 2, 3)\ntint: color, designer, default (1, 0.5, 0, 1)\n"
              "Levels: list of object, designer, default []\nscores: list of int, designer, default [10, 20, 30]\n"
              "Door: Animator, designer, default none\nPanel: object, designer, default none\n"
              "coin: int, static, default 0\n");

    // Just the start of the line is compared, so Camera's default, unit and description can change
    // without breaking this test.
    EXPECT_EQ(run("list fields Camera\n"), 0);
    EXPECT_NE(out.str().find("far_clip: float, designer, default "), std::string::npos) << out.str();

    // The engine's own state, which `help` names as a target.
    EXPECT_EQ(run("list fields Engine\n"), 0);
    // time_scale is the one entry here without "read-only", and it shows its allowed range
    // instead.
    EXPECT_EQ(out.str(),
              "scene: int, state, read-only\ntime_scale: float, 0 or more, state\n"
              "listener_volume: float, state, read-only\nquality_level: int, state, read-only\n"
              "sleep_timeout: int, state, read-only\nsky: string, state, read-only\nframe: int, state, read-only\n"
              "input_mode: string, state, read-only\n");
    // A target that has no operations is no error: the list succeeds and prints nothing.
    EXPECT_EQ(run("list ops Engine\n"), 0);
    EXPECT_EQ(out.str(), "");

    EXPECT_EQ(run("list fields AudioSource\n"), 0);
    EXPECT_NE(out.str().find("plays: int, state, read-only\n"), std::string::npos) << out.str();

    EXPECT_EQ(run("list types\n"), 0);
    const std::string types = out.str();
    std::vector<std::string> names;
    // Cuts the output at each newline. Text after the last newline would not be counted, so the
    // size check below also needs the final type's line to be ended.
    for (std::size_t start = 0, end = 0; (end = types.find('\n', start)) != std::string::npos; start = end + 1) {
        names.push_back(types.substr(start, end - start));
    }
    EXPECT_EQ(names.size(), registry.types().size());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "Board"), names.end());
}

TEST_F(ConsoleWorld, ListsObjectsAsTargetsWithTheirComponentsAndState) {
    build();
    // The space in this name makes the list print it in quotes, in the form of a target. The
    // object is made after the others and is listed last; the order is not alphabetical.
    world().create_object("Main Camera");
    EXPECT_EQ(run("list objects\n"), 0);
    EXPECT_EQ(out.str(),
              "/Canvas [Board] 5 children\n/Level_1 1 child\n/Level_2\n/Door [Animator]\n/Second [Board]\n"
              "/Bus [Player, Rigidbody, Renderer] 1 child\n/Gate [BoxCollider]\n/Wall [BoxCollider]\n"
              "/Music [AudioSource]\n/\"Main Camera\"\n");

    // These are the five children counted for /Canvas above. The count takes in direct children
    // alone: Close, which sits below Win_Panel, is not part of it.
    EXPECT_EQ(run("list objects /Canvas\n"), 0);
    EXPECT_EQ(out.str(),
              "/Canvas/Win_Panel inactive, 1 child\n/Canvas/Play [Button, Text]\n/Canvas/Locked [Button]\n"
              "/Canvas/Volume [Slider]\n/Canvas/Name [InputField]\n");

    // Any target that reaches an object: a field that refers to one, a component (its object).
    EXPECT_EQ(run("list objects /Canvas/Win_Panel\nlist objects Board.Levels[0]\nlist objects Board#2\n"), 0);
    EXPECT_EQ(out.str(), "/Canvas/Win_Panel/Close [Button] hidden\n/Level_1/Spot\n");
}

TEST_F(ConsoleWorld, AListOfWhatDoesNotExistFailsAndPrintsNothingElse) {
    build();
    struct Case {
        const char* line;
        const char* fail;
    };
    // All of these lines parse; they fail when they run, once the name is looked up in the
    // registry or the scene. Board.lives does resolve, but to the number 3, which has no children
    // to list.
    for (const Case& c : {
             Case{"list ops Boards", "expected to list the operations of Boards, found no component type named \"Boards\""},
             Case{"list fields Nope", "expected to list the fields of Nope, found no component type named \"Nope\""},
             Case{"list objects /Nope", "expected to list the objects under /Nope, found no object at /Nope"},
             Case{"list objects Board.lives", "expected to list the objects under Board.lives, found 3, not a scene object"},
             Case{"list objects Board.colour",
                  "expected to list the objects under Board.colour, found no \"colour\" on Board (a Board on /Canvas)"},
         }) {
        EXPECT_EQ(run(std::string(c.line) + "\n"), 1) << c.line;
        EXPECT_EQ(out.str(), std::string("FAIL line 1: ") + c.fail + "\n");
    }
}

TEST(AListLine, IsRefusedWhenItNamesNoSubjectOrTooMuch) {
    // These lines are refused by the parser alone, with no world to look anything up in. That is
    // why Board.coin is turned down for its form, where the unknown type "Boards" in the test
    // above gets as far as running.
    for (const auto& [line, error] : std::vector<std::pair<std::string, std::string>>{
             {"list", "line 1: list: missing types, ops TYPE, fields TYPE or objects [TARGET]"},
             {"list things", "line 1: list: expected types, ops, fields or objects, found things"},
             {"list ops", "line 1: list: missing target"},
             {"list ops Board.coin", "line 1: list: expected TYPE, found Board.coin"},
             {"list fields /Canvas", "line 1: list: expected TYPE, found /Canvas"},
             {"list types Board", "line 1: list: unexpected Board"},
             {"list objects /A /B", "line 1: list: unexpected /B"},
             {"help me", "line 1: help: unexpected me"},
         }) {
        auto parsed = app::console::parse_line(line, 1);
        // Asserted because std::get below throws if the line parsed after all.
        ASSERT_TRUE(std::holds_alternative<app::console::ParseError>(parsed)) << line;
        EXPECT_EQ(app::console::describe(std::get<app::console::ParseError>(parsed)), error);
    }
}

TEST_F(ConsoleWorld, HelpNamesEveryCommand) {
    EXPECT_EQ(run("help\n"), 0);
    for (const char* command : {"wait", "frames", "until", "click", "slide", "type", "call", "spawn-trigger", "enter",
                                "stay", "exit", "collide", "set", "setting", "app", "autopilot", "quit", "expect",
                                "list types", "list ops", "list fields", "list objects", "help"}) {
        // The command is searched for as plain text anywhere in the output, so help's order and
        // layout are free to change.
        EXPECT_NE(out.str().find(command), std::string::npos) << command;
    }
}

TEST_F(ConsoleWorld, EveryEngineNameTheListGivesIsOneATargetReaches) {
    build();
    // The names come from the same list that the console gives out, so a name added there is tried
    // here without a change to the test.
    for (const app::console::EngineName& e : app::console::engine_state_names()) {
        // `gone` does not hold for a name that is there, so status 1 is the wanted result. The
        // status alone would not tell that from a failure to find the name, hence the look at the
        // message below.
        EXPECT_EQ(run(fmt::format("wait 0\nexpect Engine.{} gone\n", e.name)), 1) << e.name;
        EXPECT_EQ(out.str().find("in Engine ("), std::string::npos) << out.str();
    }
}

TEST_F(ConsoleWorld, TheConsoleRunsEachLineAsItComesAndGoesOnPastABadOne) {
    build();
    const int status = interact(
        "expect Engine.frame = 0\n"
        "clik /Canvas/Play\n"           // cannot be read
        "click /Canvas/Locked\n"        // does not hold
        "\n"
        "click /Canvas/Play   # +5\n"
        "frames 2\n"
        "expect Board.coin = 5\n"
        "expect Engine.frame = 1\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.str(),
              "line 2: unknown command \"clik\"\n"
              "FAIL line 3: expected to click /Canvas/Locked, found it not interactable\n");
    // The frames stood still between lines: only `frames 2` ran any (its first builds the scene).
    EXPECT_EQ(steps, 2);
    // The click on Play took effect although two lines before it had failed.
    EXPECT_EQ(Board::coin, 5);
    EXPECT_EQ(calls, std::vector<std::string>{"begin"});
    std::vector<std::string> logged;
    for (const auto& e : log.recorded()) {
        // The log can hold other kinds of event, so the script's commands are picked out first.
        if (e["ev"] == "script") {
            logged.push_back(e["cmd"].get<std::string>());
        }
    }
    // A command that was read is logged even if it then fails, like the click on Locked. The
    // unreadable line and the blank one leave no entry, and the trailing "# +5" is cut from the
    // logged text.
    EXPECT_EQ(logged, (std::vector<std::string>{"expect Engine.frame = 0", "click /Canvas/Locked",
                                                "click /Canvas/Play", "frames 2", "expect Board.coin = 5",
                                                "expect Engine.frame = 1"}));
}

namespace {
// Output that keeps what had been flushed, apart from what was only written.
class ListingTestFlushWatch : public std::stringbuf {
public:
    [[nodiscard]] const std::string& flushed() const { return flushed_; }

protected:
    // std::ostream reaches this through flush(). It copies the whole buffer, not just what is new,
    // so flushed() grows over the run and holds all output up to the latest flush.
    int sync() override {
        flushed_ = str();
        return 0;
    }

private:
    std::string flushed_;
};

// Input handed over a line at a time, as a pipe from a driving program would; it notes what the
// output had flushed each time the console asked for more.
class ListingTestLineFeed : public std::streambuf {
public:
    // The watch is kept by reference and must outlive the feed, so the test declares it first.
    // Each line must end in a newline: without one the reader would ask for the next piece while
    // still on the same line.
    ListingTestLineFeed(std::vector<std::string> lines, const ListingTestFlushWatch& watch)
        : lines_(std::move(lines)), watch_(watch) {}
    [[nodiscard]] const std::vector<std::string>& seen() const { return seen_; }

protected:
    // The stream calls this when it has used up the current line and wants more, which is the
    // moment the console would wait on a real pipe. The flushed text is noted before anything is
    // handed over, and also when the input has ended, so four lines leave five entries.
    int_type underflow() override {
        seen_.push_back(watch_.flushed());
        if (next_ == lines_.size()) {
            return traits_type::eof();
        }
        // The read pointers set below point into this string, so it has to be a member that lives
        // on after the call, and they must be set anew each time it is assigned. A blank line is
        // given as a newline, never as an empty string, because front() needs a character.
        current_ = lines_[next_++];
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        // to_int_type keeps a byte with its high bit set from being taken for the end of the
        // input.
        return traits_type::to_int_type(current_.front());
    }

private:
    std::vector<std::string> lines_;
    const ListingTestFlushWatch& watch_;
    std::vector<std::string> seen_;
    std::string current_;
    std::size_t next_ = 0;
};
}  // namespace

TEST_F(ConsoleWorld, TheConsoleHasFlushedEveryAnswerBeforeItWaitsForTheNextLine) {
    ListingTestFlushWatch watch;
    std::ostream watched(&watch);
    ListingTestLineFeed feed({"clik /Canvas/Play\n", "\n", "list ops Board\n", "expect Engine.frame = 3\n"}, watch);
    std::istream typed(&feed);
    // Calls the console directly, since the fixture's own output does not record flushes. The
    // status is 1 for the unreadable line and the failed expectation.
    EXPECT_EQ(app::console::interact(typed, world(), watched, false, begin_run, step_run), 1);
    const std::string parse_error = "line 1: unknown command \"clik\"\n";
    const std::string ops = "Add int\nRename string\nReset\nToggle bool\nSetSpeed float\nPost string float bool\n";
    // After a line that cannot be read and after a blank one, as after any other.
    EXPECT_EQ(feed.seen(), (std::vector<std::string>{"", parse_error, parse_error, parse_error + ops,
                                                     parse_error + ops + "FAIL line 4: expected Engine.frame = 3, found 0\n"}));
}

TEST_F(ConsoleWorld, TheConsoleEndsAtQuitAtTheEndOfTheRunOrOfItsInput) {
    build();
    // `quit` ends the session without a message, and `frames 5` after it is never run, which
    // leaves steps at 1.
    EXPECT_EQ(interact("frames 1\nquit\nframes 5\n"), 0);
    EXPECT_TRUE(world().quit_requested());
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(out.str(), "");

    frame_cap = steps + 3;
    // Here the run ends while `frames 10` is under way, and that is announced. The expectation
    // after it is not tried: at frame 1 it would have failed, adding a FAIL line and turning the
    // status to 1.
    EXPECT_EQ(interact("frames 10\nexpect Engine.frame = 0\n"), 0);
    EXPECT_EQ(out.str(), "The run is over: the game quit at frame 1\n");
}

TEST_F(ConsoleWorld, TheConsoleBuildsTheSceneAfterItsLastLineWhenNoLineRanFrames) {
    // Neither line runs a frame, so the scene is still unbuilt when the input ends. The console
    // then calls begin once and takes no step, and the settings lines have worked without a scene.
    EXPECT_EQ(interact("setting Coins int 3\nexpect setting Coins = 3\n"), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"begin"});
    EXPECT_EQ(steps, 0);
}

TEST_F(ConsoleWorld, AtATerminalTheConsoleGreetsAndPromptsForEachLine) {
    // The line holds and so prints nothing, which leaves the two prompts side by side in the
    // output, closed by a newline when the input ends.
    EXPECT_EQ(interact("expect Engine.frame = 0\n", true), 0);
    const std::string text = out.str();
    EXPECT_TRUE(text.starts_with("busgame console: type help")) << text;
    EXPECT_TRUE(text.ends_with("> > \n")) << text;  // one prompt for the line, one that met the end
}

}  // namespace console_test::console_listing_test
