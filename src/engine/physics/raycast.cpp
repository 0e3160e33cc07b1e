/*
 * Finds the nearest registered collider that a ray hits within a given distance. The entry point
 * normalises the direction, filters colliders by layer and trigger flag, and hands each remaining
 * one to the routine for its shape. These routines return a distance along the ray and a surface
 * normal, or nothing for a miss. Spheres and boxes ignore a ray that starts inside them. Shapes
 * are placed from their current transforms, so a cast does not depend on a physics step having
 * run.
 */
#include "engine/physics/raycast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/world_shape.h"

namespace engine {

namespace {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

struct Hit {
    float distance;
    Vec3 normal;
};

// Solves the quadratic for a point on the ray at one radius from the centre. With the centre 5
// ahead and radius 1, b is -5, c is 24 and the discriminant 1, so the near hit is at 4.
std::optional<Hit> cast_sphere(const Ray& ray, const SphereCollider& s) {
    const auto [center, radius] = world_sphere(s);
    const Vec3 to_origin = ray.origin - center;
    const float c = glm::dot(to_origin, to_origin) - radius * radius;
    if (c <= 0.0F) {
        return std::nullopt;  // starts inside
    }
    const float b = glm::dot(to_origin, ray.direction);
    const float discriminant = b * b - c;
    // From outside, a positive b means the ray heads away; a negative discriminant means its line
    // misses the sphere.
    if (b > 0.0F || discriminant < 0.0F) {
        return std::nullopt;
    }
    const float t = -b - std::sqrt(discriminant);
    return Hit{t, glm::normalize(ray.origin + ray.direction * t - center)};
}

std::optional<Hit> cast_box(const Ray& ray, const BoxCollider& b) {
    const WorldBox box = world_box(b);
    const std::array<Vec3, 3>& axes = box.axes;
    const Vec3& half = box.half;
    const Vec3 to_origin = ray.origin - box.center;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    std::size_t enter_axis = 0;
    float enter_sign = 1.0F;
    bool inside = true;
    // Clips the ray against the box's three pairs of faces, keeping the latest entry and earliest
    // exit. For extent 1, start -5 and step 1, it is between that pair from 4 to 6. The axis with
    // the latest entry supplies the face that was hit.
    for (std::size_t i = 0; i < 3; ++i) {
        const float start = glm::dot(to_origin, axes[i]);
        const float step = glm::dot(ray.direction, axes[i]);
        const float extent = half[static_cast<int>(i)];
        inside = inside && std::fabs(start) <= extent;
        if (std::fabs(step) < 1e-12F) {
            if (std::fabs(start) > extent) {
                return std::nullopt;  // parallel to this slab and outside it
            }
            // Parallel but between the faces: this axis sets no limit, and skipping it avoids
            // dividing by almost zero.
            continue;
        }
        float t0 = (-extent - start) / step;
        float t1 = (extent - start) / step;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        if (t0 > enter) {
            enter = t0;
            enter_axis = i;
            // The normal points against the ray's travel along this axis.
            enter_sign = step > 0.0F ? -1.0F : 1.0F;
        }
        leave = std::min(leave, t1);
    }
    // Entry after exit means the ray misses; a negative entry means the box lies behind the
    // origin.
    if (inside || enter > leave || enter < 0.0F) {
        return std::nullopt;
    }
    return Hit{enter, axes[enter_axis] * enter_sign};
}

std::optional<Hit> cast_plane(const Ray& ray, const PlaneCollider& p) {
    const SceneObject& o = p.object();
    const Quat r = o.rotation();
    const Vec3 normal = r * Vec3{0.0F, 1.0F, 0.0F};
    const Vec3 center = o.transform_point(p.center);
    const float facing = glm::dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-12F) {
        return std::nullopt;
    }
    const float t = glm::dot(center - ray.origin, normal) / facing;
    // Only planes behind the origin are refused; one that the origin lies on is hit at distance 0.
    if (t < 0.0F) {
        return std::nullopt;
    }
    const Vec3 on_plane = ray.origin + ray.direction * t - center;
    const Vec3 half = glm::abs(p.size * o.lossy_scale()) * 0.5F;
    if (std::fabs(glm::dot(on_plane, r * Vec3{1.0F, 0.0F, 0.0F})) > half.x ||
        std::fabs(glm::dot(on_plane, r * Vec3{0.0F, 0.0F, 1.0F})) > half.z) {
        return std::nullopt;
    }
    // The plane can be hit from both sides, so the normal is turned to face the side the ray came
    // from.
    return Hit{t, facing > 0.0F ? -normal : normal};
}

std::optional<Hit> cast_one(const Ray& ray, const Collider& c) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        return cast_box(ray, *box);
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        return cast_sphere(ray, *sphere);
    }
    if (const auto* plane = dynamic_cast<const PlaneCollider*>(&c)) {
        return cast_plane(ray, *plane);
    }
    return std::nullopt;
}

bool on_layers(int layer, std::int32_t mask) {
    // Shifting a 32-bit value by a negative count or by 32 or more is undefined, so such layers
    // match no mask. A mask of 5 accepts layers 0 and 2.
    if (layer < 0 || layer > 31) {
        return false;
    }
    return (static_cast<std::uint32_t>(mask) & (1U << static_cast<unsigned>(layer))) != 0U;
}

}  // namespace

std::optional<RaycastHit> raycast(const Physics& physics, const Vec3& origin, const Vec3& direction,
                                  float max_distance, std::int32_t layer_mask, TriggerHits triggers) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN fails too.
    if (!(length > 0.0F) || !(max_distance >= 0.0F)) {
        return std::nullopt;
    }
    // Unit length makes the ray parameter a world distance, comparable with max_distance and
    // between shapes.
    const Ray ray{origin, direction / length};
    std::optional<RaycastHit> nearest;
    for (Collider* c : physics.colliders()) {
        if (c->is_destroyed() || !on_layers(c->object().layer(), layer_mask) ||
            (c->is_trigger && triggers == TriggerHits::ignore)) {
            continue;
        }
        const std::optional<Hit> hit = cast_one(ray, *c);
        // A hit exactly at max_distance counts. On equal distances the collider registered earlier
        // is kept.
        if (!hit || hit->distance > max_distance || (nearest && hit->distance >= nearest->distance)) {
            continue;
        }
        nearest = RaycastHit{ray.origin + ray.direction * hit->distance, hit->normal, hit->distance, c};
    }
    return nearest;
}

}  // namespace engine
