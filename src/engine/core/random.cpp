#include "engine/core/random.h"

namespace engine {

double Random::unit() {
    // 53 random bits give every double in [0, 1) on a uniform grid.
    return static_cast<double>(engine_() >> 11U) * (1.0 / 9007199254740992.0);
}

float Random::range(float min, float max) {
    if (max < min) {
        return min;
    }
    const double u = static_cast<double>(engine_() >> 11U) * (1.0 / 9007199254740991.0);  // [0, 1]
    return static_cast<float>(static_cast<double>(min) + u * (static_cast<double>(max) - min));
}

int Random::range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(unit() * static_cast<double>(span)));
}

Vec3 Random::inside_unit_sphere() {
    // Rejection sampling: uniform in volume, about 1.9 draws on average.
    for (;;) {
        const Vec3 p{range(-1.0F, 1.0F), range(-1.0F, 1.0F), range(-1.0F, 1.0F)};
        if (glm::dot(p, p) <= 1.0F) {
            return p;
        }
    }
}

}  // namespace engine
