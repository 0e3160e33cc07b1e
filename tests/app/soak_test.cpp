// Sessions played one after another in one process leave nothing behind: after each, back at the
// menu, the world holds as many objects, components, sequences and listeners as after the first,
// and the ads SDK stand-in as many ads and banner views. The soak benchmark plays twenty sessions
// driven by the autopilot; three with the levels won at once keep the suite quick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/soak_session.h"
#include "common/temp_dir.h"
#include "game/ads/ads_controller.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"

namespace soak_test {

namespace {
void soak_test_reset_statics() {
    game::Level_Selection::Level_No = 0;
    game::GamePlay::coin = 0;
    game::GamePlay::clickCounter = 0;
    game::GamePlay::instance = {};
    game::AdsController::Instance = {};
}
}  // namespace

class Soak : public ::testing::Test {
protected:
    void SetUp() override { soak_test_reset_statics(); }
    void TearDown() override { soak_test_reset_statics(); }
};

TEST_F(Soak, ThreeSessionsInOneProcessLeaveTheCountsFlat) {
    const fixtures::TempDir dir;
    fixtures::SoakGame game(dir.path() / "data", BUSGAME_SOURCE_DATA);
    ASSERT_TRUE(game.opened());
    std::vector<fixtures::SoakCounts> counts;
    for (int session = 0; session < 3; ++session) {
        ASSERT_EQ(game.play(false), "");
        counts.push_back(fixtures::soak_counts(game.world()));
    }
    for (std::size_t i = 1; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i], counts[0]) << "after session " << i + 1 << ": " << counts[i].describe()
                                        << "\nafter the first: " << counts[0].describe();
    }
}

}  // namespace soak_test
