#include "engine/core/local_clock.h"

namespace engine {

namespace {

using Nanos = LocalTime::duration;
constexpr Nanos limit = LocalClock::most_advance;

// `time` moved on by `by`, which is not negative, standing at the latest time there is.
LocalTime later(LocalTime time, Nanos by) {
    const Nanos since = time.time_since_epoch();
    return since.count() >= 0 && by > Nanos::max() - since ? LocalTime::max() : time + by;
}

}  // namespace

LocalTime saturating_add(LocalTime time, std::chrono::seconds by) {
    using std::chrono::ceil;
    using std::chrono::floor;
    using std::chrono::seconds;
    // The room left is taken in whole seconds, so `by` is compared before it is turned into
    // nanoseconds, which it may not fit.
    const Nanos since = time.time_since_epoch();
    if (by.count() >= 0) {
        const seconds room = floor<seconds>(since.count() < 0 ? Nanos::max() : Nanos::max() - since);
        return by > room ? LocalTime::max() : time + by;
    }
    const seconds room = ceil<seconds>(since.count() > 0 ? Nanos::min() : Nanos::min() - since);
    return by < room ? LocalTime::min() : time + by;
}

Nanos LocalClock::advanced(double real_seconds) const {
    // Real time is compared as a double first: past the limit it is a number no conversion holds.
    if (!(real_seconds < std::chrono::duration<double>(limit).count())) {
        return limit;
    }
    const auto real = std::chrono::duration_cast<Nanos>(std::chrono::duration<double>(real_seconds));
    return real >= limit - steps_ ? limit : steps_ + real;
}

LocalTime LocalClock::now(double real_seconds) const { return later(start_, advanced(real_seconds)); }

bool LocalClock::advance(std::chrono::seconds by, double real_seconds) {
    const auto room = std::chrono::floor<std::chrono::seconds>(limit - advanced(real_seconds));
    if (by.count() < 0 || by > room) {
        return false;
    }
    steps_ += by;
    return true;
}

}  // namespace engine
