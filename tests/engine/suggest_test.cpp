#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_data/suggest.h"

namespace suggest_test {

namespace {
using engine::scene_data::nearest_name;

const std::vector<std::string_view> suggest_test_tags{"Pick_Point", "End_Point", "AC", "Day", "Air_port_Door ",
                                                      "Middle_TimeLine_1", "Middle_TimeLine_2"};
}  // namespace

struct SuggestCase {
    std::string_view word;
    std::optional<std::string> expected;
};

class NearestName : public ::testing::TestWithParam<SuggestCase> {};

TEST_P(NearestName, OffersTheKnownNameASlipWasMeantToBeAndNothingElse) {
    EXPECT_EQ(nearest_name(GetParam().word, suggest_test_tags), GetParam().expected) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(
    Suggest, NearestName,
    ::testing::Values(SuggestCase{"Pick_Pont", "Pick_Point"},           // a letter left out
                      SuggestCase{"Pikc_Point", "Pick_Point"},          // two letters swapped: one slip
                      SuggestCase{"pick_point", "Pick_Point"},          // case
                      SuggestCase{"Air_port_Door", "Air_port_Door "},   // the trailing blank the table has
                      SuggestCase{"Dya", "Day"},                        // short words allow one slip
                      SuggestCase{"Middle_TimeLine_3", "Middle_TimeLine_1"},  // a tie goes to the first listed
                      SuggestCase{"Pick_Point", std::nullopt},          // known: nothing to suggest
                      SuggestCase{"AB", std::nullopt},                  // too short to tell a slip from a word
                      SuggestCase{"Bus_Stop", std::nullopt},            // merely different
                      SuggestCase{"", std::nullopt}));

TEST(EditDistance, CountsInsertsDeletesReplacementsAndSwaps) {
    using engine::scene_data::edit_distance;
    EXPECT_EQ(edit_distance("", ""), 0U);
    EXPECT_EQ(edit_distance("", "abc"), 3U);
    EXPECT_EQ(edit_distance("kitten", "sitting"), 3U);
    EXPECT_EQ(edit_distance("ab", "ba"), 1U);
    EXPECT_EQ(edit_distance("abc", "ca"), 3U);  // a swap is not followed by edits inside it
}

}  // namespace suggest_test
