/*
 * Converts between Euler angles in degrees and quaternions, and builds and blends rotations.
 * euler_degrees() and to_euler_degrees() must keep the same axis order, or angles would not
 * survive a round trip.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {

Quat euler_degrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3{1.0F, 0.0F, 0.0F});
    const Quat qy = glm::angleAxis(r.y, Vec3{0.0F, 1.0F, 0.0F});
    const Quat qz = glm::angleAxis(r.z, Vec3{0.0F, 0.0F, 1.0F});
    // Applied to a vector from right to left: roll about z, then pitch about x, then yaw about y.
    return qy * qx * qz;
}

Vec3 to_euler_degrees(const Quat& q) {
    // Inverse of euler_degrees (yaw-pitch-roll); angles normalised to 0..360 as designers read them.
    const float sinp = std::clamp(2.0F * (q.w * q.x - q.y * q.z), -1.0F, 1.0F);
    // Rounding can push the sine just past 1, where asin gives NaN, hence the clamp. Pitch comes
    // out between -90 and 90 before wrapping.
    const float pitch = std::asin(sinp);
    const float yaw = std::atan2(2.0F * (q.w * q.y + q.x * q.z), 1.0F - 2.0F * (q.x * q.x + q.y * q.y));
    const float roll = std::atan2(2.0F * (q.w * q.z + q.x * q.y), 1.0F - 2.0F * (q.x * q.x + q.z * q.z));
    auto wrap = [](float deg) {
        float d = std::fmod(deg, 360.0F);
        // fmod keeps the sign, so -90 becomes 270.
        return d < 0.0F ? d + 360.0F : d;
    };
    return {wrap(glm::degrees(pitch)), wrap(glm::degrees(yaw)), wrap(glm::degrees(roll))};
}

Quat look_rotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    // Too short to give a direction; dividing by it would blow up.
    if (len < 1e-6F) {
        return identity_rotation;
    }
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6F) {
        // Looking straight up or down: any right vector perpendicular to forward will do.
        r = glm::cross(Vec3{0.0F, 0.0F, 1.0F}, f);
        // Still zero when forward lies along z as well, and x is then perpendicular to it.
        if (glm::length(r) < 1e-6F) {
            r = Vec3{1.0F, 0.0F, 0.0F};
        }
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    // The columns are the images of x, y and z, so the rotation takes z to forward.
    const glm::mat3 basis{r, u, f};
    return glm::normalize(glm::quat_cast(basis));
}

Quat slerp(const Quat& from, const Quat& to, float t) {
    // A `t` outside 0..1 stops at the nearer end: 1.2 gives `to`.
    return glm::normalize(glm::slerp(from, to, std::clamp(t, 0.0F, 1.0F)));
}

}  // namespace engine
