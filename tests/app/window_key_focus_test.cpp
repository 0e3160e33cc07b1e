// The screens without a pointer in the window: Tab walks the controls, Enter uses the one in focus,
// Escape presses the button that answers Back, and the arrows are the bus's while it can be driven.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/window/ui/key_focus.h"
#include "common/test_world.h"
#include "engine/components/layout.h"
#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "engine/render/extract_frame.h"
#include "engine/ui/canvas.h"

namespace window_key_focus_test {

namespace {
using app::window::KeyFocus;
using app::window::NavKey;

// Sends keys to a KeyFocus and reads the outcome three ways: key_down's result, the path in focus,
// and the click events the world recorded. button places a control at its own x under a parent,
// which gives the arrow keys a left and a right. Each test steps the world, extracts a frame, and
// passes both to every key_down; false means the key was not used and is left to the window.
engine::Button& button(fixtures::TestWorld& w, engine::SceneObject& parent, const char* name, float x) {
    engine::SceneObject& o = w.object(name, &parent);
    auto& rect = o.add_component<engine::RectTransform>();
    rect.size = engine::Vec3{200.0F, 100.0F, 0.0F};
    rect.position = engine::Vec3{x, 0.0F, 0.0F};
    return o.add_component<engine::Button>();
}
}  // namespace

TEST(WindowKeyFocus, TabWalksTheControlsEnterUsesTheOneInFocusAndEscapeAnswersBack) {
    fixtures::TestWorld w;
    engine::SceneObject& canvas = w.object("Canvas");
    canvas.add_component<engine::Canvas>();
    button(w, canvas, "Play", -300.0F);
    button(w, canvas, "Quit", 300.0F).answers_back = true;
    w.step();
    const auto frame = engine::render::extract_frame(w.world);

    KeyFocus focus;
    EXPECT_FALSE(focus.key_down(w.world, frame, NavKey::use)) << "nothing in focus yet";
    // With nothing in focus, next takes the first control; the right arrow then goes from the
    // button at x = -300 to the one at x = 300.
    EXPECT_TRUE(focus.key_down(w.world, frame, NavKey::next));
    EXPECT_EQ(focus.focus(), "/Canvas/Play");
    EXPECT_TRUE(focus.key_down(w.world, frame, NavKey::right));
    EXPECT_EQ(focus.focus(), "/Canvas/Quit");
    EXPECT_TRUE(focus.key_down(w.world, frame, NavKey::previous));
    EXPECT_TRUE(focus.key_down(w.world, frame, NavKey::use));
    ASSERT_EQ(w.events("click").size(), 1U);
    EXPECT_EQ(w.events("click")[0]["obj"], "/Canvas/Play");
    // Back presses Quit though Play has the focus, and the focus stays on Play, as the ring's
    // place further down shows.
    EXPECT_TRUE(focus.key_down(w.world, frame, NavKey::back));
    ASSERT_EQ(w.events("click").size(), 2U);
    EXPECT_EQ(w.events("click")[1]["obj"], "/Canvas/Quit");

    // The ring goes under the focused face, a little larger, and stops no tap.
    auto drawn = frame;
    focus.decorate(drawn);
    ASSERT_EQ(drawn.ui.size(), frame.ui.size() + 1);
    // The ring stands just before its face in the list. Later items are drawn over earlier ones,
    // so this order keeps it from covering the button.
    const auto& ring = std::get<engine::render::UiQuad>(drawn.ui[0]);
    const auto& face = std::get<engine::render::UiQuad>(drawn.ui[1]);
    EXPECT_EQ(face.path, "/Canvas/Play");
    EXPECT_LT(ring.rect.x, face.rect.x);
    EXPECT_GT(ring.rect.width, face.rect.width);
    EXPECT_EQ(engine::render::hit_at(drawn, face.rect.x - 2.0F, face.rect.y + 10.0F), std::nullopt);
}

TEST(WindowKeyFocus, WhileTheBusCanBeDrivenTheArrowsAreItsAndBackWithNoButtonIsTheWindows) {
    fixtures::TestWorld w;
    w.object("Canvas").add_component<engine::Canvas>();
    w.step();
    auto frame = engine::render::extract_frame(w.world);
    // Added to the frame by hand while the world holds no such control, so shows_driving and
    // key_down have to learn of the driving from the frame.
    engine::render::UiQuad pedal;
    pedal.path = pedal.control = "/Canvas/Gas_Pedal";
    pedal.rect = {1700.0F, 800.0F, 180.0F, 240.0F};
    pedal.hold = "pedal";
    frame.ui.emplace_back(pedal);
    KeyFocus focus;
    EXPECT_TRUE(app::window::shows_driving(frame));
    for (const NavKey key : {NavKey::up, NavKey::down, NavKey::left, NavKey::right}) {
        EXPECT_FALSE(focus.key_down(w.world, frame, key)) << static_cast<int>(key);
    }
    EXPECT_FALSE(focus.key_down(w.world, frame, NavKey::back)) << "no button answers it: the window closes";
}

}  // namespace window_key_focus_test
