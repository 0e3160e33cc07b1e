// Where a screen's rectangles stand on surfaces of several sizes (anchors, pivot, position, the
// canvas's scale rule, the safe area), and what a tap at a point reaches through the draw list.

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/components/layout.h"
#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "engine/render/extract_frame.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/tap.h"
#include "engine/ui/ui_layout.h"

namespace engine::screen_layout_test {

namespace {
using fixtures::TestWorld;

// Builds small screens in a test world, extracts a frame from it, and checks the boxes, tap
// targets and focus moves read from that frame. A frame is a snapshot, so after showing, hiding or
// adding objects a test extracts a new one, and it steps the world first when it switches an
// object on or off. The rect helper gives an object its place: anchors are fractions of the
// parent, position is an offset from them with y pointing down, and the pivot is the point of the
// rectangle that lands there. Screen is the layout several tests share.
RectTransform& rect(SceneObject& o, Vec3 size, Vec3 anchor_min, Vec3 anchor_max, Vec3 pivot, Vec3 position) {
    auto& r = o.add_component<RectTransform>();
    r.size = size;
    r.anchor_min = anchor_min;
    r.anchor_max = anchor_max;
    r.pivot = pivot;
    r.position = position;
    return r;
}

// A canvas laid out at 1920 by 1080 with a full-screen safe-area panel holding a pause button at
// its top right, a bar stretched along the bottom, and a centred dialog with a backdrop.
struct Screen {
    explicit Screen(TestWorld& w) {
        SceneObject& canvas = w.object("Canvas");
        canvas.add_component<Canvas>();
        SceneObject& safe = w.object("Safe", &canvas);
        safe.add_component<SafeArea>();
        SceneObject& pause = w.object("Pause", &safe);
        // Anchor and pivot are both the top right corner, so the offset is the gap to it: at 1920
        // wide the left edge is 1920 - 24 - 96 = 1800.
        rect(pause, {96, 96, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-24, 24, 0});
        pause.add_component<Button>();
        SceneObject& bar = w.object("Bar", &safe);
        // With anchors at both sides the size is added to the parent's width: 1920 - 48 = 1872,
        // and the middle pivot leaves 24 at each end. Vertically it hangs from the bottom: 1080 -
        // 16 - 160 = 904.
        rect(bar, {-48, 160, 0}, {0, 1, 0}, {1, 1, 0}, {0.5F, 1, 0}, {0, -16, 0});
        bar.add_component<Image>();
        SceneObject& dialog = w.object("Dialog", &canvas);
        // Size zero between opposite corners covers the parent exactly. The parent is the canvas
        // and not the safe area, so the backdrop also reaches under the cut-outs.
        rect(dialog, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0.5F, 0.5F, 0}, {0, 0, 0});
        dialog.add_component<Image>().color = Color{0, 0, 0, 0.5F};
        SceneObject& yes = w.object("Yes", &dialog);
        // Its centre is (960 - 200, 540 + 100) = (760, 640), the point the tap test uses.
        rect(yes, {300, 120, 0}, {0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}, {-200, 100, 0});
        yes.add_component<Button>();
        // The dialog starts hidden, or it would lie over the pause button and the bar; a test that
        // needs it switches it on by path.
        dialog.set_active(false);
        w.step();
    }
};

// Finds the first quad drawn for the path and passes over text runs. A missing path fails the test
// without stopping it, so the caller goes on to compare a zero box.
ui::Box box_of(const render::RenderFrame& frame, const std::string& path) {
    for (const auto& item : frame.ui) {
        if (const auto* quad = std::get_if<render::UiQuad>(&item); quad != nullptr && quad->path == path) {
            return quad->rect;
        }
    }
    ADD_FAILURE() << "nothing drawn for " << path;
    return {};
}

}  // namespace

