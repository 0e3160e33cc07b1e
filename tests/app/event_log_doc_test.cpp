// The event-log section of docs/console.md shows a jq one-liner that lists each level's start and
// win; it must run as written on a log the runner wrote, a killed run's torn last line included.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"
#include "game/common/scene_index.h"

namespace event_log_doc_test {

namespace {
namespace fs = std::filesystem;

// The documented command line, with the log file it names.
std::string documented_jq_line() {
    std::ifstream doc(fs::path(BUSGAME_SOURCE_DATA) / ".." / "docs" / "console.md");
    std::string line;
    bool in_section = false;
    while (std::getline(doc, line)) {
        if (line.rfind("## ", 0) == 0) {
            in_section = line == "## The event log";
        }
        if (in_section && line.rfind("jq ", 0) == 0) {
            return line;
        }
    }
    return {};
}

std::string shell_output(const std::string& command) {
    const std::unique_ptr<std::FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    for (std::size_t n = 0; pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
        out.append(buffer.data(), n);
    }
    return out;
}
}  // namespace

TEST(EventLogDoc, TheJqLineListsEachLevelsStartAndWin) {
    const std::string line = documented_jq_line();
    ASSERT_FALSE(line.empty()) << "no jq line in the event-log section";
    const std::string documented_file = "play-data/events.jsonl";
    ASSERT_NE(line.find(documented_file), std::string::npos) << line;

    const fixtures::TempDir dir;
    app::RunOptions options;
    options.start_scene = game::scene_index::gameplay;
    options.level = 9;
    options.autoplay = true;
    options.fresh = true;
    options.data_dir = dir.path() / "play-data";
    options.events = (dir.path() / documented_file).string();
    options.scenes = BUSGAME_SOURCE_DATA;
    const fixtures::CapturedRun run = fixtures::run_game_captured(options);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, 17), "level 10 won at 2") << run.out;
    std::ofstream(dir.path() / documented_file, std::ios::app) << "{\"f\":9,\"ev\":\"level_st";  // a kill's torn line

    const std::string listed = shell_output("cd '" + dir.path().string() + "' && " + line + " 2>&1");
    EXPECT_EQ(listed,
              "{\"ev\":\"level_start\",\"level\":9,\"time\":0,\"coins\":0}\n"
              "{\"ev\":\"level_win\",\"level\":9,\"time\":131.667,\"coins\":1000}\n");
}

}  // namespace event_log_doc_test
