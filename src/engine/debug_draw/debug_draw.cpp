/*
 * Records drawing primitives as commands, each stamped with the colour current at the call, so a
 * colour change affects only later primitives. A primitive checks its numbers before it appends,
 * so a throw leaves the list as it was. The preview pass collects components from the world first,
 * then lets each append to the same recorder.
 */
#include "engine/debug_draw/debug_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

namespace {

void require_finite(const Vec3& v, float radius = 0.0F) {
    // NaN and infinities are refused; a zero or negative radius passes.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(radius)) {
        throw DrawError("a drawing primitive was given a coordinate that is not a finite number");
    }
}

}  // namespace

void DebugDraw::sphere(const Vec3& center, float radius) {
    require_finite(center, radius);
    commands_.push_back({DrawShape::solid_sphere, color_, center, center, radius});
}

void DebugDraw::wire_sphere(const Vec3& center, float radius) {
    require_finite(center, radius);
    commands_.push_back({DrawShape::wire_sphere, color_, center, center, radius});
}

void DebugDraw::line(const Vec3& from, const Vec3& to) {
    require_finite(from);
    require_finite(to);
    commands_.push_back({DrawShape::line, color_, from, to, 0.0F});
}

std::size_t DebugDraw::count(DrawShape shape) const {
    return static_cast<std::size_t>(
        std::count_if(commands_.begin(), commands_.end(), [shape](const DrawCommand& c) { return c.shape == shape; }));
}

void draw_previews(const World& world, DebugDraw& draw) {
    std::vector<const Component*> found;
    for (const auto& type : world.registry().types()) {
        for (Component* c : world.components_of(*type)) {
            if (dynamic_cast<const DesignPreview*>(c) != nullptr && c->active_and_enabled()) {
                found.push_back(c);
            }
        }
    }
    // Components were gathered type by type, so this restores creation order across types.
    std::sort(found.begin(), found.end(),
              [](const Component* a, const Component* b) { return a->creation_order() < b->creation_order(); });
    for (const Component* c : found) {
        // The cast cannot give null, since collection required it to succeed. A DrawError leaves
        // through here and skips the remaining previews.
        dynamic_cast<const DesignPreview*>(c)->draw_preview(draw);
    }
}

}  // namespace engine