TEST(ScreenLayout, AnchorsPivotAndPositionPlaceEachRectangleOnEverySurface) {
    TestWorld w;
    const Screen screen(w);
    struct Case {
        const char* surface;
        render::Viewport viewport;
        ui::Insets safe;
        ui::Box pause;
        ui::Box bar;
    };
    // Scaled with the height: a 2400 by 1080 phone keeps the buttons' size and gains width; its
    // 110-pixel cut-outs push the safe area in; a 4:3 tablet at 1440 by 1080 loses width.
    const std::vector<Case> cases{
        {"reference", {1920, 1080}, {}, {1800, 24, 96, 96}, {24, 904, 1872, 160}},
        {"wide phone", {2400, 1080}, {110, 0, 110, 0}, {2170, 24, 96, 96}, {134, 904, 2132, 160}},
        {"tablet", {1440, 1080}, {}, {1320, 24, 96, 96}, {24, 904, 1392, 160}},
        {"half size", {960, 540}, {}, {900, 12, 48, 48}, {12, 452, 936, 80}},
    };
    // On the wide phone the pause button's x is 2400 - 110 - 24 - 96 = 2170 and the bar's width
    // 2400 - 220 - 48 = 2132. At half size the whole layout is scaled by 0.5, offsets included:
    // 960 - 12 - 48 = 900.
    for (const Case& c : cases) {
        const auto frame = render::extract_frame(w.world, c.viewport, c.safe);
        for (const auto& [path, expected] : {std::pair{"/Canvas/Safe/Pause", c.pause}, std::pair{"/Canvas/Safe/Bar", c.bar}}) {
            const ui::Box got = box_of(frame, path);
            EXPECT_FLOAT_EQ(got.x, expected.x) << c.surface << " " << path;
            EXPECT_FLOAT_EQ(got.y, expected.y) << c.surface << " " << path;
            EXPECT_FLOAT_EQ(got.width, expected.width) << c.surface << " " << path;
            EXPECT_FLOAT_EQ(got.height, expected.height) << c.surface << " " << path;
        }
    }
}

TEST(ScreenLayout, TheScaleRuleFollowsTheWidthTheHeightOrBetween) {
    // The rule needs no world or scene object; a default canvas has 1920 by 1080 as its reference.
    Canvas canvas_rule;
    struct Case {
        float match;
        float width;
        float height;
        float scale;
    };
    // Match 1 takes the height ratio and 0 the width ratio, 2400 / 1920 = 1.25. The middle case
    // tells how the two are blended: the ratios are 2 and 0.5, whose geometric mean is 1, while a
    // plain average would give 1.25.
    const std::vector<Case> cases{
        {1.0F, 2400, 1080, 1.0F}, {0.0F, 2400, 1080, 1.25F}, {0.5F, 3840, 540, 1.0F}, {1.0F, 1280, 720, 720.0F / 1080.0F},
    };
    for (const Case& c : cases) {
        canvas_rule.match_width_or_height = c.match;
        EXPECT_FLOAT_EQ(canvas_rule.scale_for(c.width, c.height), c.scale) << c.match << " " << c.width << "x" << c.height;
    }
}

TEST(ScreenLayout, ATapReachesTheTopmostControlAndABackdropStopsItFromReachingWhatIsBelow) {
    TestWorld w;
    const Screen screen(w);
    const auto frame = render::extract_frame(w.world);
    // The button covers x 1800 to 1896 and y 24 to 120.
    const auto pause = render::hit_at(frame, 1850, 70);
    ASSERT_TRUE(pause.has_value());
    EXPECT_EQ(pause->control, "/Canvas/Safe/Pause");
    const auto bar = render::hit_at(frame, 960, 1000);
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bar->path, "/Canvas/Safe/Bar") << "an image that stops taps";
    // A hit names the drawn object that stopped the tap in path and the control to press in
    // control, which stays empty for a plain image.
    EXPECT_EQ(bar->control, "");
    EXPECT_FALSE(render::hit_at(frame, 960, 500).has_value()) << "nothing there";

    w.world.find_path("/Canvas/Dialog")->set_active(true);
    w.step();
    const auto dialog = render::extract_frame(w.world);
    // The same point reached the pause button before; a half-transparent image stops a tap all the
    // same.
    EXPECT_EQ(render::hit_at(dialog, 1850, 70)->path, "/Canvas/Dialog") << "under the dialog's backdrop";
    EXPECT_EQ(render::hit_at(dialog, 760, 640)->control, "/Canvas/Dialog/Yes");

    // The frame says what lies under the point, and the world is where the click happens.
    const ui::TapOutcome outcome = ui::tap(w.world, dialog, 760, 640);
    EXPECT_EQ(outcome.control, "/Canvas/Dialog/Yes");
    EXPECT_FALSE(outcome.refusal.has_value());
    EXPECT_EQ(w.events("click").size(), 1U);
    const ui::TapOutcome blocked = ui::tap(w.world, dialog, 1850, 70);
    ASSERT_TRUE(blocked.refusal.has_value());
    EXPECT_EQ(*blocked.refusal, "/Canvas/Dialog there, which is no control");
}

