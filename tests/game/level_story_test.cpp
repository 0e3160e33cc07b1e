// The event log tells a session's story: a level's start, win and leaving, its cut-scenes, what the
// bus ran into and what the garage sold. Wins and purchases are on disk before the log tells of
// them, and a balance at the top of the int range stays there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/components/ui.h"
#include "game/garage/customizationscript.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"
#include "level_world.h"

namespace level_story_test {

namespace {
using game::customizationscript;
using game::GamePlay;
using game::Level_Selection;
using game_test::LevelWorld;

constexpr int story_menu = 1;
constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();

// The kinds of the events recorded since `from`, in order, keeping only those named in `kinds`.
std::vector<std::string> story(const LevelWorld& w, const std::vector<std::string>& kinds, std::size_t from = 0) {
    std::vector<std::string> out;
    const auto& all = w.log.recorded();
    for (std::size_t i = from; i < all.size(); ++i) {
        const std::string kind = all[i]["ev"].get<std::string>();
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
            out.push_back(kind == "setting" ? "setting " + all[i]["key"].get<std::string>() : kind);
        }
    }
    return out;
}
}  // namespace

TEST(LevelStory, AWinIsSavedBeforeTheLogTellsOfIt) {
    LevelWorld w;
    Level_Selection::Level_No = 4;
    w.world.settings().set_int("coin", 2500);
    w.start_scene(game::scene_index::gameplay);
    const auto starts = w.events("level_start");
    ASSERT_EQ(starts.size(), 1U);
    EXPECT_EQ(starts[0]["level"], 4);
    EXPECT_EQ(starts[0]["time"], 0.0);
    EXPECT_EQ(starts[0]["coins"], 2500);

    const std::size_t before = w.log.recorded().size();
    w.run_seconds(3.0);
    w.world.set_time_scale(0.0F);  // a pause does not count as time in the level
    w.run_seconds(5.0);
    w.world.set_time_scale(1.0F);
    w.game_play().Win();
    EXPECT_EQ(story(w, {"setting", "settings_flushed", "level_win"}, before),
              (std::vector<std::string>{"setting coin", "setting Levels", "settings_flushed", "level_win"}));
    EXPECT_EQ(w.store->flush(), 0) << "nothing of the win is left unsaved";
    const auto wins = w.events("level_win");
    ASSERT_EQ(wins.size(), 1U);
    EXPECT_EQ(wins[0]["level"], 4);
    EXPECT_NEAR(wins[0]["time"].get<double>(), 3.0, 1e-9);
    EXPECT_EQ(wins[0]["coins"], 3500);
}

TEST(LevelStory, LeavingALevelSaysHowWithTheLevelAndTheBalance) {
    struct Way {
        void (GamePlay::*press)();
        const char* event;
    };
    for (const Way way : {Way{&GamePlay::Home, "level_home"}, Way{&GamePlay::Restart, "level_restart"},
                          Way{&GamePlay::Next, "level_next"}}) {
        SCOPED_TRACE(way.event);
        LevelWorld w;
        Level_Selection::Level_No = 6;
        w.world.settings().set_int("coin", 700);
        w.start_scene(game::scene_index::gameplay);
        w.run_seconds(2.0);
        (w.game_play().*way.press)();
        const auto told = w.events(way.event);
        ASSERT_EQ(told.size(), 1U);
        EXPECT_EQ(told[0]["level"], 6) << "the level being left, not the next one";
        EXPECT_NEAR(told[0]["time"].get<double>(), 2.0, 1e-9);
        EXPECT_EQ(told[0]["coins"], 700);
    }
}

TEST(LevelStory, TheBalanceSaturatesAtTheTopOfTheIntRange) {
    for (const std::int32_t balance : {top - 999, top - 1, top}) {
        SCOPED_TRACE(balance);
        LevelWorld w;
        w.world.settings().set_int("coin", balance);
        w.start_scene(game::scene_index::gameplay);
        w.game_play().Win();
        EXPECT_EQ(GamePlay::coin, top);
        EXPECT_EQ(w.world.settings().get_int("coin", 0), top) << "a wrapped, negative balance must never be saved";
        EXPECT_EQ(w.events("level_win").back()["coins"], top);
    }
}

TEST(LevelStory, TheStartCutSceneStartsAndEndsOrIsSkipped) {
    const std::vector<std::string> kinds{"cutscene_start", "cutscene_skip", "cutscene_end"};
    {
        LevelWorld w;
        w.start_scene(game::scene_index::gameplay);
        w.run_seconds(30.0);
        EXPECT_EQ(story(w, kinds), (std::vector<std::string>{"cutscene_start", "cutscene_end"}));
        EXPECT_EQ(w.events("cutscene_end")[0]["cutscene"], "start");
    }
    {
        LevelWorld w;
        w.start_scene(game::scene_index::gameplay);
        w.game_play().Start_Skip_Code();
        w.run_seconds(30.0);
        EXPECT_EQ(story(w, kinds), (std::vector<std::string>{"cutscene_start", "cutscene_skip"}))
            << "a skipped cut-scene never ends by itself";
    }
}

