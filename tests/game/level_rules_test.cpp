/*
 * Breaks a copy of the shipped level data in one way at a time and checks that the content rules
 * report exactly the expected errors. Each case edits files as plain text in a temporary folder
 * and loads them twice: first without the rules, to prove that the data still loads, then with
 * content_rules::check to collect the errors. The edits and several of the expected texts depend
 * on the exact wording and layout of the shipped files, so a change to those files can call for a
 * change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "engine/scene_data/scene_library.h"
#include "game/game_types.h"
#include "game/content_rules.h"

namespace level_rules_test {

// One edit of a shipped file: every `from` replaced by `to`, in order.
struct RulesEdit {
    // The path is relative to the root of the data folder.
    std::string file;
    std::vector<std::pair<std::string, std::string>> replace;
};

struct RulesCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest requires.
    std::string name;
    std::vector<RulesEdit> edits;
    // A text may start with file, line and column, as in "project.json:2:22:", and then stops
    // matching if lines move in that file. One edit can break two rules: a misspelt pickup tag is
    // unknown and also leaves its level without a pickup.
    std::vector<std::string> expected;  // each the text of exactly one error line, or a part of it
};

namespace {
// A list field as the shipped files write it, one entry a line, `indent` spaces before its key,
// up to the key that follows: cutting it out leaves the file well formed.
std::string rules_list_field(const std::string& key, const std::vector<std::string>& entries, int indent) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    // Starts at the key's quote, without the spaces before it: they stay in the file and indent
    // the key that follows once the field is cut out.
    std::string text = "\"" + key + "\": [\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The last entry takes no comma, as JSON requires.
        text += pad + "  \"" + entries[i] + (i + 1 < entries.size() ? "\",\n" : "\"\n");
    }
    // Takes in the comma after the list and the next key's indent, so the field must not be the
    // last in its object.
    return text + pad + "],\n" + pad;
}

std::vector<std::string> rules_level_roots() {
    std::vector<std::string> roots;
    // Ten levels, named from 1, although the tables that hold them count from 0.
    for (int level = 1; level <= 10; ++level) {
        roots.push_back("/Levels/Level_" + std::to_string(level));
    }
    return roots;
}
}  // namespace

// Holds no state: each case makes its own copy of the data in the test body, so one case's edits
// never reach another.
class BrokenLevelRule : public ::testing::TestWithParam<RulesCase> {};

TEST_P(BrokenLevelRule, IsReportedOnceWhereTheDesignerCanFixIt) {
    const auto data = fixtures::TempDir::with_shipped_data();
    for (const RulesEdit& e : GetParam().edits) {
        for (const auto& [from, to] : e.replace) {
            // replace() gives the number of places changed. Zero means that the shipped file no
            // longer has this text, and the case would then be testing unbroken data.
            EXPECT_NE(data.replace(e.file, from, to), 0U) << e.file << " has no " << from;
        }
    }
    // A library must still come back, or the errors below could stem from data that no longer
    // loads instead of from a broken rule.
    ASSERT_NE(engine::scene_data::load(data.path(), game::registry()).library, nullptr) << "the edit keeps the format";
    const auto errors = engine::scene_data::load(data.path(), game::registry(), {}, game::content_rules::check).errors;
    // Joined only for the failure messages, so that a mismatch shows the whole list of errors.
    std::string all;
    for (const auto& e : errors) {
        all += e + "\n";
    }
    for (const std::string& want : GetParam().expected) {
        // Matches by substring, so an expected text may leave out the position or the end of the
        // line. It must be found in one line: none means the rule is silent, two that it repeats
        // itself.
        const auto n = std::count_if(errors.begin(), errors.end(),
                                     [&](const std::string& e) { return e.find(want) != std::string::npos; });
        EXPECT_EQ(n, 1) << want << "\nin:\n" << all;
    }
    // Catches errors that no expected text names, which the counts above would let through.
    EXPECT_EQ(errors.size(), GetParam().expected.size()) << all;
}

// Each case pairs its edits with the errors they must cause. Cutting out the level roots gives
// two, one for the unset table and one because no level could be won; the misspelt tag in the
// ambience template gives one, at the template, however many copies the scene places. The function
// at the end turns the case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    LevelRules, BrokenLevelRule,
    ::testing::Values(
        RulesCase{"misspelt_pickup",
                  {{"levels/level_3.json", {{R"("tag": "Pick_Point")", R"("tag": "Pick_Pont")"}}}},
                  {R"(levels/level_3.json:89:18: /children/7/children/0/tag: unknown tag "Pick_Pont"; did you mean "Pick_Point"?)",
                   R"(scene2.json:54:15: /objects/0/components/0/fields/Levels/2: level 3 (/Levels/Level_3) has 0 trigger volumes tagged "Pick_Point"; it needs exactly one)"}},
        RulesCase{"tag_without_its_trailing_blank",
                  {{"levels/level_7.json", {{R"("tag": "Air_port_Door ")", R"("tag": "Air_port_Door")"}}}},
                  {R"(unknown tag "Air_port_Door"; did you mean "Air_port_Door "?)",
                   R"(scene2.json:1:1: no trigger volume is tagged "Air_port_Door "; the bus's rule for it never runs)"}},
        RulesCase{"pickup_outside_its_parking_point",
                  {{"levels/level_1.json",
                    {{R"("tag": "Check_Point")", "@swap@"},
                     {R"("tag": "Pick_Point")", R"("tag": "Check_Point")"},
                     {"@swap@", R"("tag": "Pick_Point")"}}}},
                  {R"(the "Pick_Point" volume /Levels/Level_1/Check_Point/Check_Point stands outside Start_Parking_Point entry 0 (/Levels/Level_1/Start_Parking_Point))"}},
        RulesCase{"two_finishes_and_no_check_point",
                  {{"levels/level_2.json", {{R"("tag": "Check_Point")", R"("tag": "End_Point")"}}}},
                  {R"(level 2 (/Levels/Level_2) has 2 trigger volumes tagged "End_Point")",
                   R"(level 2 (/Levels/Level_2) has no trigger volume tagged "Check_Point")",
                   R"(the "End_Point" volume /Levels/Level_2/Check_Point/Check_Point stands outside End_Parking_Point entry 1)"}},
        // The memory check picks quality level 3 on a device of 4 GB or more.
        RulesCase{"a_quality_preset_the_memory_check_picks_left_out",
                  {{"project.json",
                    {{R"(,
    { "name": "Ultra", "shadows": true, "texture_quality": 0, "anti_aliasing": 8 })",
                      ""}}}},
                  {"project.json:2:22: /quality_presets: RAMChecker (scene0.json) picks quality levels up to 3, so "
                   "the project needs 4 presets; it defines 3"}},
        RulesCase{"a_hole_in_a_per_level_table",
                  {{"scene2.json", {{R"("/Levels/Level_4/Drop_Pessengers")", "null"}}}},
                  {"GamePlay.Drop_Pessengers entry 3 is empty"}},
        // A table left out entirely is as broken as one with a hole, and without the level roots
        // no level could be won: both rules say so.
        RulesCase{"the_level_roots_left_out",
                  {{"scene2.json", {{rules_list_field("Levels", rules_level_roots(), 12), ""}}}},
                  {"/objects/0/components/0: GamePlay.Levels is not set on /GameController; it needs 10 entries",
                   "GamePlay.Levels is not set, so no level has its pickup and finish; none could be won"}},
        RulesCase{"a_garage_table_left_out",
                  {{"garage/garage_panel.json",
                    {{rules_list_field("campos",
                                       {"/Canvas/Garage_Panel/Camera_Anchors/Grill_View",
                                        "/Canvas/Garage_Panel/Camera_Anchors/Original_View",
                                        "/Canvas/Garage_Panel/Camera_Anchors/Interior_View",
                                        "/Canvas/Garage_Panel/Camera_Anchors/Hood_View"},
                                       8),
                      ""}}}},
                  {"customizationscript.campos is not set on /Canvas/Garage_Panel; it needs 4 entries"}},
        RulesCase{"a_sound_without_a_clip",
                  {{"scene2.json", {{R"("clip": "al_bashra", )", ""}}}},
                  {"Player.Al_Bashra: the audio source on /Sounds/Voices/Al_Bashra has no clip"}},
        RulesCase{"a_voice_line_without_its_subtitle",
                  {{"scene2.json",
                    {{R"({"type": "Subtitle", "fields": {"speaker": "Passenger", "line": "Please, some water!"}})",
                      R"({"type": "Light"})"}}}},
                  {"Player.pani_pila_do: the voice on /Sounds/Voices/pani_pila_do has no Subtitle with a line"}},
        RulesCase{"an_announcement_with_an_empty_line",
                  {{"scene2.json", {{R"("line": "Please fasten your seat belts.")", R"("line": "")"}}}},
                  {"GamePlay.Seat_belt_sound: the voice on /Sounds/Seat_belt_sound has no Subtitle with a line"}},
        RulesCase{"the_extra_trigger_off_at_the_start",
                  {{"scene2.json", {{R"("name": "Middle_trigger_3",)", R"("name": "Middle_trigger_3", "active": false,)"}}}},
                  {"/Middle_trigger_3 is off at the start"}},
        // Ten copies of the template, one line: at the template.
        RulesCase{"a_misspelt_tag_in_the_ambience_template",
                  {{"ambience/templates.json", {{R"("name": "Billboard",)", R"("name": "Billboard", "tag": "Wtaer",)"}}}},
                  {R"(ambience/templates.json:170:37: /0/children/7/tag: unknown tag "Wtaer"; did you mean "Water"?)"}}),
    [](const ::testing::TestParamInfo<RulesCase>& param) { return param.param.name; });

}  // namespace level_rules_test
