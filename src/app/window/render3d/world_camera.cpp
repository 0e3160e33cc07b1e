#include "app/window/render3d/world_camera.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace app::window::render3d {

namespace {

glm::vec3 unit_or(const glm::vec3& v, const glm::vec3& otherwise) {
    return glm::length(v) > 1e-6F ? glm::normalize(v) : otherwise;
}

// The chase camera's stand behind the bus and the point ahead it looks at, metres.
constexpr float chase_behind = 16.0F;
constexpr float chase_above = 7.0F;
constexpr float chase_ahead = 25.0F;
constexpr float chase_far = 400.0F;
constexpr float landmark_far = 2500.0F;

}  // namespace

std::optional<engine::render::CameraView> viewing_camera(const engine::render::RenderFrame& frame) {
    const auto main = std::find_if(frame.cameras.begin(), frame.cameras.end(), [](const auto& c) { return c.main; });
    if (main != frame.cameras.end()) {
        return *main;
    }
    if (!frame.cameras.empty()) {
        return frame.cameras.front();
    }
    const auto bus = std::find_if(frame.instances.begin(), frame.instances.end(),
                                  [](const auto& i) { return i.mesh == "bus"; });
    if (bus == frame.instances.end()) {
        return std::nullopt;
    }
    const glm::vec3 at{bus->world_matrix[3]};
    glm::vec3 ahead{bus->world_matrix[2]};
    ahead.y = 0.0F;
    ahead = unit_or(ahead, {0.0F, 0.0F, 1.0F});
    const glm::vec3 eye = at - ahead * chase_behind + glm::vec3{0.0F, chase_above, 0.0F};
    const glm::vec3 forward = glm::normalize(at + ahead * chase_ahead - eye);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3{0.0F, 1.0F, 0.0F}, forward));
    engine::render::CameraView chase;
    chase.path = bus->path;
    chase.viewport = frame.viewport;
    chase.far_clip = chase_far;
    chase.world_matrix = glm::mat4(glm::vec4(right, 0.0F), glm::vec4(glm::cross(forward, right), 0.0F),
                                   glm::vec4(forward, 0.0F), glm::vec4(eye, 1.0F));
    return chase;
}

WorldView world_view(const engine::render::CameraView& camera, float aspect) {
    const glm::mat4& m = camera.world_matrix;
    WorldView view;
    view.eye = glm::vec3(m[3]);
    // The camera's own axes without its scale: +x its right, +y its up, +z where it looks.
    const glm::vec3 forward = unit_or(glm::vec3(m[2]), {0.0F, 0.0F, 1.0F});
    const glm::vec3 up = unit_or(glm::vec3(m[1]), {0.0F, 1.0F, 0.0F});
    const glm::vec3 right = unit_or(glm::vec3(m[0]), glm::cross(up, forward));
    view.forward = forward;
    // Rows of the eye's axes; its z is turned round, so that it looks down -z.
    view.view = glm::mat4(1.0F);
    for (int c = 0; c < 3; ++c) {
        view.view[c][0] = right[c];
        view.view[c][1] = up[c];
        view.view[c][2] = -forward[c];
    }
    view.view[3] = glm::vec4(-glm::dot(right, view.eye), -glm::dot(up, view.eye), glm::dot(forward, view.eye), 1.0F);
    const float near_clip = std::max(camera.near_clip, 0.01F);
    view.far_clip = std::max(camera.far_clip, near_clip * 2.0F);
    const float fov = glm::radians(std::clamp(camera.field_of_view, 5.0F, 150.0F));
    // The landmarks stand out past the camera's own far clip, which fogs the city away before it.
    view.projection = glm::perspective(fov, std::max(aspect, 0.01F), near_clip, std::max(view.far_clip, landmark_far));
    return view;
}

std::optional<glm::vec2> to_surface(const WorldView& view, const glm::vec3& world, float width, float height) {
    const glm::vec4 clip = view.projection * view.view * glm::vec4(world, 1.0F);
    if (clip.w <= 1e-5F) {
        return std::nullopt;
    }
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    if (ndc.z < -1.0F || ndc.z > 1.0F) {
        return std::nullopt;
    }
    return glm::vec2{(ndc.x * 0.5F + 0.5F) * width, (0.5F - ndc.y * 0.5F) * height};
}

}  // namespace app::window::render3d
