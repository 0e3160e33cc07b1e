// The window's real-time pacing and its screenshot requests.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/window/view/frame_pacer.h"
#include "app/window/view/screenshot_plan.h"

namespace window_pacing_test {
namespace {

using app::window::FramePacer;

int steps_after(const std::vector<double>& frames) {
    FramePacer pacer;
    int steps = 0;
    for (const double f : frames) {
        steps += pacer.advance(f);
    }
    return steps;
}

}  // namespace
}  // namespace window_pacing_test

using namespace window_pacing_test;

TEST(WindowPacing, WallTimeBecomesWholeStepsWithTheRestCarriedAndStallsClamped) {
    // Sixty frames of a 60 Hz display are one second: sixty steps, none left for later.
    EXPECT_EQ(steps_after(std::vector<double>(60, 1.0 / 60.0)), 60);
    // A 144 Hz display steps no faster: the short frames add up.
    EXPECT_EQ(steps_after(std::vector<double>(144, 1.0 / 144.0)), 60);
    // A 30 Hz display runs two steps a frame.
    EXPECT_EQ(steps_after({1.0 / 30.0}), 2);
    // A stall of two seconds counts as a quarter second; a clock going back, or no clock, as nothing.
    EXPECT_EQ(steps_after({2.0}), 15);
    EXPECT_EQ(steps_after({-1.0, std::numeric_limits<double>::quiet_NaN(), 0.0}), 0);
    FramePacer pacer;
    EXPECT_EQ(pacer.advance(0.025), 1);
    EXPECT_NEAR(pacer.carried(), 0.025 - 1.0 / 60.0, 1e-12);
}

TEST(WindowScreenshotPlan, RequestsAreReadOrRefusedWithTheReason) {
    const auto ok = app::window::parse_screenshot_request("12.5:shots/menu.png");
    ASSERT_TRUE(std::holds_alternative<app::window::ScreenshotRequest>(ok));
    EXPECT_DOUBLE_EQ(std::get<app::window::ScreenshotRequest>(ok).seconds, 12.5);
    EXPECT_EQ(std::get<app::window::ScreenshotRequest>(ok).file, "shots/menu.png");
    const std::vector<std::pair<std::string, std::string>> refused{
        {"menu.png", "expected SECONDS:FILE.png"},
        {"-1:menu.png", "simulated seconds (0 or more)"},
        {"soon:menu.png", "simulated seconds (0 or more)"},
        {"3:menu.jpg", "a .png file"},
        {"3:", "a .png file"},
    };
    for (const auto& [text, why] : refused) {
        const auto parsed = app::window::parse_screenshot_request(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
        EXPECT_NE(std::get<std::string>(parsed).find(why), std::string::npos) << std::get<std::string>(parsed);
    }
}

TEST(WindowScreenshotPlan, EachIsDueOnceOnTheFirstFrameAtOrPastItsTimeInTheOrderGiven) {
    app::window::ScreenshotPlan plan({{2.0, "b.png"}, {0.5, "a.png"}, {2.0, "c.png"}, {9.0, "late.png"}});
    EXPECT_TRUE(plan.due(0.4).empty());
    // 0.5 s falls on frame 30 exactly.
    const auto first = plan.due(30.0 / 60.0);
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].file, "a.png");
    const auto two = plan.due(2.01);
    ASSERT_EQ(two.size(), 2U);
    EXPECT_EQ(two[0].file, "b.png");
    EXPECT_EQ(two[1].file, "c.png");
    EXPECT_TRUE(plan.due(2.02).empty());
    ASSERT_EQ(plan.pending().size(), 1U);
    EXPECT_EQ(plan.pending()[0].file, "late.png");
}
