/*
 * Collects the cameras, lights, weather, instances and sky of a frame in one walk over the active
 * roots. Roots that hold screens give no instances, but their cameras, lights and weather still
 * count. Weather from several objects is merged into one value, while the sky comes from the
 * world's state. The frame's viewport must be set beforehand, as each camera view copies it and
 * derives its aspect from it.
 */
#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/components/rendering.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/extract_frame.h"
#include "engine/render/frame_walk.h"
#include "engine/render/look.h"
#include "engine/render/material_look.h"

namespace engine::render {

namespace {

// Scale applies first, then rotation, then translation: with scale 2, no rotation and position (5,
// 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
glm::mat4 world_matrix(const SceneObject& object) {
    const glm::mat4 placed = glm::translate(glm::mat4(1.0F), object.position()) * glm::mat4_cast(object.rotation());
    return glm::scale(placed, object.lossy_scale());
}

CameraView camera_view(const SceneObject& object, const Camera& camera, const Camera* main, const RenderFrame& frame,
                       int order) {
    CameraView view;
    view.path = object.path();
    view.draw_order = order;
    view.main = &camera == main;
    view.viewport = frame.viewport;
    view.field_of_view = camera.field_of_view;
    view.near_clip = camera.near_clip;
    view.far_clip = camera.far_clip;
    // A viewport of zero height, as an unsized one may have, gives an aspect of 1 instead of a
    // division by zero.
    view.aspect = frame.viewport.height > 0
                      ? static_cast<float>(frame.viewport.width) / static_cast<float>(frame.viewport.height)
                      : 1.0F;
    view.world_matrix = world_matrix(object);
    return view;
}

Instance world_instance(const SceneObject& object, const Renderer* renderer, const Look* look) {
    Instance item;
    item.path = object.path();
    item.layer = object.layer();
    item.world_matrix = world_matrix(object);
    if (renderer != nullptr) {
        for (const MaterialRef& material : renderer->materials) {
            // An empty entry still adds a default look, so indices keep matching the renderer's
            // material slots.
            item.materials.push_back(material ? look_of(*material) : MaterialLook{});
        }
    }
    if (look != nullptr) {
        item.mesh = look->kind;
        item.size = look->size;
        item.color = look->color;
        item.label = look->label;
        // These two kinds take their points from the direct children, in child order; an inactive
        // or destroyed child is skipped.
        if (look->kind == "road" || look->kind == "route_arrows") {
            for (const SceneObject* child : object.children()) {
                if (child->active_in_hierarchy() && !child->is_destroyed()) {
                    item.points.push_back(child->position());
                }
            }
        }
    }
    return item;
}

// Taking the strongest makes the result independent of walk order: rain of 0.2 and 0.7 gives 0.7,
// not 0.9.
void add_weather(WeatherLook& weather, const Weather& shown) {
    weather.rain = std::max(weather.rain, shown.rain);
    weather.fog = std::max(weather.fog, shown.fog);
    weather.flash = weather.flash || shown.flash;
}

}  // namespace

void extract_world_part(const World& world, RenderFrame& frame) {
    const Camera* main = Camera::main(world);
    for (const SceneObject* root : active_roots(world)) {
        // A screen's pictures are the draw list's, not the world's.
        const bool screens = holds_screens(*root);
        walk_active(*root, [&](const SceneObject& object) {
            if (const auto* camera = shown<Camera>(object)) {
                // The draw order is the number of cameras already collected, so the first one
                // found gets 0.
                frame.cameras.push_back(
                    camera_view(object, *camera, main, frame, static_cast<int>(frame.cameras.size())));
            }
            if (const auto* light = shown<Light>(object)) {
                frame.lights.push_back(LightView{object.path(), light->color, light->intensity, object.position(),
                                                 object.forward()});
            }
            const auto* renderer = shown<Renderer>(object);
            const auto* look = shown<Look>(object);
            if ((renderer != nullptr || look != nullptr) && !screens) {
                frame.instances.push_back(world_instance(object, renderer, look));
            }
            if (const auto* weather = shown<Weather>(object)) {
                add_weather(frame.weather, *weather);
            }
        });
    }
    // With no sky set, the frame keeps its default sky material.
    if (const MaterialRef& sky = world.state().sky) {
        frame.sky.material = look_of(*sky);
    }
}

}  // namespace engine::render
