// The alert dialog: its three forms, the click on the panel that closes only the form without
// buttons, the auto-hide in game time, the box sized from the canvas, one dialog at a time.

#include <gtest/gtest.h>

#include <string>

#include "engine/components/layout.h"
#include "engine/components/ui.h"
#include "game/ads/alert_message.h"
#include "level_world.h"

namespace alert_message_test {

namespace {

using game::AlertMessage;

// A dialog laid out as the menu has it: a canvas 1000 wide, the panel, its title bar and box, and
// the three buttons.
class AlertTestWorld : public game_test::LevelWorld {
public:
    AlertTestWorld() {
        engine::SceneObject& canvas = world.create_object("Canvas");
        canvas.add_component<engine::RectTransform>().size = engine::Vec3{1000.0F, 600.0F, 0.0F};
        engine::SceneObject& holder = world.create_object("Alert", &canvas);
        panel = &world.create_object("AlertPanel", &holder);
        title_bar = &world.create_object("TitleBar", panel);
        engine::SceneObject& box = world.create_object("DialogueBox", panel);
        box.add_component<engine::RectTransform>();
        engine::SceneObject& message = world.create_object("Message", &box);
        yes = &world.create_object("Yes", panel).add_component<engine::Button>();
        no = &world.create_object("No", panel).add_component<engine::Button>();
        ok = &world.create_object("Ok", panel).add_component<engine::Button>();
        panel->set_active(false);

        engine::World::Batch batch(world);
        dialog = &holder.add_component<AlertMessage>();
        dialog->alertPanel = panel->handle();
        dialog->titleText = world.create_object("Title", title_bar).add_component<engine::Text>().handle<engine::Text>();
        dialog->dialogueBoxRect = box.get_component<engine::RectTransform>()->handle<engine::RectTransform>();
        dialog->messageText = message.add_component<engine::Text>().handle<engine::Text>();
        dialog->yesButton = yes->handle<engine::Button>();
        dialog->noButton = no->handle<engine::Button>();
        dialog->okayButton = ok->handle<engine::Button>();
        dialog->canvasRect = canvas.get_component<engine::RectTransform>()->handle<engine::RectTransform>();
    }

    // A click on the panel itself, as a player's on its plain areas.
    bool click_panel() {
        auto* relay = panel->get_component<engine::PointerClickRelay>();
        return relay != nullptr && !relay->destroy_requested() && relay->click();
    }
    [[nodiscard]] bool shown() const { return panel->active_self(); }
    [[nodiscard]] std::string buttons() const {
        std::string out;
        for (const engine::Button* b : {yes, no, ok}) {
            out += b->object().active_self() ? b->object().name() + " " : "";
        }
        return out;
    }

