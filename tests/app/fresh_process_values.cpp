// Every app test starts from the process-wide values of a new app (the game's statics: the level
// chosen, the coins), as each would in a process of its own. Several tests here run whole sessions
// in-process, and the programs may run many tests in one process.

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "game/game_types.h"

namespace fresh_process_values {

namespace {
class FreshProcessValues : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override { game::registry().reset_statics(); }
};

// The framework owns its listeners and deletes them at exit.
const bool fresh_process_values_listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessValues);
    return true;
}();
}  // namespace

}  // namespace fresh_process_values
