#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/scene_source.h"
#include "game/game_types.h"

namespace validate_test {

namespace {
namespace fs = std::filesystem;
}  // namespace

TEST(Validate, TheShippedDataKeepsTheLevelRules) {
    std::ostringstream out;
    EXPECT_EQ(app::validate_scenes(BUSGAME_SOURCE_DATA, game::registry(), out), 0) << out.str();
    EXPECT_EQ(out.str(), "scene data is valid: 3 scene(s)\n");
}

// The autopilot would "win" this level with nobody picked up; the validator stops it first.
TEST(Validate, AMisspeltPickupTagFailsWithTheTagItWasMeantToBe) {
    const fs::path dir = fs::temp_directory_path() / ("validate_test_pick_pont_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(BUSGAME_SOURCE_DATA, dir, fs::copy_options::recursive);
    const fs::path level = dir / "levels" / "level_5.json";
    std::stringstream text;
    text << std::ifstream(level).rdbuf();
    std::string s = text.str();
    const std::string tag = R"("tag": "Pick_Point")";
    s.replace(s.find(tag), tag.size(), R"("tag": "Pick_Pont")");
    std::ofstream(level, std::ios::binary) << s;

    std::ostringstream out;
    const int status = app::validate_scenes(dir, game::registry(), out);
    fs::remove_all(dir);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.str().find(R"(levels/level_5.json:71:18: /children/7/children/0/tag)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(R"(unknown tag "Pick_Pont"; did you mean "Pick_Point"?)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("2 error(s)\n"), std::string::npos) << out.str();
}

}  // namespace validate_test
