/*
 * Opens the garage panel in the menu scene and checks the places where a choice leaves its mark:
 * the objects shown, the integer settings and the log. The tests drive customizationscript in two
 * stages. A preview or a CarNumber call picks something and shows it, then a Buy or apply call
 * writes the settings keys for what was picked, so the pick has to come first. The current bus is
 * the static carNumber, while ownership and the balance are read back from the settings of the
 * test's own world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/components/rendering.h"
#include "engine/components/ui.h"
#include "game/garage/customizationscript.h"
#include "level_world.h"

namespace garage_test {

namespace {
using game::customizationscript;
using game_test::LevelWorld;

const std::string panel = "/Canvas/Garage_Panel";
}  // namespace

class Garage : public ::testing::Test {
protected:
    // The menu, then the garage opened as the player opens it; its start runs on the next frame.
    void open(LevelWorld& w) {
        w.start_scene(game::scene_index::menu);
        w.at("/Canvas/Main_Menue_Panel").set_active(true);
        w.at("/Canvas/Main_Menue_Panel/Garage_Button").get_component<engine::Button>()->click();
        w.step();
    }
    // Looks the script up again on each call, so after a scene is started anew the caller gets the
    // component of the new panel. The panel must exist and carry the script, since the pointer is
    // dereferenced at once.
    static customizationscript& garage(const LevelWorld& w) {
        return *w.at(panel).get_component<customizationscript>();
    }
    static std::string text(const LevelWorld& w, const std::string& path) {
        return w.at(path).get_component<engine::Text>()->text();
    }
    // The default of -1 stands for a key that was never written, so a test can tell an absent
    // record from a stored 0.
    static int setting(LevelWorld& w, const std::string& key) { return w.world.settings().get_int(key, -1); }
    static bool logged(const LevelWorld& w, const std::string& line) {
        for (const auto& l : w.log.lines()) {
            if (l.message == line) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(Garage, AFirstVisitShowsBusOneAvailable) {
    LevelWorld w;
    w.world.settings().set_int("coin", 1200);
    open(w);
    // Nothing has been bought yet: both keys are already 1 once the garage is open.
    EXPECT_EQ(setting(w, "PaintOnce"), 1);
    EXPECT_EQ(setting(w, "Paint"), 1);
    EXPECT_EQ(customizationscript::carNumber, 1);
    EXPECT_TRUE(w.shown(panel + "/Select_Button"));
    EXPECT_FALSE(w.shown(panel + "/Price_Tag"));
    EXPECT_EQ(text(w, panel + "/Total_Coins"), "1200") << "the balance shows as the garage opens";
}

TEST_F(Garage, ALockedBusShowsItsPriceAndKeepsTheCurrentOne) {
    LevelWorld w;
    open(w);
    garage(w).CarNumber(3);
    EXPECT_TRUE(w.shown(panel + "/Price_Tag"));
    EXPECT_EQ(text(w, panel + "/Price_Tag/Price_Text"), "3K$");
    EXPECT_TRUE(w.shown(panel + "/Buy_Buttons/Buy_3"));
    EXPECT_TRUE(w.shown(panel + "/Locks/Lock_3"));
    EXPECT_FALSE(w.shown(panel + "/Select_Button"));
    // Looking at bus 3 changes the display only. Paint follows purchases, so it stays at 1 here.
    EXPECT_EQ(setting(w, "Paint"), 1);
}

TEST_F(Garage, ABusCostsThreeThousandFromTheEarnedBalance) {
    LevelWorld w;
    // One coin short of the price of 3000, the largest balance that must be refused: car4 stays
    // absent and the balance stays whole.
    w.world.settings().set_int("coin", 2999);
    open(w);
    garage(w).CarNumber(4);
    garage(w).BuyMethodpaint();
    EXPECT_TRUE(w.shown(panel + "/Not_Enough_Msg"));
    EXPECT_EQ(setting(w, "car4"), -1);
    EXPECT_EQ(setting(w, "coin"), 2999);

    // The balance changes in the settings while the garage stays open, and the next purchase goes
    // through, so the purchase goes by the stored value at that moment. An exact match is enough:
    // 3000 - 3000 leaves 0.
    w.world.settings().set_int("coin", 3000);
    garage(w).BuyMethodpaint();
    EXPECT_EQ(setting(w, "coin"), 0);
    EXPECT_EQ(setting(w, "car4"), 1);
    EXPECT_EQ(setting(w, "Paint"), 4);
    EXPECT_EQ(text(w, panel + "/Total_Coins"), "0");
    EXPECT_FALSE(w.shown(panel + "/Buy_Buttons/Buy_4"));
    EXPECT_FALSE(w.shown(panel + "/Locks/Lock_4"));
    EXPECT_EQ(setting(w, "coins"), -1) << "the garage has no balance of its own";

    garage(w).BuyMethodpaint();
    EXPECT_EQ(setting(w, "coin"), 0) << "an owned bus is never charged again";
}

TEST_F(Garage, ABoughtBusStaysBoughtAfterARestartTheFifthIncluded) {
    LevelWorld w;
    // Pays for exactly two buses, 2 x 3000. Bus 5 is bought before bus 2, so the bus shown after
    // the restart tells the last one bought from the highest number.
    w.world.settings().set_int("coin", 6000);
    open(w);
    garage(w).CarNumber(5);
    garage(w).BuyMethodpaint();
    garage(w).CarNumber(2);
    garage(w).BuyMethodpaint();
    ASSERT_EQ(setting(w, "coin"), 0);

    w.start_scene(game::scene_index::menu);  // the garage closes with its scene
    open(w);
    EXPECT_EQ(customizationscript::carNumber, 2) << "the bus last bought is shown again";
    for (const int bus : {2, 5}) {
        EXPECT_FALSE(w.shown(panel + "/Buy_Buttons/Buy_" + std::to_string(bus))) << bus;
        EXPECT_FALSE(w.shown(panel + "/Locks/Lock_" + std::to_string(bus))) << bus;
    }
    EXPECT_TRUE(w.shown(panel + "/Buy_Buttons/Buy_3"));
}

TEST_F(Garage, BusOneIsFreeAndABusWithoutAColourRecordsNoPaint) {
    LevelWorld w;
    // Far below 3000, so buying bus 1 has to succeed without the usual price, and the 500 coins
    // stay.
    w.world.settings().set_int("coin", 500);
    open(w);
    garage(w).BuyMethodpaint();
    EXPECT_EQ(setting(w, "coin"), 500);
    EXPECT_EQ(setting(w, "car1"), 1);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(setting(w, "colour" + std::to_string(c)), -1) << c;
    }
    EXPECT_TRUE(logged(w, "carNumberIndex 1"));
    EXPECT_TRUE(logged(w, "PaintPrefs 1"));
}

TEST_F(Garage, PaintPreviewsOnEveryBodyAndIsRecordedByAPurchase) {
    LevelWorld w;
    open(w);
    w.at(panel + "/Colour_Buttons/Orange").get_component<engine::Button>()->click();
    // The channels are bytes divided by 255: 235 / 255 = 0.92156863 and 4 / 255 = 0.015686275,
    // hence the small tolerance below.
    const engine::Color orange{1.0F, 0.92156863F, 0.015686275F, 1.0F};
    for (int bus = 1; bus <= 5; ++bus) {
        const engine::Color c = w.at(panel + "/Buses/Bus_" + std::to_string(bus) + "/Body")
                                    .get_component<engine::Renderer>()
                                    ->color();
        EXPECT_NEAR(c.r, orange.r, 1e-6F);
        EXPECT_NEAR(c.g, orange.g, 1e-6F);
        EXPECT_NEAR(c.b, orange.b, 1e-6F);
        EXPECT_EQ(c.a, 1.0F);
    }
    EXPECT_EQ(setting(w, "colour3"), -1) << "a preview records nothing";
    garage(w).BuyMethodpaint();
    EXPECT_EQ(setting(w, "colour3"), 1);
    EXPECT_FALSE(w.shown(panel + "/Locks/Lock_4")) << "lock 3 of the buses is also the orange lock";

    w.at(panel + "/Colour_Buttons/Red").get_component<engine::Button>()->click();
    EXPECT_EQ(setting(w, "colour"), 1);
    garage(w).BuyMethodpaint();
    EXPECT_TRUE(logged(w, "purchasered"));
}

namespace {
struct FamilyCase {
    const char* name;
    void (customizationscript::*preview)(const std::string&);
    void (customizationscript::*buy)();
    const char* last_value;
    // The test adds an underscore and a number from 1, so "Hoods/Hood" becomes Hoods/Hood_4 for
    // the fourth hood.
    const char* variants;  // under Bus_1
    int count;
    // Record keys mostly count from 0, one behind the variant: the fourth hood is kept as hood3.
    // Interior lights differ, and their eighth variant is kept as ilights6.
    const char* last_record;
    // When empty, the test skips the car1 check as well as the number key.
    const char* number_key;  // empty: none
};

// Four of the six families share the number key "grills", so that key alone does not tell which
// part was bought.
const FamilyCase families[] = {
    {"hoods", &customizationscript::ButtonFunctionhood, &customizationscript::BuyMethodhoods, "hood4", "Hoods/Hood", 4,
     "hood3", "hoods"},
    {"grill lights", &customizationscript::ButtonFunctiongrilllights, &customizationscript::BuyMethodgrills, "btn3",
     "Grill_Lights/Grill_Light", 3, "grill2", "grills"},
    {"steel frames", &customizationscript::ButtonFunctionsteelframes, &customizationscript::BuyMethodsteelgrillframe,
     "btn3", "Steel_Frames/Steel_Frame", 3, "steelf2", "grills"},
    {"monuments", &customizationscript::ButtonFunctionmonumants, &customizationscript::BuyMethodmounumats, "btn4",
     "Monuments/Monument", 4, "monmnt3", "grills"},
    {"headlight frames", &customizationscript::ButtonFunctionheadlightframe, &customizationscript::BuyMethodheadlights,
     "btn4", "Headlight_Frames/Headlight_Frame", 4, "head3", "grills"},
    {"interior lights", &customizationscript::ButtonFunctiointeriorlights, &customizationscript::interiorlightsapply,
     "btn8", "Interior_Lights/Interior_Light", 8, "ilights6", ""},
};
}  // namespace

TEST_F(Garage, EveryFamilyPreviewsAndBuysItsLastVariant) {
    for (const FamilyCase& f : families) {
        SCOPED_TRACE(f.name);
        // A world for each family, because "grills" and car1 written for one row would otherwise
        // already be set for the next.
        LevelWorld w;
        open(w);
        customizationscript& g = garage(w);
        (g.*f.preview)(f.last_value);
        const std::string base = panel + "/Buses/Bus_1/" + f.variants + "_";
        for (int i = 1; i <= f.count; ++i) {
            EXPECT_EQ(w.shown(base + std::to_string(i)), i == f.count) << i;
        }
        EXPECT_EQ(setting(w, f.last_record), -1);
        (g.*f.buy)();
        EXPECT_EQ(setting(w, f.last_record), 1);
        if (*f.number_key != '\0') {
            EXPECT_EQ(setting(w, f.number_key), 1);
            EXPECT_EQ(setting(w, "car1"), 1);
        }
        for (int i = 1; i <= f.count; ++i) {
            EXPECT_EQ(w.shown(base + std::to_string(i)), i == f.count) << i;
        }
    }
}

TEST_F(Garage, PartsFitBusOneOnly) {
    LevelWorld w;
    open(w);
    garage(w).ButtonFunctionhood("hood2");
    garage(w).CarNumber(3);
    garage(w).BuyMethodhoods();
    // hood1 is the record of the second hood, since the keys count from 0. The purchase stops
    // because bus 3 is current, not for lack of coins, so the message about money stays hidden
    // too.
    EXPECT_EQ(setting(w, "hood1"), -1);
    EXPECT_EQ(setting(w, "car1"), -1);
    EXPECT_FALSE(w.shown(panel + "/Not_Enough_Msg"));
}

// The hood family's apply writes "hood1" when that hood is applied; its Buy runs that apply, so a
// bought first hood writes it too, once, and before the purchase's own lines.
TEST_F(Garage, BuyingTheFirstHoodLogsItAsApplyingItDoes) {
    struct Case {
        const char* value;
        void (customizationscript::*finish)();
        int hood1_lines;
    };
    for (const Case& c : {Case{"hood1", &customizationscript::BuyMethodhoods, 1},
                          Case{"hood1", &customizationscript::hoodapply, 1},
                          Case{"hood2", &customizationscript::BuyMethodhoods, 0}}) {
        SCOPED_TRACE(c.value);
        LevelWorld w;
        open(w);
        garage(w).ButtonFunctionhood(c.value);
        (garage(w).*c.finish)();
        std::vector<std::string> lines;
        for (const auto& l : w.log.lines()) {
            if (l.message == "hood1" || l.message.starts_with("carNumberIndex ")) {
                lines.push_back(l.message);
            }
        }
        const auto hood1 = std::count(lines.begin(), lines.end(), "hood1");
        EXPECT_EQ(hood1, c.hood1_lines);
        if (c.finish == &customizationscript::BuyMethodhoods && c.hood1_lines == 1) {
            EXPECT_EQ(lines.back(), "carNumberIndex 1") << "the apply comes before the purchase's log lines";
        }
    }
}

TEST_F(Garage, ABuyWithoutAPreviewStillRecordsTheBus) {
    LevelWorld w;
    open(w);
    // With nothing previewed there is no variant to record, yet the bus and the family's number
    // key are written.
    garage(w).BuyMethodgrills();
    EXPECT_EQ(setting(w, "car1"), 1);
    EXPECT_EQ(setting(w, "grills"), 1);
    EXPECT_TRUE(logged(w, "carNumberIndex 1"));
    EXPECT_TRUE(logged(w, "PaintPrefs 1"));
    for (const char* key : {"grill0", "grill1", "grill2"}) {
        EXPECT_EQ(setting(w, key), -1) << key;
    }
}

TEST_F(Garage, SomeVariantsShareTheirRecordKey) {
    LevelWorld w;
    open(w);
    // btn3 lands on head3, the same key that the family table gives for btn4.
    garage(w).ButtonFunctionheadlightframe("btn3");
    garage(w).headlightsapply();
    EXPECT_EQ(setting(w, "head3"), 1);
    garage(w).ButtonFunctiointeriorlights("btn4");
    garage(w).interiorlightsapply();
    // btn4 is kept as ilights0, not as the ilights3 its number suggests. The key's number does not
    // name the light shown either: Interior_Light_1 stays hidden.
    EXPECT_EQ(setting(w, "ilights0"), 1);
    EXPECT_EQ(setting(w, "ilights3"), -1);
    EXPECT_FALSE(w.shown(panel + "/Buses/Bus_1/Interior_Lights/Interior_Light_1"));
}

TEST_F(Garage, CurtainsAreOnlyPreviewed) {
    LevelWorld w;
    open(w);
    garage(w).ButtonFunctiongcurtains("btn2");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(w.shown(panel + "/Buses/Bus_1/Curtains/Curtain_" + std::to_string(i)), i == 2) << i;
    }
}

TEST_F(Garage, TheCameraMovesToItsAnchorsOnly) {
    LevelWorld w;
    open(w);
    engine::SceneObject& camera = w.at(panel + "/Garage_Camera");
    const engine::Vec3 before = camera.position();
    garage(w).ButtonFunctioncam("roofcam");
    EXPECT_EQ(camera.position(), before);
    garage(w).ButtonFunctioncam("hoodcam");
    const engine::SceneObject& anchor = w.at(panel + "/Camera_Anchors/Hood_View");
    EXPECT_EQ(camera.position(), anchor.position());
    EXPECT_EQ(camera.rotation(), anchor.rotation());
}

TEST_F(Garage, ClosingRefreshesTheMenusBalance) {
    LevelWorld w;
    w.world.settings().set_int("coin", 3500);
    open(w);
    garage(w).CarNumber(2);
    garage(w).BuyMethodpaint();
    w.at(panel + "/Garage_Back").get_component<engine::Button>()->click();
    EXPECT_FALSE(w.shown(panel));
    // 3500 - 3000 = 500. No step runs after the click, so the back button itself has to bring the
    // menu's text up to date.
    EXPECT_EQ(text(w, "/Canvas/Main_Menue_Panel/Coin_Text"), "500");
}

}  // namespace garage_test
