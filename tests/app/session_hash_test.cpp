// The whole first run's event log, held to a stored hash. Work that means to make the game faster
// must leave what the game does alone, byte for byte; a change that means to change behaviour
// updates the hash below in its own commit and says why.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"

namespace session_hash_test {

namespace {
// FNV-1a over the log's bytes: enough to tell a changed log, and the same on every machine.
std::uint64_t session_fnv1a(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The log of `busgame run --fresh --autoplay` with the default seed.
std::string whole_session_log(const fixtures::TempDir& dir) {
    app::RunOptions options;
    options.fresh = true;
    options.autoplay = true;
    options.data_dir = dir.path() / "data";
    options.events = (dir.path() / "events.jsonl").string();
    options.scenes = BUSGAME_SOURCE_DATA;
    const fixtures::CapturedRun run = fixtures::run_game_captured(options);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("level 10 won"), std::string::npos) << run.out;
    std::ifstream in(options.events);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(SessionHash, TheWholeFirstRunsEventLogIsTheOneOnRecord) {
    const fixtures::TempDir dir;
    const std::string log = whole_session_log(dir);
    const auto lines = std::count(log.begin(), log.end(), '\n');
    // On a mismatch, `busgame run --fresh --autoplay --events FILE` before and after the change,
    // and a diff of the two files, shows what moved.
    EXPECT_EQ(fmt::format("{:016x} {}", session_fnv1a(log), lines), "8a63b55365697d65 2986");
}

}  // namespace session_hash_test
