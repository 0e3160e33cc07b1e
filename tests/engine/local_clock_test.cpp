// The device's local clock: steps and real time held to its limit, and spans added to a reading
// held to the times a LocalTime can hold, at both ends and from any start.

#include <chrono>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/local_clock.h"

namespace engine::local_clock_test {

namespace {
using std::chrono::hours;
using std::chrono::seconds;

const LocalTime start = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
const LocalTime latest = LocalTime::max();
const LocalTime earliest = LocalTime::min();
}  // namespace

TEST(LocalTimeSum, AddsExactlyWhileItFitsAndStandsAtTheEndItWouldPass) {
    struct Case {
        LocalTime time;
        seconds by;
        LocalTime sum;
    };
    const Case cases[] = {
        {start, hours{4}, start + hours{4}},
        {start, seconds{-3600}, start - hours{1}},
        {latest - seconds{1}, seconds{1}, latest - seconds{1} + seconds{1}},
        {latest - seconds{1}, seconds{2}, latest},
        {start, seconds{8'000'000'000}, latest},  // past the year 2262
        {start, seconds::max(), latest},
        {earliest + seconds{1}, seconds{-2}, earliest},
        {start, seconds::min(), earliest},
        // Far back in time, the whole width of the nanoseconds lies ahead.
        {earliest, seconds{9'000'000'000}, earliest + seconds{9'000'000'000}},
        {earliest, seconds::max(), latest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.time.time_since_epoch().count() << " ns + " << c.by.count() << " s");
        EXPECT_EQ(saturating_add(c.time, c.by), c.sum);
    }
}

TEST(LocalClock, RealTimeAndStepsTogetherStopAtTheLimitAndAStepPastItMovesNothing) {
    LocalClock clock(start);
    const LocalTime limit = start + LocalClock::most_advance;
    EXPECT_EQ(clock.now(1.5), start + std::chrono::milliseconds{1500});
    EXPECT_FALSE(clock.advance(seconds{-1}, 0.0));
    EXPECT_FALSE(clock.advance(LocalClock::most_advance + seconds{1}, 0.0));
    EXPECT_TRUE(clock.advance(LocalClock::most_advance - seconds{10}, 0.0));
    EXPECT_FALSE(clock.advance(seconds{10}, 1.0)) << "the second of real time counts";
    EXPECT_TRUE(clock.advance(seconds{9}, 1.0));
    EXPECT_EQ(clock.now(1.0), limit);
    for (const double real : {2.0, 1e12, 1e300, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(clock.now(real), limit) << real << " s of real time";
    }
    EXPECT_TRUE(clock.advance(seconds{0}, 1e300));
}

TEST(LocalClock, AStartNearTheEndOfTimeReadsAtMostTheLatestTime) {
    const LocalClock clock(latest - hours{1});
    EXPECT_EQ(clock.now(0.0), latest - hours{1});
    EXPECT_EQ(clock.now(7200.0), latest);
}

}  // namespace engine::local_clock_test
