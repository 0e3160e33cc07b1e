// Sessions played one after another in one process leave nothing behind: after each, back at the
// menu, the world holds as many objects, components, sequences and listeners as after the first,
// and the ads SDK stand-in as many ads and banner views. The soak benchmark plays twenty sessions
// driven by the autopilot; three with the levels won at once keep the suite quick.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/soak_session.h"
#include "common/temp_dir.h"

namespace soak_test {

TEST(Soak, ThreeSessionsInOneProcessLeaveTheCountsFlat) {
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
