/*
 * Turns a frame's first light, weather and sky material into the colours and distances the 3D view
 * shades with. The steps build on each other: night comes from the sun's strength and the rain,
 * the sky is mixed by night and then greyed by the weather, and a flash of lightning is laid over
 * the result last. Nothing is kept between calls.
 */
#include "app/window/render3d/world_light.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace app::window::render3d {

namespace {

constexpr glm::vec3 night_zenith{0.01F, 0.015F, 0.05F};
constexpr glm::vec3 night_horizon{0.05F, 0.06F, 0.12F};
constexpr glm::vec3 rain_grey{0.46F, 0.49F, 0.53F};
constexpr glm::vec3 day_sky{0.55F, 0.75F, 1.0F};
// Below this the sun is the moon: a sun of 1 is day, one of 0.2 deep night.
constexpr float full_day = 0.7F;
// Between the two lies dusk: in dry weather an intensity of 0.475 gives a night of 0.5.
constexpr float deep_night = 0.25F;

glm::vec3 sun_towards(const engine::Vec3& facing) {
    glm::vec3 to_sun = -glm::vec3(facing);
    // Normalising a zero vector would give NaN, so a light without a direction gets a level one.
    if (glm::length(to_sun) < 1e-4F) {
        to_sun = {0.0F, 0.0F, -1.0F};
    }
    to_sun = glm::normalize(to_sun);
    // A sun lower than about 17 degrees keeps only its compass direction and is lifted: facing (0,
    // 0, 1) gives about (0, 0.77, -0.64). The added height also keeps the sum from being zero when
    // the light points straight up.
    if (to_sun.y < 0.3F) {
        to_sun = glm::normalize(glm::vec3{to_sun.x, 0.0F, to_sun.z} + glm::vec3{0.0F, 1.2F, 0.0F});
    }
    return to_sun;
}

}  // namespace

WorldLight world_light(const engine::render::RenderFrame& frame, float far_clip) {
    WorldLight light;
    float intensity = 1.0F;
    glm::vec3 colour{1.0F};
    if (!frame.lights.empty()) {
        const engine::render::LightView& sun = frame.lights.front();
        intensity = std::max(sun.intensity, 0.0F);
        colour = {sun.color.r, sun.color.g, sun.color.b};
        light.to_sun = sun_towards(sun.direction);
    } else {
        light.to_sun = sun_towards({0.0F, 0.0F, 1.0F});
    }
    light.rain = std::clamp(frame.weather.rain, 0.0F, 1.0F);
    // A storm's sun is hidden, not set: its grey daylight stays, if dimmer than a clear day's.
    light.night = std::clamp((full_day - intensity) / (full_day - deep_night), 0.0F, 1.0F) * (1.0F - 0.45F * light.rain);
    const float fog = std::clamp(frame.weather.fog, 0.0F, 1.0F);
    const glm::vec3 sky = frame.sky.material
                              ? glm::vec3{frame.sky.material->color.r, frame.sky.material->color.g,
                                          frame.sky.material->color.b}
                              : day_sky;
    light.zenith = glm::mix(sky, night_zenith, light.night);
    light.horizon = glm::mix(glm::mix(sky, glm::vec3{1.0F}, 0.45F), night_horizon, light.night);
    const float grey = std::max(light.rain * 0.75F, fog * 0.6F);
    light.zenith = glm::mix(light.zenith, rain_grey * (1.0F - 0.85F * light.night), grey);
    light.horizon = glm::mix(light.horizon, rain_grey * (1.0F - 0.8F * light.night), grey);
    // Rain sets a floor under the intensity, 0.25 at its fullest, so a storm with a weak sun still
    // has some light.
    light.sun = colour * std::max(intensity, light.rain * 0.25F) * (1.0F - 0.6F * grey) * 0.85F;
    light.ambient = glm::mix(glm::vec3{0.36F, 0.38F, 0.42F}, glm::vec3{0.05F, 0.06F, 0.1F}, light.night) *
                    (1.0F + 0.3F * grey);
    // A far clip of 1000 gives 550 in clear air, about 280 in full rain and 165 in full fog.
    light.visibility = far_clip * 0.55F * (1.0F - 0.7F * std::max(light.rain * 0.7F, fog));
    if (frame.weather.flash) {
        light.ambient = glm::mix(light.ambient, glm::vec3{1.1F}, 0.7F);
        light.horizon = glm::mix(light.horizon, glm::vec3{0.95F, 0.95F, 1.0F}, 0.75F);
        light.zenith = glm::mix(light.zenith, glm::vec3{0.9F, 0.9F, 1.0F}, 0.75F);
    }
    return light;
}

}  // namespace app::window::render3d
