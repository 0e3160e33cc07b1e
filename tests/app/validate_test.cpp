#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/run_options.h"
#include "app/scene_source.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"
#include "game/game_types.h"

namespace validate_test {

namespace {

// The shipped data with one text of a file put in place of another.
struct Edit {
    std::string file;
    std::string from;
    std::string to;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A second of `busgame run` on `scenes`, with a store of its own below `dir`.
fixtures::CapturedRun run_on(const fixtures::TempDir& dir, const std::filesystem::path& scenes) {
    app::RunOptions options;
    options.data_dir = dir.path() / "store";
    options.scenes = scenes;
    options.seconds = 1.0;
    return fixtures::run_game_captured(options);
}

}  // namespace

TEST(Validate, TheShippedDataKeepsTheLevelRules) {
    std::ostringstream out;
    EXPECT_EQ(app::validate_scenes(BUSGAME_SOURCE_DATA, game::registry(), out), 0) << out.str();
    EXPECT_EQ(out.str(), "scene data is valid: 3 scene(s)\n");
}

// The autopilot would "win" this level with nobody picked up; the validator stops it first.
TEST(Validate, AMisspeltPickupTagFailsWithTheTagItWasMeantToBe) {
    const auto data = fixtures::TempDir::with_shipped_data();
    ASSERT_EQ(data.replace("levels/level_5.json", R"("tag": "Pick_Point")", R"("tag": "Pick_Pont")"), 1U);

    std::ostringstream out;
    const int status = app::validate_scenes(data.path(), game::registry(), out);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.str().find(R"(levels/level_5.json:88:18: /children/7/children/0/tag)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(R"(unknown tag "Pick_Pont"; did you mean "Pick_Point"?)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("2 error(s)\n"), std::string::npos) << out.str();
}

// Each banner slot's position and size is one of the SDK's numbers; one past them in the list
// would pass the check and then leave the first scene unbuilt.
TEST(Validate, ABannerPositionOrSizeOutsideItsNumbersIsAnError) {
    for (const std::string field : {"_AdPosition", "adSize"}) {
        for (const std::string value : {"99", "7", "-1", "-2147483648"}) {
            const auto data = fixtures::TempDir::with_shipped_data();
            const std::string from = field == "adSize" ? "[0, 6, 1]" : "[0, 1, 6]";
            const std::string to = "[0, 1, " + value + "]";
            ASSERT_EQ(data.replace("scene0.json", "\"_BannerAdUnit." + field + "\": " + from,
                                   "\"_BannerAdUnit." + field + "\": " + to),
                      1U);
            std::ostringstream out;
            EXPECT_EQ(app::validate_scenes(data.path(), game::registry(), out), 1) << field << " " << value;
            // The third entry's place in the shipped file's line.
            const std::string place = field == "adSize" ? "21:44" : "20:49";
            EXPECT_EQ(out.str(), "scene0.json:" + place +
                                     ": /objects/0/components/0/fields/_BannerAdUnit." + field +
                                     "/2: expected an int from 0 to 6, found " + value + "\n1 error(s)\n");
        }
    }
}

// The run refuses what the check refuses, with the very lines the check prints, and runs nothing.
TEST(Validate, TheRunRefusesWhatTheCheckRefusesWithTheSameLines) {
    const std::vector<Edit> edits = {
        {"scene0.json", R"("_BannerAdUnit._AdPosition": [0, 1, 6])", R"("_BannerAdUnit._AdPosition": [0, 1, 99])"},
        {"scene0.json", R"("_BannerAdUnit.adSize": [0, 6, 1])", R"("_BannerAdUnit.adSize": [-1, 6, 1])"},
        {"levels/level_5.json", R"("tag": "Pick_Point")", R"("tag": "Pick_Pont")"},
        // The screens' layout: a control too small for a thumb, a translation too long for its box.
        {"scene1.json", R"("size": [96, 96, 0], "anchor_min": [1, 0, 0], "anchor_max": [1, 0, 0], "position": [-60, 76, 0])",
         R"("size": [40, 96, 0], "anchor_min": [1, 0, 0], "anchor_max": [1, 0, 0], "position": [-60, 76, 0])"},
        {"strings.json", R"("Exit": "خروج")", R"("Exit": "اخرج من اللعبة الآن وعد إلينا قريبا يا صديقي العزيز")"},
    };
    for (const Edit& edit : edits) {
        const auto data = fixtures::TempDir::with_shipped_data();
        ASSERT_EQ(data.replace(edit.file, edit.from, edit.to), 1U) << edit.to;
        std::ostringstream check;
        ASSERT_EQ(app::validate_scenes(data.path(), game::registry(), check), 1) << edit.to;
        std::vector<std::string> expected = lines_of(check.str());
        expected.back() += " in the scene data; nothing was run";

        const fixtures::TempDir store("store");
        const fixtures::CapturedRun run = run_on(store, data.path());
        EXPECT_EQ(run.status, 1) << edit.to;
        EXPECT_EQ(lines_of(run.err), expected) << edit.to;
        EXPECT_FALSE(std::filesystem::exists(store.path() / "store" / "settings.sqlite")) << "nothing was run";
    }
}

// A value the check lets through and the field still refuses (an ad only the SDK hands out) leaves
// a scene unbuilt: the run says so on standard error, naming the scene and the value, and fails.
TEST(Validate, ASceneThatCannotBeBuiltEndsTheRunWithAnErrorLine) {
    const auto data = fixtures::TempDir::with_shipped_data();
    ASSERT_EQ(data.replace("scene0.json", R"("_TestMode": true,)", R"("_TestMode": true, "_appOpenAd": 5,)"), 1U);
    std::ostringstream check;
    ASSERT_EQ(app::validate_scenes(data.path(), game::registry(), check), 0) << check.str();

    const fixtures::TempDir store("store");
    const fixtures::CapturedRun run = run_on(store, data.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "busgame: scene 0 cannot be built: AdmobManager._appOpenAd on /AdsController refused 5; "
                       "the run stopped\n");
}

}  // namespace validate_test
