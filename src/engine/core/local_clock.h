#pragma once
// The device's local date and time, as an app reads "now": a fixed start, moved on by the run's
// real time and by steps (a player who comes back hours later, without the frames in between).
// It is kept in the system clock's 64-bit nanoseconds, which end in the year 2262, so it is
// bounded: it stands at most `most_advance` past its start. A step that would take it further is
// refused whole, real time that would is absorbed (the clock stands at its limit), and adding a
// span to a reading stands at the latest time there is rather than wrapping round.

#include <chrono>

namespace engine {

using LocalTime = std::chrono::system_clock::time_point;

// `time` moved on by `by` (or back, when negative), held to the times a LocalTime can hold.
[[nodiscard]] LocalTime saturating_add(LocalTime time, std::chrono::seconds by);

class LocalClock {
public:
    // Two hundred years: from any start of this century, well short of where the nanoseconds end,
    // with room after it for every span the game adds to a reading.
    static constexpr std::chrono::seconds most_advance = std::chrono::years{200};

    explicit LocalClock(LocalTime start) : start_(start) {}

    // Where it stands after `real_seconds` of the run's real time.
    [[nodiscard]] LocalTime now(double real_seconds) const;
    // Moves it on by `by`; false, and nothing moves, when `by` is negative or would take it (after
    // `real_seconds` of real time) past `most_advance`.
    bool advance(std::chrono::seconds by, double real_seconds);

private:
    // How far past its start it stands, at most `most_advance`.
    [[nodiscard]] LocalTime::duration advanced(double real_seconds) const;

    LocalTime start_;
    LocalTime::duration steps_{0};  // the steps taken, never past `most_advance`
};

}  // namespace engine
