#pragma once
// The app-open ad's lifetime, `AdmobManager.TIMEOUT`, as designers and the console set it: seconds
// as a number (whole seconds kept) from 0 to a year. The ad's expiry is the device's clock plus
// it, so a longer one, or a negative one, or one past a float's range, is refused whole, as any
// ill-typed value.

#include <chrono>
#include <cstdint>

#include "engine/core/registry.h"

namespace game {

struct AppOpenTimeout {
    static constexpr std::int32_t most_seconds = 31'536'000;  // 365 days
    std::chrono::seconds value{0};
};

}  // namespace game

template <>
struct engine::ValueTraits<game::AppOpenTimeout> {
    static FieldType type() {
        FieldType t = ValueTraits<float>::type();
        t.int_range = std::pair<std::int32_t, std::int32_t>{0, game::AppOpenTimeout::most_seconds};
        return t;
    }
    static Value to(const game::AppOpenTimeout& v) { return static_cast<float>(v.value.count()); }
    static bool from(const Value& v, game::AppOpenTimeout& out) {
        float seconds = 0.0F;
        // Written so that NaN fails it too.
        if (!ValueTraits<float>::from(v, seconds) ||
            !(seconds >= 0.0F && seconds <= static_cast<float>(game::AppOpenTimeout::most_seconds))) {
            return false;
        }
        out.value = std::chrono::seconds{static_cast<std::int64_t>(seconds)};
        return true;
    }
};
