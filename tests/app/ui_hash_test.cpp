// What the screens hold from launch to the first win, held to a stored hash as the event log is:
// the UI's draw list (every quad, frame, text run and clip, where the layout puts it and how it
// looks) at the moments the window's screenshot script pictures. A change that means to move or restyle a screen
// updates the hash below in its own commit and says why; one that means only to make the game
// faster or tidier leaves it alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"

namespace ui_hash_test {

namespace {
std::uint64_t fnv1a(const std::string& bytes, std::uint64_t hash = 14695981039346656037ULL) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The moments the window's screenshot script marks, from the splash to the first win panel.
const std::vector<double> moments{1.0, 6.3, 7.4, 7.65, 8.15, 8.7, 13.5, 16.7, 17.2, 24.3, 83.0, 146.1};
}  // namespace

TEST(UiHash, TheScreensOfTheWholeFirstRunAreTheOnesOnRecord) {
    const fixtures::TempDir dir;
    app::RunOptions options;
    options.fresh = true;
    options.data_dir = dir.path() / "data";
    options.scenes = BUSGAME_SOURCE_DATA;
    options.script = std::filesystem::path(BUSGAME_SOURCE_DATA).parent_path() / "tests" / "window" / "from_launch.play";
    const std::vector<double>& at = moments;
    for (std::size_t i = 0; i < at.size(); ++i) {
        options.frame_dumps.push_back(app::FrameDumpRequest{at[i], (dir.path() / fmt::format("f{}.json", i)).string()});
    }
    const fixtures::CapturedRun run = fixtures::run_game_captured(options);
    ASSERT_EQ(run.status, 0) << run.err;
    std::uint64_t hash = 14695981039346656037ULL;
    std::size_t items = 0;
    for (const auto& dump : options.frame_dumps) {
        std::ifstream in(dump.file);
        const auto frame = nlohmann::json::parse(in);
        items += frame.at("ui").size();
        hash = fnv1a(frame.at("ui").dump(), hash);
    }
    // On a mismatch, `busgame run --fresh --script tests/window/from_launch.play --frame-dump-at
    // S:FILE` before and after the change, at the moments above, and a diff of the dumps, shows
    // what moved.
    EXPECT_EQ(fmt::format("{:016x} {}", hash, items), "7f2b152cb104b600 547");
}

}  // namespace ui_hash_test
