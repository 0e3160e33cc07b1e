// A reference the scene data left empty, or a table too short for the level, is named in the error
// line by its type and the registry's name of the field (an entry by its index), never by a
// second spelling.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "game/level/game_play.h"
#include "game/level/player.h"
#include "game/shell/ram_checker.h"
#include "level_world.h"

namespace field_names_test {

namespace {
using game::GamePlay;
}  // namespace

// One broken field and the line it must cause. The act spoils the field and then calls the code
// that uses it. The text in "what" describes the case and is also turned into the test's name, so
// it has to differ between cases.
struct FieldNamesCase {
    const char* what;
    std::function<void(game_test::DrivingWorld&)> act;
    std::string line;
};

// gtest finds this by argument lookup, so it must stay in the namespace of the struct. It makes a
// failing case print its description.
void PrintTo(const FieldNamesCase& c, std::ostream* out) { *out << c.what; }

class FieldNamesInErrorLines : public ::testing::TestWithParam<FieldNamesCase> {};

TEST_P(FieldNamesInErrorLines, NameTheFieldAsTheRegistryDoes) {
    game_test::DrivingWorld w;
    // The line must be absent first; otherwise the single match expected afterwards might not come
    // from the act. Exactly one is asked for, so reporting the same field twice also fails.
    ASSERT_EQ(w.count_lines(GetParam().line), 0);
    GetParam().act(w);
    EXPECT_EQ(w.count_lines(GetParam().line), 1) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Driving, FieldNamesInErrorLines,
    ::testing::Values(
        FieldNamesCase{"an object", [](auto& w) { w.game_play().Pause_panel = {}; w.game_play().Pause_code(); },
                       "GamePlay.Pause_panel is not set or gone"},
        FieldNamesCase{"an entry of a list",
                       [](auto& w) {
                           w.game_play().Music.at(0) = {};
                           w.game_play().Music_Play();
                       },
                       "GamePlay.Music[0] is not set or gone"},
        FieldNamesCase{"a per-level table too short",
                       [](auto& w) {
                           // With the table emptied, the message must give both the index wanted
                           // and the size found, here entry 0 of 0.
                           w.game_play().Level_materials.clear();
                           w.game_play().ChangeFirstMaterial();
                       },
                       "GamePlay.Level_materials has no entry 0 (it holds 0)"},
        FieldNamesCase{"a material", [](auto& w) { w.game_play().Night = nullptr; w.game_play().Night_code(); },
                       "Night is not set"},
        FieldNamesCase{"a field of the bus",
                       [](auto& w) {
                           w.player().Angry_Sound = {};
                           w.player().start_sequence(w.player().Angry_Code());
                       },
                       "Player.Angry_Sound is not set or gone"},
        FieldNamesCase{"a field of a shell component",
                       [](auto& w) {
                           // The lambda's parameter is generic, so "template" is needed for the
                           // compiler to read the angle brackets as a template argument. The step
                           // that follows gives the new component the frame in which it reports.
                           w.world.create_object("Eye").template add_component<game::RAMChecker>();
                           w.step();
                       },
                       "RAMChecker.Camera is not set or gone"}),
    [](const auto& case_info) {
        // gtest accepts letters, digits and underscores in these names, so spaces and hyphens are
        // replaced: "a per-level table too short" becomes "a_per_level_table_too_short". Another
        // punctuation mark in a description would need handling here too.
        std::string name = case_info.param.what;
        for (char& c : name) {
            c = (c == ' ' || c == '-') ? '_' : c;
        }
        return name;
    });

}  // namespace field_names_test
