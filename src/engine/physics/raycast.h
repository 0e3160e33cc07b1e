#pragma once
// Ray casts against the colliders that take part in physics (enabled, on active objects): boxes,
// spheres and ground planes, filtered by a layer mask. A ray that starts inside a box or sphere
// does not hit that shape; it reports only surfaces it enters.

#include <cstdint>
#include <optional>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Physics;

// Bit n stands for layer n; every bit set means every layer.
inline constexpr std::int32_t all_layers = -1;

// Trigger volumes are markers for events, not surfaces, so casts pass through them unless asked.
enum class TriggerHits { ignore, collide };

struct RaycastHit {
    Vec3 point{0.0F};
    Vec3 normal{0.0F, 1.0F, 0.0F};
    float distance = 0.0F;
    Collider* collider = nullptr;  // valid until the end of the frame
};

// The nearest hit along `direction` (normalised here) within `max_distance`; among hits at the
// same distance, the collider registered first. No hit for a zero direction or a negative distance.
[[nodiscard]] std::optional<RaycastHit> raycast(const Physics& physics, const Vec3& origin, const Vec3& direction,
                                                float max_distance, std::int32_t layer_mask = all_layers,
                                                TriggerHits triggers = TriggerHits::ignore);

}  // namespace engine