// A skip is told only while its cut-scene plays: a reward that arrives in the second after the
// cut-scene's end, or long after, still hands the bus back but tells of no skip; a second skip
// tells nothing either.
TEST(LevelStory, ASkipIsToldOnlyWhileItsCutScenePlays) {
    struct Moment {
        const char* what;
        double past_end;  // seconds past the cut-scene's end when the skips come; negative: before it
        int skips;
        bool told;
    };
    const Moment moments[] = {
        {"while it plays", -1.0, 1, true},
        {"twice while it plays", -1.0, 2, true},
        {"in the second after its end", 0.5, 1, false},
        {"long after its end", 5.0, 1, false},
    };
    const std::vector<std::string> kinds{"cutscene_start", "cutscene_skip", "cutscene_end"};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        {
            LevelWorld w;
            w.start_scene(game::scene_index::gameplay);
            w.run_seconds(w.game_play().Start_Time_Line_Duration.at(0) + m.past_end);
            for (int i = 0; i < m.skips; ++i) {
                w.game_play().Start_Skip_Code();
            }
            EXPECT_EQ(story(w, kinds), (std::vector<std::string>{"cutscene_start", m.told ? "cutscene_skip"
                                                                                         : "cutscene_end"}));
        }
        {
            game_test::DrivingWorld w;
            const std::size_t before = w.log.recorded().size();
            w.enter(w.volume("Middle", "Middle_TimeLine_2"));
            w.run_seconds(w.game_play().Middle_TimeLine_2_Duration.at(0) + m.past_end);
            for (int i = 0; i < m.skips; ++i) {
                w.game_play().Middle_2_skip_btn();
            }
            EXPECT_EQ(story(w, kinds, before), (std::vector<std::string>{"cutscene_start", m.told ? "cutscene_skip"
                                                                                                 : "cutscene_end"}));
            EXPECT_TRUE(w.has_control()) << "every skip hands the bus back";
        }
    }
}

// Started again while its earlier run goes on, a cut-scene plays until the later run ends: the
// earlier run's end does not make a skip in between tell of nothing.
TEST(LevelStory, ASkipOfACutSceneStartedAgainIsTold) {
    game_test::DrivingWorld w;
    const std::size_t before = w.log.recorded().size();
    const double duration = w.game_play().Middle_TimeLine_2_Duration.at(0);
    w.player().start_sequence(w.game_play().Middle_TimeLine_2_Code());
    w.run_seconds(1.0);
    w.player().start_sequence(w.game_play().Middle_TimeLine_2_Code());
    w.run_seconds(duration - 0.5);  // past the earlier run's end, before the later one's
    w.game_play().Middle_2_skip_btn();
    EXPECT_EQ(story(w, {"cutscene_start", "cutscene_skip", "cutscene_end"}, before),
              (std::vector<std::string>{"cutscene_start", "cutscene_start", "cutscene_end", "cutscene_skip"}));
}

TEST(LevelStory, AMiddleCutSceneIsNamedByItsNumber) {
    game_test::DrivingWorld w;
    const std::size_t before = w.log.recorded().size();
    w.enter(w.volume("Middle", "Middle_TimeLine_2"));
    w.game_play().Middle_2_skip_btn();
    EXPECT_EQ(story(w, {"trigger_enter", "cutscene_start", "cutscene_skip"}, before),
              (std::vector<std::string>{"trigger_enter", "cutscene_start", "cutscene_skip"}));
    EXPECT_EQ(w.events("cutscene_start").back()["cutscene"], "middle_2");
    EXPECT_EQ(w.events("cutscene_skip").back()["cutscene"], "middle_2");
}

TEST(LevelStory, TheBusTellsWhatItEntersLeavesAndHits) {
    game_test::DrivingWorld w;
    // A tag that matches no row is told too: that is how a misspelt volume shows.
    w.enter(w.volume("Nowhere", "Bus ha jahaz nhi"));
    w.exit(w.volume("Splash", "Water"));
    engine::SceneObject& car = w.volume("Car", "Player");
    w.collide(car);
    const auto entered = w.events("trigger_enter");
    ASSERT_EQ(entered.size(), 1U);
    EXPECT_EQ(entered[0]["tag"], "Bus ha jahaz nhi");
    EXPECT_EQ(entered[0]["obj"], "/Nowhere");
    ASSERT_EQ(w.events("trigger_exit").size(), 1U);
    EXPECT_EQ(w.events("trigger_exit")[0]["tag"], "Water");
    ASSERT_EQ(w.events("collision").size(), 1U);
    EXPECT_EQ(w.events("collision")[0]["tag"], "Player");
}

