// Outside input that would exhaust the memory (a huge file, a device that never ends) is refused at
// a stated cap with one line, and what stays under the cap reads as before.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/ads_file.h"
#include "app/console/script.h"
#include "app/report/ad_report.h"
#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"
#include "console_test_world.h"

namespace input_caps_test {

namespace {
namespace fs = std::filesystem;

// 2^20 = 1048576 bytes, the cap these tests expect for a whole ads file, for a whole script and
// for a single line of an event log. The tests use exactly this size and one byte more, so a cap
// that is off by one in either direction fails.
constexpr std::size_t mebibyte = std::size_t{1} << 20U;
// 65536 bytes, the cap for one line of a script or of console input, not counting its line break.
constexpr std::size_t line_cap = std::size_t{64} << 10U;

// `size` bytes of JSON: an empty object padded with blanks.
std::string padded_object(std::size_t size) { return "{" + std::string(size - 2, ' ') + "}"; }

// `size` bytes of script: comment lines, the last one cut to fit.
std::string padded_script(std::size_t size) {
    // 37 bytes with its line break, far under the line cap, so a padded script can only run into
    // the cap on the whole file.
    const std::string line = "# a comment that says nothing at all\n";
    std::string text;
    // Whole lines go in while they fit, and blanks fill what is left. For 1048576 bytes that is
    // 28339 lines (1048543 bytes) and 33 blanks.
    while (text.size() + line.size() <= size) {
        text += line;
    }
    return text + std::string(size - text.size(), ' ');
}

const std::string event = R"({"f":0,"t":0.0,"scene":0,"ev":"script","line":1,"cmd":"wait 1"})";

// An event of exactly `size` bytes: the same event, its command padded.
std::string event_of(std::size_t size) {
    const std::string head = R"({"f":0,"t":0.0,"scene":0,"ev":"script","line":1,"cmd":")";
    // The 2 stands for the closing quote and brace. `size` must be at least head.size() + 2, or
    // the unsigned subtraction wraps round to a huge count.
    return head + std::string(size - head.size() - 2, 'w') + "\"}";
}

// Keeps the run's store inside the test's own temporary directory and limits the run to one
// second. The caller adds the script or ads file under test.
app::RunOptions run_options(const fixtures::TempDir& dir) {
    app::RunOptions options;
    options.data_dir = dir.path() / "data";
    options.scenes = BUSGAME_SOURCE_DATA;
    options.seconds = 1.0;
    return options;
}

}  // namespace

TEST(InputCaps, AnAdsFileIsReadUpToItsCapAndRefusedPastIt) {
    const fixtures::TempDir dir;
    // Blanks between the braces are JSON whitespace, so the padding changes the file's size but
    // not its value.
    const fs::path at_cap = dir.write("at_cap.json", padded_object(mebibyte));
    EXPECT_TRUE(std::holds_alternative<platform::ads::NetworkConfig>(app::read_ads_file(at_cap)));

    const fs::path over = dir.write("over.json", padded_object(mebibyte + 1));
    const auto read = app::read_ads_file(over);
    // Has to stop the test on failure, because std::get below throws when the variant holds the
    // config.
    ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(read));
    EXPECT_EQ(std::get<std::vector<std::string>>(read),
              std::vector<std::string>{"--ads: " + over.string() + " is larger than an ads file may be (1 MiB)"});

    // The same file through a whole run: the reader's line comes first, then the runner's closing
    // line.
    app::RunOptions options = run_options(dir);
    options.ads = over;
    const fixtures::CapturedRun run = fixtures::run_game_captured(options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "--ads: " + over.string() +
                           " is larger than an ads file may be (1 MiB)\n--ads: the file has problems; nothing was run\n");
}

TEST(InputCaps, AScriptIsReadUpToItsCapAndRefusedPastIt) {
    const fixtures::TempDir dir;
    app::RunOptions options = run_options(dir);
    options.script = dir.write("at_cap.play", padded_script(mebibyte));
    EXPECT_EQ(fixtures::run_game_captured(options).status, 0);

    options.script = dir.write("over.play", padded_script(mebibyte + 1));
    // A directory the accepted run did not use, so a store found here could only come from the
    // refused one.
    options.data_dir = dir.path() / "untouched";
    const fixtures::CapturedRun run = fixtures::run_game_captured(options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "--script: " + options.script->string() + " is larger than a script may be (1 MiB)\n");
    EXPECT_FALSE(fs::exists(options.data_dir / "settings.sqlite")) << "nothing was run";
}

