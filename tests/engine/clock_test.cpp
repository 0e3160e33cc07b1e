// The frame clock: frames, real time against game time, and the time scale.

#include <cstdint>

#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/core/clock.h"

namespace engine::clock_test {

namespace {
using fixtures::TestWorld;
}  // namespace

TEST(Clock, TheFirstFrameStandsAtTimeZeroAndEachLaterOneAddsASixtieth) {
    TestWorld w;
    w.step();
    // The first step stays on frame 0, so the frame number is one less than the steps taken: 121
    // steps end on frame 120, and 120 / 60 gives 2.0 seconds.
    EXPECT_EQ(w.world.clock().frame(), 0);
    EXPECT_EQ(w.world.clock().real_time(), 0.0);
    w.step(120);
    EXPECT_EQ(w.world.clock().frame(), 120);
    EXPECT_DOUBLE_EQ(w.world.clock().real_time(), 2.0);
    EXPECT_DOUBLE_EQ(w.world.clock().game_time(), 2.0);
}

TEST(Clock, AnAnswerPostedForLaterRunsOnTheFirstFrameItsRealTimeHasPassedEvenWhilePaused) {
    TestWorld w;
    w.step();
    w.world.set_time_scale(0.0F);
    std::int64_t ran_on = -1;
    // Posted at real time 0, it is due at 0.2 s, which is frame 12. Eleven more steps reach frame
    // 11 at about 0.183 s, too early; the twelfth lands on 0.2 s, and reaching the due time is
    // enough.
    w.world.post_after_real(0.2, [&] { ran_on = w.world.clock().frame(); });
    w.step(11);
    EXPECT_EQ(ran_on, -1);
    w.step();
    EXPECT_EQ(ran_on, 12);
}

TEST(Clock, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
    Clock clock;
    clock.set_time_scale(0.5F);
    for (int i = 0; i < 60; ++i) {
        clock.advance();
    }
    clock.set_time_scale(0.0F);
    for (int i = 0; i < 600; ++i) {
        clock.advance();
    }
    // 60 frames at half scale make 30 scaled frames, or 0.5 s, and the 600 at scale zero add
    // nothing. Real time counts all 660 frames: 660 / 60 = 11.
    EXPECT_DOUBLE_EQ(clock.game_time(), 0.5);
    EXPECT_DOUBLE_EQ(clock.real_time(), 11.0);
    EXPECT_EQ(clock.delta_time(), 0.0F);
    EXPECT_FLOAT_EQ(Clock::unscaled_delta_time(), 1.0F / 60.0F);
    clock.set_time_scale(2.0F);
    // The new scale shows in the delta at once, without an advance in between.
    EXPECT_FLOAT_EQ(clock.delta_time(), 2.0F / 60.0F);
}

TEST(Clock, ANegativeScaleIsTakenAsZero) {
    Clock clock;
    clock.set_time_scale(-1.0F);
    EXPECT_EQ(clock.time_scale(), 0.0F);
    clock.advance();
    EXPECT_EQ(clock.game_time(), 0.0);
}

TEST(Clock, ThousandsOfFramesDoNotDrift) {
    Clock clock;
    for (int i = 0; i < 60 * 60 * 10; ++i) {
        clock.advance();
    }
    EXPECT_EQ(clock.frame(), 36000);
    // Adding a rounded sixtieth 36000 times would pile up error; the result has to match 36000 /
    // 60 to within a few units in the last place.
    EXPECT_DOUBLE_EQ(clock.real_time(), 600.0);
    EXPECT_DOUBLE_EQ(clock.scaled_frames(), 36000.0);
}

TEST(Clock, AChangeOfTimeScaleIsLoggedOnce) {
    TestWorld w;
    w.world.set_time_scale(0.0F);
    // The scale is already zero here, so this call must add no line.
    w.world.set_time_scale(0.0F);
    w.world.set_time_scale(1.0F);
    const auto lines = w.events("time_scale");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0]["value"], 0.0);
    EXPECT_EQ(lines[1]["value"], 1.0);
    EXPECT_EQ(w.world.time_scale(), 1.0F);
}

}  // namespace engine::clock_test