    AlertMessage* dialog = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* title_bar = nullptr;
    engine::Button* yes = nullptr;
    engine::Button* no = nullptr;
    engine::Button* ok = nullptr;
};

}  // namespace

TEST(AlertMessage, EachFormShowsItsButtonsAndOnlyTheAutoHideClosesOnAClick) {
    struct Case {
        const char* name;
        void (*show)(AlertMessage&);
        const char* buttons;
        bool closes_on_click;
    };
    const Case cases[] = {
        {"ok", [](AlertMessage& d) { d.ShowAlert_Ok("Title", "Message"); }, "Ok ", false},
        {"yes/no", [](AlertMessage& d) { d.ShowAlert_YesNo("Title", "Message", {}, {}); }, "Yes No ", false},
        {"auto-hide", [](AlertMessage& d) { d.ShowAlert_AutoHide("Title", "Message", 10.0F); }, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlertTestWorld w;
        w.step();
        c.show(*w.dialog);
        w.step();
        EXPECT_TRUE(w.shown());
        EXPECT_EQ(w.buttons(), c.buttons);
        EXPECT_EQ(w.dialog->messageText.get()->text(), "Message");
        w.click_panel();
        EXPECT_EQ(w.shown(), !c.closes_on_click);
    }
}

TEST(AlertMessage, YesAndNoCallBackThenCloseEvenWithoutACallback) {
    AlertTestWorld w;
    w.step();
    std::string heard;
    w.dialog->ShowAlert_YesNo("Quit?", "Sure?", [&heard] { heard += "yes "; }, [&heard] { heard += "no "; });
    ASSERT_TRUE(w.yes->click());
    EXPECT_EQ(heard, "yes ");
    EXPECT_FALSE(w.shown());

    w.dialog->ShowAlert_YesNo("Quit?", "Sure?", [&heard] { heard += "yes "; }, [&heard] { heard += "no "; });
    ASSERT_TRUE(w.no->click());
    EXPECT_EQ(heard, "yes no ");
    EXPECT_FALSE(w.shown());

    w.dialog->ShowAlert_YesNo("Quit?", "Sure?", {}, {});
    ASSERT_TRUE(w.no->click());
    EXPECT_FALSE(w.shown());
    w.dialog->ShowAlert_Ok("Done", "Saved");
    ASSERT_TRUE(w.ok->click());
    EXPECT_FALSE(w.shown());
}

// Game time: while the game is paused the alert stays up; it goes once the time has run.
TEST(AlertMessage, AutoHideCountsGameTime) {
    AlertTestWorld w;
    w.step();
    w.dialog->ShowAlert_AutoHide("", "Saved", 2.0F);
    w.world.set_time_scale(0.0F);
    w.run_seconds(5.0);
    EXPECT_TRUE(w.shown());
    w.world.set_time_scale(1.0F);
    w.run_seconds(1.9);
    EXPECT_TRUE(w.shown());
    w.run_seconds(0.2);
    EXPECT_FALSE(w.shown());
}

TEST(AlertMessage, ZeroOrNegativeTimeShowsAndHidesInTheSameFrame) {
    for (const float seconds : {0.0F, -1.0F}) {
        AlertTestWorld w;
        w.step();
        const std::size_t changes = w.events("active").size();
        w.dialog->ShowAlert_AutoHide("Title", "Message", seconds);
        EXPECT_FALSE(w.shown());
        EXPECT_GT(w.events("active").size(), changes + 1) << "shown, then hidden";
    }
}

// A form with buttons shown within the time ends the auto-hide without hiding; the other way round
// the OK button goes, and a click or the end of the time closes the dialog.
TEST(AlertMessage, FormsReplaceEachOtherInPlace) {
    {
        AlertTestWorld w;
        w.step();
        w.dialog->ShowAlert_AutoHide("Title", "Soon gone", 1.0F);
        w.run_seconds(0.5);
        w.dialog->ShowAlert_Ok("Title", "Stays");
        w.run_seconds(3.0);
        EXPECT_TRUE(w.shown());
        EXPECT_EQ(w.buttons(), "Ok ");
        EXPECT_FALSE(w.click_panel());
    }
    for (const bool by_click : {true, false}) {
        SCOPED_TRACE(by_click ? "click" : "time");
        AlertTestWorld w;
        w.step();
        w.dialog->ShowAlert_Ok("Title", "Message");
        w.dialog->ShowAlert_AutoHide("Title", "Message", 1.0F);  // the same frame as the OK form's removal
        EXPECT_EQ(w.buttons(), "");
        w.step();
        if (by_click) {
            EXPECT_TRUE(w.click_panel());
        } else {
            w.run_seconds(1.1);
        }
        EXPECT_FALSE(w.shown());
    }
}

TEST(AlertMessage, AnEmptyTitleHidesTheTitleBar) {
    AlertTestWorld w;
    w.step();
    w.dialog->ShowAlert_Ok("", "Message");
    EXPECT_FALSE(w.title_bar->active_self());
    w.dialog->ShowAlert_Ok("Title", "Message");
    EXPECT_TRUE(w.title_bar->active_self());
}

// 80 % of the canvas wide; as tall as the message wrapped at that width (wrapped at the old width
// it would be taller), and past the box the text still draws.
TEST(AlertMessage, TheBoxIsSizedFromTheCanvasAndTheWrappedMessage) {
    AlertTestWorld w;
    w.step();
    const std::string message(150, 'x');  // one word: 80 glyphs a line at 800 units
    w.dialog->ShowAlert_Ok("Title", message);
    const engine::Vec3 size = w.dialog->dialogueBoxRect.get()->size;
    EXPECT_FLOAT_EQ(size.x, 800.0F);
    EXPECT_FLOAT_EQ(size.y, 2.0F * engine::TextLayout::line_height);
    const auto* layout = w.dialog->messageText.get()->object().get_component<engine::TextLayout>();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->word_wrap);
    EXPECT_TRUE(layout->overflow);

    w.dialog->paddingPercentageHorizontal = 50;
    w.dialog->ShowAlert_Ok("Title", message);
    EXPECT_FLOAT_EQ(w.dialog->dialogueBoxRect.get()->size.x, 500.0F);
    EXPECT_FLOAT_EQ(w.dialog->dialogueBoxRect.get()->size.y, 3.0F * engine::TextLayout::line_height);
}

TEST(AlertMessage, ASecondDialogGivesWayWithItsObject) {
    AlertTestWorld w;
    w.step();
    engine::SceneObject& second = w.world.create_object("SecondAlert");
    second.add_component<AlertMessage>();
    w.step();
    EXPECT_EQ(w.world.find_path("/SecondAlert"), nullptr);
    EXPECT_EQ(AlertMessage::Instance.get(), w.dialog);
}

// The menu's dialog: registered, closed, and its box 80 % of the menu's canvas wide.
TEST(AlertMessage, TheMenuCarriesOneDialog) {
    game_test::LevelWorld w;
    w.start_scene(game::scene_index::menu);
    AlertMessage* dialog = AlertMessage::Instance.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->alertPanel.get()->active_self());
    dialog->ShowAlert_Ok("Title", "Message");
    EXPECT_TRUE(dialog->alertPanel.get()->active_in_hierarchy());
    EXPECT_FLOAT_EQ(dialog->dialogueBoxRect.get()->size.x, 0.8F * dialog->canvasRect.get()->size.x);
    ASSERT_TRUE(dialog->okayButton.get()->click());
    EXPECT_FALSE(dialog->alertPanel.get()->active_self());
}

}  // namespace alert_message_test
