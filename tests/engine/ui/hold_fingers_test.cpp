// Fingers on the controls a player holds: several at once, each keeping the control it went down
// on wherever it slides; a pedal at its push while held, a wheel turned by the angle swept round
// its centre; both back at 0 once let go; the controls of another input mode neither drawn nor
// reachable; and a finger that lands on a button taps it.

#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/components/layout.h"
#include "engine/components/ui.h"
#include "engine/core/binding.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/extract_frame.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hold_control.h"
#include "engine/ui/hold_fingers.h"
#include "engine/ui/image.h"

namespace engine::hold_fingers_test {

namespace {
using fixtures::TestWorld;

// A 200-pixel control with its top left corner at (x, y) of a 1920 by 1080 canvas.
HoldControl& control(TestWorld& w, SceneObject& canvas, const char* name, float x, float y) {
    SceneObject& o = w.object(name, &canvas);
    auto& r = o.add_component<RectTransform>();
    r.anchor_min = r.anchor_max = r.pivot = Vec3{0.0F};
    r.position = {x, y, 0};
    r.size = {200, 200, 0};
    o.add_component<Image>();
    return o.add_component<HoldControl>();
}

// A driving screen: a wheel (centre 200, 800) and steering buttons that share its place in
// another mode, a gas pedal (centre 1700, 800), and a plain button.
struct Driving {
    explicit Driving(TestWorld& w) {
        SceneObject& canvas = w.object("Canvas");
        canvas.add_component<Canvas>();
        wheel = &control(w, canvas, "Wheel", 100, 700);
        wheel->axis = "steer";
        wheel->kind = "wheel";
        wheel->lock_angle = 90.0F;
        wheel->input_mode = "steering_wheel";
        left = &control(w, canvas, "Left", 100, 700);
        left->axis = "steer";
        left->push = -1.0F;
        left->input_mode = "buttons";
        gas = &control(w, canvas, "Gas", 1600, 700);
        SceneObject& pause = w.object("Pause", &canvas);
        auto& r = pause.add_component<RectTransform>();
        r.anchor_min = r.anchor_max = r.pivot = Vec3{0.0F};
        r.position = {800, 100, 0};
        r.size = {200, 200, 0};
        pause.add_component<Button>();
        w.step();
    }
    [[nodiscard]] render::RenderFrame frame(TestWorld& w) const { return render::extract_frame(w.world); }