class GaragePurchases : public ::testing::Test {
protected:
    static customizationscript& open_garage(LevelWorld& w) {
        w.start_scene(story_menu);
        w.at("/Canvas/Main_Menue_Panel").set_active(true);
        w.at("/Canvas/Main_Menue_Panel/Garage_Button").get_component<engine::Button>()->click();
        w.step();
        return *w.at("/Canvas/Garage_Panel").get_component<customizationscript>();
    }
};

TEST_F(GaragePurchases, EveryPurchaseIsSavedBeforeTheLogTellsOfIt) {
    LevelWorld w;
    w.world.settings().set_int("coin", 3500);
    customizationscript& g = open_garage(w);
    g.bluebtn("blue");
    g.CarNumber(3);
    std::size_t before = w.log.recorded().size();
    g.BuyMethodpaint();
    EXPECT_EQ(story(w, {"settings_flushed", "purchase"}, before),
              (std::vector<std::string>{"settings_flushed", "purchase"}));
    EXPECT_EQ(w.store->flush(), 0);
    const engine::Json bus = w.events("purchase").back();
    EXPECT_EQ(bus["item"], "bus");
    EXPECT_EQ(bus["bus"], 3);
    EXPECT_EQ(bus["paint"], "blue");
    EXPECT_EQ(bus["price"], 3000);
    EXPECT_EQ(bus["coins"], 500);

    g.CarNumber(1);
    g.ButtonFunctionhood("hood2");
    g.BuyMethodhoods();
    g.ButtonFunctiointeriorlights("btn4");
    g.interiorlightsapply();  // the interior lights' buy button
    EXPECT_EQ(w.store->flush(), 0);
    const auto bought = w.events("purchase");
    ASSERT_EQ(bought.size(), 3U);
    EXPECT_EQ(bought[1]["item"], "hoods");
    EXPECT_EQ(bought[1]["choice"], "hood2");
    EXPECT_EQ(bought[2]["item"], "interior lights");
    EXPECT_EQ(bought[2]["choice"], "btn4");
}

// The purchase tells what the apply applied: a value past the family's variants (grill lights
// have three) is remembered by the preview but applies nothing, so the purchase names no choice.
TEST_F(GaragePurchases, APurchaseNamesTheVariantThatWasApplied) {
    struct Case {
        void (customizationscript::*preview)(const std::string&);
        const char* value;
        void (customizationscript::*buy)();
        const char* choice;  // null: the purchase names none
        const char* record;  // the record key the apply sets; null: none is set
    };
    for (const Case& c : {
             Case{&customizationscript::ButtonFunctiongrilllights, "btn3", &customizationscript::BuyMethodgrills,
                  "btn3", "grill2"},
             Case{&customizationscript::ButtonFunctiongrilllights, "btn5", &customizationscript::BuyMethodgrills,
                  nullptr, nullptr},
             Case{&customizationscript::ButtonFunctionsteelframes, "btn4",
                  &customizationscript::BuyMethodsteelgrillframe, nullptr, nullptr},
             Case{&customizationscript::ButtonFunctionmonumants, "btn4", &customizationscript::BuyMethodmounumats,
                  "btn4", "monmnt3"},
             Case{&customizationscript::ButtonFunctionhood, "btn1", &customizationscript::BuyMethodhoods, nullptr,
                  nullptr},
         }) {
        SCOPED_TRACE(c.value);
        LevelWorld w;
        customizationscript& g = open_garage(w);
        (g.*c.preview)(c.value);
        (g.*c.buy)();
        const auto bought = w.events("purchase");
        ASSERT_EQ(bought.size(), 1U);
        EXPECT_EQ(bought[0]["choice"], c.choice != nullptr ? engine::Json(c.choice) : engine::Json());
        if (c.record != nullptr) {
            EXPECT_EQ(w.world.settings().get_int(c.record, 0), 1);
        }
        EXPECT_EQ(w.world.settings().get_int("car1", 0), 1) << "the bus is recorded either way";
    }
}

TEST_F(GaragePurchases, AFailedPurchaseTellsNothing) {
    LevelWorld w;
    w.world.settings().set_int("coin", 2999);
    customizationscript& g = open_garage(w);
    g.CarNumber(4);
    g.BuyMethodpaint();
    g.CarNumber(2);
    g.BuyMethodhoods();  // parts fit bus 1 only
    g.interiorlightsapply();  // nothing chosen
    EXPECT_TRUE(w.events("purchase").empty());
}

}  // namespace level_story_test
