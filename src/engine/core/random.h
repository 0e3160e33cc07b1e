#pragma once
// The one source of randomness, seeded from the command line so every run can be replayed.

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform in [min, max] for floats.
    [[nodiscard]] float range(float min, float max);
    // Uniform in [min, max) for integers; returns min when the range is empty.
    [[nodiscard]] int range(int min, int max);
    // Uniform in [0, 1].
    [[nodiscard]] float value() { return range(0.0F, 1.0F); }
    // A point uniformly distributed inside the sphere of radius 1.
    [[nodiscard]] Vec3 inside_unit_sphere();

private:
    // Hand-rolled distributions: the standard ones differ between library versions, which would
    // make replays differ between machines.
    [[nodiscard]] double unit();  // [0, 1)
    std::mt19937_64 engine_;
};

}  // namespace engine