    HoldControl* wheel = nullptr;
    HoldControl* left = nullptr;
    HoldControl* gas = nullptr;
};

const render::UiQuad* quad_of(const render::RenderFrame& frame, const std::string& path) {
    for (const auto& item : frame.ui) {
        if (const auto* quad = std::get_if<render::UiQuad>(&item); quad != nullptr && quad->path == path) {
            return quad;
        }
    }
    return nullptr;
}

}  // namespace

TEST(HoldFingers, TwoFingersHoldTwoControlsAtOnceAndEachKeepsItsOwnWhereverItSlides) {
    TestWorld w;
    Driving d(w);
    auto& fingers = w.world.service<ui::Fingers>();
    const auto frame = d.frame(w);
    EXPECT_FALSE(fingers.press(frame, 0, 1700, 800).refusal);
    // Down at the wheel's top, then round a quarter turn clockwise to its right.
    EXPECT_FALSE(fingers.press(frame, 1, 200, 720).refusal);
    EXPECT_TRUE(fingers.move(1, 270, 730));
    EXPECT_TRUE(fingers.move(1, 280, 800));
    EXPECT_FLOAT_EQ(d.gas->value(), 1.0F);
    EXPECT_NEAR(d.wheel->value(), 1.0F, 1e-4F);
    // The gas finger slides off its pedal, onto the middle of the screen: the pedal stays down.
    EXPECT_TRUE(fingers.move(0, 960, 540));
    EXPECT_FLOAT_EQ(d.gas->value(), 1.0F);
    EXPECT_EQ(fingers.holding(0), "/Canvas/Gas");
    // The wheel finger goes on round past full lock, then back a little: the turn answers at once.
    EXPECT_TRUE(fingers.move(1, 200, 880));
    EXPECT_FLOAT_EQ(d.wheel->value(), 1.0F);
    EXPECT_TRUE(fingers.move(1, 280, 800));
    EXPECT_NEAR(d.wheel->value(), 0.0F, 1e-4F);
    EXPECT_TRUE(fingers.move(1, 200, 720));
    EXPECT_NEAR(d.wheel->value(), -1.0F, 1e-4F);
    // The frame draws the wheel turned and the pedal held.
    const auto drawn = d.frame(w);
    ASSERT_NE(quad_of(drawn, "/Canvas/Wheel"), nullptr);
    EXPECT_NEAR(quad_of(drawn, "/Canvas/Wheel")->rotation, -90.0F, 1e-3F);
    EXPECT_EQ(quad_of(drawn, "/Canvas/Wheel")->hold, "wheel");
    EXPECT_TRUE(quad_of(drawn, "/Canvas/Gas")->held);
}

TEST(HoldFingers, ReleaseSetsPedalAndWheelBackToZeroUnlessAnotherFingerStillHoldsThem) {
    TestWorld w;
    Driving d(w);
    auto& fingers = w.world.service<ui::Fingers>();
    const auto frame = d.frame(w);
    (void)fingers.press(frame, 0, 1700, 800);
    (void)fingers.press(frame, 3, 1650, 750);  // a second finger on the same pedal
    (void)fingers.press(frame, 1, 200, 720);
    (void)fingers.move(1, 280, 800);
    EXPECT_TRUE(fingers.release(0));
    EXPECT_FLOAT_EQ(d.gas->value(), 1.0F);
    EXPECT_TRUE(fingers.release(3));
    EXPECT_FLOAT_EQ(d.gas->value(), 0.0F);
    EXPECT_FALSE(d.gas->held());
    EXPECT_TRUE(fingers.release(1));
    EXPECT_FLOAT_EQ(d.wheel->value(), 0.0F);
    // A finger that is not down cannot lift or move; a new grip starts the wheel from straight.
    EXPECT_FALSE(fingers.release(1));
    EXPECT_FALSE(fingers.move(7, 0, 0));
    (void)fingers.press(frame, 1, 280, 800);
    EXPECT_FLOAT_EQ(d.wheel->value(), 0.0F);
    // A held control whose object is hidden lets go, so it does not stand held when shown again.
    d.wheel->object().set_active(false);
    EXPECT_FALSE(d.wheel->held());
}

TEST(HoldFingers, OnlyTheControlsOfThePlayersInputModeAreDrawnAndReached) {
    TestWorld w;
    Driving d(w);
    auto& fingers = w.world.service<ui::Fingers>();
    EXPECT_NE(quad_of(d.frame(w), "/Canvas/Wheel"), nullptr);
    EXPECT_EQ(quad_of(d.frame(w), "/Canvas/Left"), nullptr);
    w.world.state().input_mode = "buttons";
    const auto frame = d.frame(w);
    EXPECT_EQ(quad_of(frame, "/Canvas/Wheel"), nullptr);
    EXPECT_EQ(fingers.press(frame, 0, 200, 800).control, "/Canvas/Left");
    EXPECT_FLOAT_EQ(d.left->value(), -1.0F);
    EXPECT_FALSE(d.wheel->held());
    // A control of no mode counts in every one.
    EXPECT_EQ(fingers.press(frame, 1, 1700, 800).control, "/Canvas/Gas");
}

TEST(HoldFingers, AFingerOnAButtonTapsItAndOnNothingIsRefusedAsATapIs) {
    TestWorld w;
    Driving d(w);
    auto& fingers = w.world.service<ui::Fingers>();
    const auto frame = d.frame(w);
    const ui::TapOutcome pressed = fingers.press(frame, 0, 900, 200);
    EXPECT_EQ(pressed.control, "/Canvas/Pause");
    EXPECT_FALSE(pressed.refusal);
    EXPECT_EQ(fingers.holding(0), "");
    EXPECT_TRUE(fingers.press(frame, 1, 960, 540).refusal);
}

}  // namespace engine::hold_fingers_test
