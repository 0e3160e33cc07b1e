// The runner's frame dumps: the render frame at a simulated time written as JSON once that frame
// has been stepped, and every dump it cannot make refused before the run, or said at its end.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include "app/run_arguments.h"
#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"
#include "engine/core/event_log.h"

namespace frame_dump_test {

namespace {
namespace fs = std::filesystem;

// Options for a headless run of the given length that keeps its data under the test's own folder,
// so no test meets another's store. Callers add the dumps and may change the length afterwards;
// the refusal test relies on the "data" folder name when it aims a dump at the store inside it.
app::RunOptions fresh_run(const fixtures::TempDir& dir, double seconds) {
    app::RunOptions options;
    options.data_dir = dir.path() / "data";
    options.scenes = BUSGAME_SOURCE_DATA;
    options.fresh = true;
    options.seconds = seconds;
    return options;
}

engine::Json read_json(const fs::path& file) {
    std::ifstream in(file);
    return engine::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Searches the dump's "ui" list in order and gives the first item with exactly this path, or null
// when none has it. The pointer is into `frame`, so the parsed dump must outlive it.
const engine::Json* ui_item(const engine::Json& frame, const std::string& path) {
    for (const auto& item : frame["ui"]) {
        if (item["path"] == path) {
            return &item;
        }
    }
    return nullptr;
}

// The message CLI gives `--frame-dump-at TEXT`, empty when it takes it.
std::string parse_error(const std::string& text) {
    CLI::App command{"run"};
    app::RunArguments args;
    app::add_run_options(command, args);
    try {
        // CLI11 takes a vector of arguments last first, so the value stands before its option
        // here. In the usual order the text would not be read as the option's value.
        command.parse(std::vector<std::string>{text, "--frame-dump-at"});
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    return {};
}
}  // namespace

TEST(FrameDump, AFreshRunsDumpAtEightSecondsHoldsTheMenuCanvasByPath) {
    const fixtures::TempDir dir;
    app::RunOptions options = fresh_run(dir, 9.0);
    // The later dump is listed first, so the run may not count on the list being in time order.
    // Nothing here makes the "shots" folder: the run has to.
    options.frame_dumps = {{8.0, (dir.path() / "shots" / "menu.json").string()},
                           {0.0, (dir.path() / "first.json").string()}};
    const auto run = fixtures::run_game_captured(options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const engine::Json menu = read_json(dir.path() / "shots" / "menu.json");
    // Sixty frames make a simulated second, so 8.0 s is frame 8 x 60 = 480, well inside the 9 s
    // run.
    EXPECT_EQ(menu["frame"], 480);
    EXPECT_EQ(menu["time"], 8.0);
    EXPECT_EQ(menu["scene"], 1);
    EXPECT_EQ(menu["viewport"], (engine::Json{{"width", 1920}, {"height", 1080}}));
    ASSERT_FALSE(menu["cameras"].empty());
    EXPECT_EQ(menu["cameras"][0]["main"], true);
    const engine::Json* wheel = ui_item(menu, "/Canvas/Control_Panel/Steering_Wheel");
    ASSERT_NE(wheel, nullptr) << menu.dump();
    EXPECT_EQ((*wheel)["widget"], "Button");
    const engine::Json* title = ui_item(menu, "/Canvas/Control_Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["kind"], "text_run");
    EXPECT_EQ(ui_item(menu, "/Canvas/Main_Menue_Panel"), nullptr) << "not shown before the control is chosen";

    EXPECT_EQ(read_json(dir.path() / "first.json")["frame"], 0) << "the first frame, once stepped";
}

TEST(FrameDump, ASpecThatIsNotSecondsAndAFileIsRefused) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string expected = "--frame-dump-at: expected SECONDS:FILE (SECONDS from 0 to 10000000), found ";
    // The first two texts have no colon to split at. The next four have one, but what stands
    // before it is no number from 0 to 10000000: 2e7 is 20000000. "8:" passes that check and fails
    // on its file, hence the other message. An empty error means the text is taken.
    const std::vector<Case> cases{
        {"8", expected + "8"},
        {"menu.json", expected + "menu.json"},
        {"x:menu.json", expected + "x:menu.json"},
        {"-1:menu.json", expected + "-1:menu.json"},
        {"nan:menu.json", expected + "nan:menu.json"},
        {"2e7:menu.json", expected + "2e7:menu.json"},
        {"8:", "--frame-dump-at: an empty path names nothing, found 8:"},
        {"8.5:a:b.json", ""},  // a file name may hold a colon
        {"0:menu.json", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_error(c.text), c.error) << c.text;
    }
}

TEST(FrameDump, ADumpTheRunCannotMakeIsRefusedBeforeAnythingRuns) {
    const fixtures::TempDir dir;
    std::ofstream(dir.path() / "a_file") << "x";
    fs::create_directories(dir.path() / "a_folder");
    struct Case {
        double seconds;
        fs::path file;
        std::string error;
    };
    // The time case sits just past the edge: 10 s at 60 frames a second is frames 0 to 599, and
    // 599 / 60 = 9.983, so a dump at 10.0 s has no frame.
    const std::vector<Case> cases{
        {8.0, dir.path() / "a_folder", "cannot write " + (dir.path() / "a_folder").string() + " (Is a directory)"},
        {8.0, dir.path() / "a_file" / "menu.json",
         "cannot write " + (dir.path() / "a_file" / "menu.json").string() + " (Not a directory)"},
        {10.0, dir.path() / "late.json", "10 s is past the run's end (9.983 s is its last frame)"},
        {8.0, dir.path() / "data" / "settings.sqlite",
         (dir.path() / "data" / "settings.sqlite").string() + " is the saved game's store"},
    };
    for (const Case& c : cases) {
        app::RunOptions options = fresh_run(dir, 10.0);
        options.events = (dir.path() / "events.jsonl").string();
        // Written anew for each case, so a run that opened its event log before refusing the dump
        // would be caught by the changed text.
        std::ofstream(options.events) << "the last run's log\n";
        options.frame_dumps = {{c.seconds, c.file.string()}};
        const auto run = fixtures::run_game_captured(options);
        EXPECT_EQ(run.status, 2) << c.file;
        EXPECT_EQ(run.err, "--frame-dump-at: " + c.error + "; nothing was run\n");
        std::ifstream events(options.events);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(events), {}), "the last run's log\n") << "left as it was";
        EXPECT_FALSE(fs::exists(dir.path() / "late.json"));
    }
}

TEST(FrameDump, ARunThatEndsBeforeItsDumpSaysSoAndFails) {
    const fixtures::TempDir dir;
    app::RunOptions options = fresh_run(dir, 60.0);
    // Drops the 60 s just set, leaving the one-second script to decide when the run ends.
    options.seconds.reset();
    options.script = dir.write("short.play", "wait 1\n");
    options.frame_dumps = {{5.0, (dir.path() / "late.json").string()}};
    const auto run = fixtures::run_game_captured(options);
    // Status 1, not the 2 of a refusal: the run did take place, and the missed dump was known only
    // at its end.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "--frame-dump-at: the run ended at 1.000 s, before 5 s; " + (dir.path() / "late.json").string() +
                           " was not written\n");
    EXPECT_FALSE(fs::exists(dir.path() / "late.json"));
}

}  // namespace frame_dump_test
