#pragma once
// A number in [0, 1) from a seed alone: where a drop of rain falls or a building stands, the same
// on every run and machine, so that a picture of a frame is too.

#include <cstdint>

namespace engine::render {

[[nodiscard]] constexpr float scatter(std::uint32_t n) {
    n = (n ^ 61U) ^ (n >> 16U);
    n *= 9U;
    n ^= n >> 4U;
    n *= 0x27d4eb2dU;
    n ^= n >> 15U;
    return static_cast<float>(n % 100000U) / 100000.0F;
}

}  // namespace engine::render
