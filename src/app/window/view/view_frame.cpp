#include "app/window/view/view_frame.h"

#include <algorithm>
#include <cmath>

#include "app/window/view/view_figure.h"
#include "engine/core/world.h"

namespace app::window {

namespace {

constexpr float closest_zoom = 12.0F;  // pixels per metre
constexpr float farthest_zoom = 2.0F;
// A camera looking at the horizon is framed as if it looked this far ahead.
constexpr float horizon_distance = 30.0F;

// Whether the camera stands on a screen (the garage's, on the bus it shows off): its root holds
// screens.
bool screen_camera(const engine::World& world, const engine::render::CameraView& camera) {
    const std::string_view path = camera.path;
    const std::size_t end = path.find('/', 1);
    const engine::SceneObject* root = world.find_path(path.substr(0, end));
    return root != nullptr && on_screen(*root);
}

const engine::render::CameraView* active_camera(const engine::World& world, const engine::render::RenderFrame& frame) {
    const auto& cameras = frame.cameras;
    for (const auto& camera : cameras) {
        if (screen_camera(world, camera)) {
            return &camera;
        }
    }
    const auto main = std::find_if(cameras.begin(), cameras.end(), [](const auto& c) { return c.main; });
    if (main != cameras.end()) {
        return &*main;
    }
    return cameras.empty() ? nullptr : &cameras.front();
}

}  // namespace

ImVec2 ViewFrame::to_screen(const engine::Vec3& world) const {
    return {size.x * 0.5F + (world.x - centre.x) * pixels_per_metre,
            size.y * 0.5F - (world.z - centre.z) * pixels_per_metre};
}

ViewFrame follow_camera(const engine::World& world, const engine::render::RenderFrame& frame, ImVec2 size) {
    ViewFrame view{size};
    const engine::render::CameraView* camera = active_camera(world, frame);
    if (camera == nullptr) {
        return view;
    }
    const glm::mat4& m = camera->world_matrix;
    const engine::Vec3 eye{m[3]};
    const engine::Vec3 ahead{m[2]};
    const engine::Vec3 forward = glm::length(ahead) > 1e-6F ? glm::normalize(ahead) : engine::Vec3{0.0F, 0.0F, 1.0F};
    // Where its line of sight meets the ground, or a point ahead when it looks up or level.
    float distance = horizon_distance;
    if (forward.y < -0.05F && eye.y > 0.0F) {
        distance = std::min(eye.y / -forward.y, 200.0F);
    }
    view.centre = eye + forward * distance;
    view.centre.y = 0.0F;
    // The ground a camera's field of view spans at that distance fills the screen's height.
    const float half_angle = glm::radians(std::clamp(camera->field_of_view, 10.0F, 120.0F)) * 0.5F;
    const float spans = 2.0F * std::max(distance, 1.0F) * std::tan(half_angle);
    view.pixels_per_metre = std::clamp(size.y / std::max(spans, 1.0F), farthest_zoom, closest_zoom);
    return view;
}

}  // namespace app::window