TEST(ScreenLayout, ATapOnASliderMovesItToWhereItLandedAndOnAControlThatIsOffDoesNothing) {
    TestWorld w;
    SceneObject& canvas = w.object("Canvas");
    SceneObject& volume = w.object("Volume", &canvas);
    // The pivot is the middle of the left edge, so the slider runs from x = 960 to 1360.
    rect(volume, {400, 60, 0}, {0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}, {0, 0.5F, 0}, {0, 0, 0});
    auto& slider = volume.add_component<Slider>();
    slider.max_value = 10.0F;
    SceneObject& locked = w.object("Locked", &canvas);
    rect(locked, {100, 100, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    locked.add_component<Button>().interactable = false;
    w.step();
    const auto frame = render::extract_frame(w.world);
    EXPECT_FALSE(ui::tap(w.world, frame, 1060, 540).refusal.has_value());
    // The tap is 100 pixels along a width of 400, a quarter of the way, and a quarter of the range
    // up to 10 is 2.5.
    EXPECT_FLOAT_EQ(slider.value(), 2.5F);
    const ui::TapOutcome refused = ui::tap(w.world, frame, 50, 50);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_EQ(*refused.refusal, "/Canvas/Locked there, but it not interactable");
    // Neither tap counts as a click: the slider only changed its value and the button was refused.
    EXPECT_TRUE(w.events("click").empty());
}

TEST(ScreenLayout, AScreenInALanguageReadRightToLeftIsMirroredAndShowsItsTextsThroughTheTable) {
    TestWorld w;
    const Screen screen(w);
    SceneObject& title = w.object("Title", w.world.find_path("/Canvas/Safe"));
    rect(title, {600, 80, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {40, 40, 0});
    auto& words = title.add_component<Text>();
    words.set_text("Level 3");
    words.alignment = -1;
    auto& language = w.world.service<ui::Localization>();
    // The table holds the reading direction, then whole texts, then patterns in which {} stands
    // for a part carried over into the translation.
    language.add_language("ar", ui::Localization::Table{true,
                                                        {{"Play", "العب"}},
                                                        {{"Level {}", "المستوى {}"}, {"{} done, {} left", "{} تمت، {} متبقية"}}});
    EXPECT_FALSE(language.set_language("fr")) << "a language without a table";
    ASSERT_TRUE(language.set_language("ar"));

    struct Case {
        std::string english;
        std::string shown;
    };
    // Placeholders are filled in order, and each must match something: "Level " has nothing for
    // its {} and "done, 2 left" lacks the first, so both come back unchanged, as does a text
    // without an entry.
    for (const Case& c : std::vector<Case>{{"Play", "العب"},
                                           {"Level 3", "المستوى 3"},
                                           {"1 done, 12 left", "1 تمت، 12 متبقية"},
                                           {"done, 2 left", "done, 2 left"},
                                           {"Level ", "Level "},
                                           {"Driver", "Driver"},
                                           {"", ""}}) {
        EXPECT_EQ(language.translate(c.english), c.shown) << c.english;
    }

    const auto frame = render::extract_frame(w.world, {2400, 1080}, {110, 0, 110, 0});
    const ui::Box pause = box_of(frame, "/Canvas/Safe/Pause");
    EXPECT_FLOAT_EQ(pause.x, 110.0F + 24.0F) << "the top right corner becomes the top left";
    EXPECT_FLOAT_EQ(pause.width, 96.0F);
    const ui::Box bar = box_of(frame, "/Canvas/Safe/Bar");
    // Mirroring maps the bar onto itself, as it has equal gaps and equal cut-outs on both sides.
    EXPECT_FLOAT_EQ(bar.x, 134.0F) << "a stretched bar stays where it was";
    // The title is the last child added to the safe area and the dialog after it is hidden, so its
    // run ends the draw list. Anything drawn later would break this lookup.
    const auto* run = std::get_if<render::UiTextRun>(&frame.ui.back());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->text, "المستوى 3");
    EXPECT_TRUE(run->right_to_left);
    // The 40-pixel gap from the left edge of the safe area is now the gap from its right edge.
    EXPECT_FLOAT_EQ(run->rect.x, 2400.0F - 110.0F - 40.0F - 600.0F);
    EXPECT_EQ(words.text(), "Level 3") << "the game's own text stays English";
}

TEST(ScreenLayout, KeysMoveFocusToTheNearestControlThatWayAndBackPressesTheTopmostButtonThatAnswersIt) {
    TestWorld w;
    SceneObject& canvas = w.object("Canvas");
    // A grid of two rows: A B C over D E, and a dialog's No that answers Back above them.
    const std::vector<std::pair<const char*, Vec3>> grid{
        {"A", {-400, -100, 0}}, {"B", {0, -100, 0}}, {"C", {400, -100, 0}}, {"D", {-200, 150, 0}}, {"E", {300, 150, 0}}};
    // Offsets are from the canvas centre (960, 540), so A, B and C have their middles at y 440 and
    // D and E at y 690.
    for (const auto& [name, at] : grid) {
        rect(w.object(name, &canvas), {200, 100, 0}, {0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}, at)
            .object()
            .add_component<Button>();
    }
    // E is off, so focus must pass over it: D is the last stop and next wraps round from it to A.
    w.world.find_path("/Canvas/E")->get_component<Button>()->interactable = false;
    w.step();
    auto frame = render::extract_frame(w.world);
    struct Case {
        std::string from;
        ui::Move move;
        std::string to;
    };
    // Without a focus the first control gets it, and with nothing that way, as right of C, it
    // stays. A and B are equally far from D, and up is expected to choose A, the earlier one.
    const std::vector<Case> cases{
        {"", ui::Move::right, "/Canvas/A"},          {"/Canvas/A", ui::Move::right, "/Canvas/B"},
        {"/Canvas/C", ui::Move::right, "/Canvas/C"}, {"/Canvas/B", ui::Move::down, "/Canvas/D"},
        {"/Canvas/D", ui::Move::up, "/Canvas/A"},    {"/Canvas/C", ui::Move::next, "/Canvas/D"},
        {"/Canvas/D", ui::Move::next, "/Canvas/A"},  {"/Canvas/A", ui::Move::previous, "/Canvas/D"},
    };
    for (const Case& c : cases) {
        // The focus goes in as a path and comes back as one, so the cases don't depend on each
        // other's order.
        EXPECT_EQ(ui::moved_focus(frame, c.from, c.move), c.to) << c.from << " " << static_cast<int>(c.move);
    }
    EXPECT_EQ(ui::middle_of(frame, "/Canvas/B"), (std::pair{960.0F, 440.0F}));
    // No button answers Back yet, so there is none to press.
    EXPECT_FALSE(ui::back_control(frame).has_value());

    SceneObject& no = w.object("No", &canvas);
    rect(no, {200, 100, 0}, {0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}, {0, 400, 0});
    no.add_component<Button>().answers_back = true;
    // A is drawn before No, so two buttons now answer and the order has to decide.
    w.world.find_path("/Canvas/A")->get_component<Button>()->answers_back = true;
    w.step();
    frame = render::extract_frame(w.world);
    EXPECT_EQ(ui::back_control(frame), "/Canvas/No") << "the last drawn of the two";

    // A sheet with its own Close, drawn before a later sibling that also answers Back: the sheet
    // is the screen on top, so its Close answers.
    SceneObject& sheet = w.object("Sheet", &canvas);
    rect(sheet, {800, 400, 0}, {0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}, {0, 0, 0});
    sheet.add_component<Image>();
    SceneObject& close = w.object("Close", &sheet);
    rect(close, {100, 100, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0});
    close.add_component<Button>().answers_back = true;
    SceneObject& exit = w.object("Exit", &canvas);
    // Exit sits in the bottom left corner of the canvas, clear of the sheet, and is drawn last, so
    // draw order alone would choose it over Close.
    rect(exit, {200, 100, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0});
    exit.add_component<Button>().answers_back = true;
    w.step();
    frame = render::extract_frame(w.world);
    EXPECT_EQ(ui::back_control(frame), "/Canvas/Sheet/Close");
    sheet.set_active(false);
    w.step();
    frame = render::extract_frame(w.world);
    // A, No and Exit still answer Back, and with no sheet on top the last drawn wins again.
    EXPECT_EQ(ui::back_control(frame), "/Canvas/Exit") << "the sheet closed";
}

}  // namespace engine::screen_layout_test
