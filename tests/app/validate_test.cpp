/*
 * Runs the scene validator over the shipped data and over a temporary directory with one tag
 * misspelt, checking both the status it returns and the report it writes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scene_source.h"
#include "common/temp_dir.h"
#include "game/game_types.h"

namespace validate_test {

TEST(Validate, TheShippedDataKeepsTheLevelRules) {
    std::ostringstream out;
    EXPECT_EQ(app::validate_scenes(BUSGAME_SOURCE_DATA, game::registry(), out), 0) << out.str();
    EXPECT_EQ(out.str(), "scene data is valid: 3 scene(s)\n");
}

// The autopilot would "win" this level with nobody picked up; the validator stops it first.
TEST(Validate, AMisspeltPickupTagFailsWithTheTagItWasMeantToBe) {
    const auto data = fixtures::TempDir::with_shipped_data();
    // Exactly one replacement, or the report below would not be about this edit alone.
    ASSERT_EQ(data.replace("levels/level_5.json", R"("tag": "Pick_Point")", R"("tag": "Pick_Pont")"), 1U);

    std::ostringstream out;
    const int status = app::validate_scenes(data.path(), game::registry(), out);
    EXPECT_EQ(status, 1);
    // File, line and column, then the path inside the JSON; lines added above the tag in that
    // level move the 71.
    EXPECT_NE(out.str().find(R"(levels/level_5.json:71:18: /children/7/children/0/tag)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(R"(unknown tag "Pick_Pont"; did you mean "Pick_Point"?)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("2 error(s)\n"), std::string::npos) << out.str();
}

}  // namespace validate_test