TEST(InputCaps, AScriptLinePastTheLineCapIsAParseError) {
    // Lengths count the "# " but not the line break: 2 + 65534 is exactly the cap and passes, 2 +
    // 65535 is one over. The third case has no line break at its end and is still refused. The
    // last shows that parsing goes on after a refused line, and that a line of nothing but blanks
    // is measured too.
    const struct {
        std::string text;
        std::vector<int> refused_lines;
    } cases[] = {
        {"wait 0\n# " + std::string(line_cap - 2, 'x') + "\nwait 0\n", {}},
        {"wait 0\n# " + std::string(line_cap - 1, 'x') + "\nwait 0\n", {2}},
        {"# " + std::string(line_cap - 1, 'x'), {1}},
        {"wait " + std::string(line_cap, '1') + "\n" + std::string(line_cap + 1, ' ') + "\n", {1, 2}},
    };
    for (const auto& [text, refused_lines] : cases) {
        auto parsed = app::console::parse(text);
        std::vector<int> refused;
        // Null when the text parsed, which leaves `refused` empty as the first case expects.
        if (const auto* errors = std::get_if<std::vector<app::console::ParseError>>(&parsed)) {
            for (const auto& e : *errors) {
                refused.push_back(e.line);
                EXPECT_EQ(e.message, "longer than a line may be (64 KiB)");
            }
        }
        // Prints the size on failure, since the text itself runs to 64 KiB or more.
        EXPECT_EQ(refused, refused_lines) << text.size();
    }
}

using console_test::ConsoleWorld;

TEST_F(ConsoleWorld, AConsoleLinePastTheLineCapEndsTheSessionWithStatusTwo) {
    build();
    // The line is refused as soon as it passes the cap: what follows it is never read.
    EXPECT_EQ(interact("frames 1\n" + std::string(line_cap + 1, 'x') + "\nframes 5\n"), 2);
    EXPECT_EQ(out.str(), "line 2: longer than a line may be (64 KiB); the console stops here\n");
    // The one step comes from `frames 1`; reading on to `frames 5` would have added more.
    EXPECT_EQ(steps, 1);

    // Clears the first session's refusal, so the empty output expected below belongs to the second
    // session alone.
    out.str({});
    EXPECT_EQ(interact("# " + std::string(line_cap - 2, 'x') + "\nframes 1\n"), 0);
    EXPECT_EQ(out.str(), "");
}

TEST(InputCaps, AReportReadsItsLogLineByLineAndRefusesALinePastTheLineCap) {
    const fixtures::TempDir dir;
    // An event log's line may be 1 MiB, not 64 KiB. The torn case ends in the first 20 bytes of an
    // event and is still read. An overlong line is refused both between good events and as an
    // unfinished last line, under its own line number.
    const struct {
        const char* name;
        std::string text;
        std::string says;  // empty: read
    } cases[] = {
        {"at_cap.jsonl", event + "\n" + event_of(mebibyte) + "\n", ""},
        {"torn_at_cap.jsonl", event + "\n" + event_of(mebibyte) + "\n" + event.substr(0, 20), ""},
        {"over.jsonl", event + "\n" + event_of(mebibyte + 1) + "\n" + event + "\n",
         ":2: a line is longer than an event log's lines may be (1 MiB)"},
        {"over_at_end.jsonl", event + "\n" + event + "\n" + event_of(mebibyte + 1),
         ":3: a line is longer than an event log's lines may be (1 MiB)"},
    };
    for (const auto& [name, text, says] : cases) {
        const fs::path file = dir.write(name, text);
        std::ostringstream out;
        std::ostringstream err;
        const int status = app::report::run_ad_report(file, app::report::ReportForm::text, out, err);
        if (says.empty()) {
            EXPECT_EQ(status, 0) << name << ": " << err.str();
        } else {
            EXPECT_EQ(status, 2) << name;
            EXPECT_EQ(err.str(), file.string() + says + "\n") << name;
            // The good events before the long line must not leave half a report behind.
            EXPECT_EQ(out.str(), "") << name;
        }
    }
}

// A huge file with no newline (a sparse file reads as zeros) stops at the first line's cap.
TEST(InputCaps, AReportOfAHugeSparseFileStopsAtItsFirstLine) {
    const fixtures::TempDir dir;
    const fs::path file = dir.write("sparse.jsonl", "");
    // Grows the empty file to 1 GiB, 1024 times the line cap, without writing its content.
    fs::resize_file(file, std::uintmax_t{1} << 30U);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::report::run_ad_report(file, app::report::ReportForm::json, out, err), 2);
    EXPECT_EQ(err.str(), file.string() + ":1: a line is longer than an event log's lines may be (1 MiB)\n");
}

}  // namespace input_caps_test
