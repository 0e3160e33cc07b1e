#include "app/window/view/view_frame.h"

#include <algorithm>
#include <cmath>

#include "app/window/view/view_figure.h"
#include "engine/components/rendering.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace app::window {

namespace {

constexpr float closest_zoom = 12.0F;  // pixels per metre
constexpr float farthest_zoom = 2.0F;
// A camera looking at the horizon is framed as if it looked this far ahead.
constexpr float horizon_distance = 30.0F;

// A screen's own camera while the screen shows (the garage's, on the bus it shows off), else the
// main one, else the first active one.
const engine::Camera* active_camera(const engine::World& world) {
    const engine::TypeInfo* type = world.registry().find<engine::Camera>();
    const engine::Camera* first = nullptr;
    if (type != nullptr) {
        for (const engine::Component* c : world.components_of(*type)) {
            if (!c->enabled() || !c->object().active_in_hierarchy()) {
                continue;
            }
            if (on_screen(c->object())) {
                return static_cast<const engine::Camera*>(c);
            }
            first = first == nullptr ? static_cast<const engine::Camera*>(c) : first;
        }
    }
    if (const engine::Camera* main = engine::Camera::main(world)) {
        return main;
    }
    return first;
}

}  // namespace

ImVec2 ViewFrame::to_screen(const engine::Vec3& world) const {
    return {size.x * 0.5F + (world.x - centre.x) * pixels_per_metre,
            size.y * 0.5F - (world.z - centre.z) * pixels_per_metre};
}

ViewFrame follow_camera(const engine::World& world, ImVec2 size) {
    ViewFrame frame{size};
    const engine::Camera* camera = active_camera(world);
    if (camera == nullptr) {
        return frame;
    }
    const engine::SceneObject& o = camera->object();
    const engine::Vec3 eye = o.position();
    const engine::Vec3 forward = o.forward();
    // Where its line of sight meets the ground, or a point ahead when it looks up or level.
    float distance = horizon_distance;
    if (forward.y < -0.05F && eye.y > 0.0F) {
        distance = std::min(eye.y / -forward.y, 200.0F);
    }
    frame.centre = eye + forward * distance;
    frame.centre.y = 0.0F;
    // The ground a camera's field of view spans at that distance fills the screen's height.
    const float half_angle = glm::radians(std::clamp(camera->field_of_view, 10.0F, 120.0F)) * 0.5F;
    const float spans = 2.0F * std::max(distance, 1.0F) * std::tan(half_angle);
    frame.pixels_per_metre = std::clamp(size.y / std::max(spans, 1.0F), farthest_zoom, closest_zoom);
    return frame;
}

}  // namespace app::window
