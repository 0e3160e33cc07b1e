#pragma once
// Vector types used across the engine: positions, rotations and colours.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec3 = glm::vec3;
using Quat = glm::quat;

// RGBA, each channel 0..1.
struct Color {
    float r = 1.0F;
    float g = 1.0F;
    float b = 1.0F;
    float a = 1.0F;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Quat identity_rotation{1.0F, 0.0F, 0.0F, 0.0F};

// Rotation from Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw), the order a
// level designer's tools use.
[[nodiscard]] Quat euler_degrees(const Vec3& degrees);
[[nodiscard]] Vec3 to_euler_degrees(const Quat& rotation);
// Rotation whose forward (+z) points along `forward`, keeping `up` as close to up as possible.
[[nodiscard]] Quat look_rotation(const Vec3& forward, const Vec3& up = Vec3{0.0F, 1.0F, 0.0F});
// The vector's direction, or zero for a vector too short to have one (under 1e-5 long), which is
// what movement code wants from "no direction".
[[nodiscard]] inline Vec3 normalized(const Vec3& v) {
    const float length = glm::length(v);
    return length > 0.00001F ? v / length : Vec3{0.0F};
}
// Spherical interpolation, t clamped to 0..1; always takes the shorter way round.
[[nodiscard]] Quat slerp(const Quat& from, const Quat& to, float t);

}  // namespace engine
