// The 3D view's camera and light, worked out headless from a render frame: a point lands where a
// person at the camera would see it (right is right, up is up, behind is nowhere), the opening
// without a camera is seen from behind the bus, and the sun's intensity, the rain, the fog and the
// lightning each show.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/window/render3d/world_camera.h"
#include "app/window/render3d/world_light.h"

namespace window_render3d_test {

namespace {

namespace render3d = app::window::render3d;
using engine::render::CameraView;
using engine::render::RenderFrame;

constexpr float width = 1280.0F;
constexpr float height = 720.0F;

// A camera at `eye` turned `yaw` degrees about the vertical (0 looks north, +z).
CameraView camera_at(const glm::vec3& eye, float yaw) {
    CameraView camera;
    camera.main = true;
    camera.field_of_view = 60.0F;
    camera.near_clip = 0.3F;
    camera.far_clip = 250.0F;
    camera.world_matrix = glm::rotate(glm::translate(glm::mat4(1.0F), eye), glm::radians(yaw), {0.0F, 1.0F, 0.0F});
    return camera;
}

RenderFrame frame_with_sun(float intensity) {
    RenderFrame frame;
    engine::render::LightView sun;
    sun.intensity = intensity;
    frame.lights.push_back(sun);
    return frame;
}

}  // namespace
}  // namespace window_render3d_test

using namespace window_render3d_test;

TEST(WindowRender3d, APointLandsWhereThePersonAtTheCameraSeesIt) {
    // Facing north, then facing east: what is ahead is in the middle, what is on the right hand
    // (the engine's +x when facing north) is right of it, what is above is above, what is behind
    // is nowhere.
    struct Case {
        float yaw;
        glm::vec3 ahead;
        glm::vec3 right;
    };
    for (const Case& c : {Case{0.0F, {0.0F, 0.0F, 1.0F}, {1.0F, 0.0F, 0.0F}}, Case{90.0F, {1.0F, 0.0F, 0.0F}, {0.0F, 0.0F, -1.0F}}}) {
        SCOPED_TRACE(c.yaw);
        const glm::vec3 eye{10.0F, 2.0F, -5.0F};
        const render3d::WorldView view = render3d::world_view(camera_at(eye, c.yaw), width / height);
        const auto middle = render3d::to_surface(view, eye + c.ahead * 20.0F, width, height);
        ASSERT_TRUE(middle);
        EXPECT_NEAR(middle->x, width / 2, 0.5F);
        EXPECT_NEAR(middle->y, height / 2, 0.5F);
        const auto right = render3d::to_surface(view, eye + c.ahead * 20.0F + c.right * 5.0F, width, height);
        ASSERT_TRUE(right);
        EXPECT_GT(right->x, width / 2 + 50.0F);
        const auto above = render3d::to_surface(view, eye + c.ahead * 20.0F + glm::vec3{0.0F, 5.0F, 0.0F}, width, height);
        ASSERT_TRUE(above);
        EXPECT_LT(above->y, height / 2 - 50.0F) << "up the screen";
        EXPECT_FALSE(render3d::to_surface(view, eye - c.ahead * 20.0F, width, height)) << "behind the eye";
    }
}

TEST(WindowRender3d, TheMainCameraIsTheViewAndWithoutAnyTheBusIsSeenFromBehind) {
    RenderFrame frame;
    EXPECT_FALSE(render3d::viewing_camera(frame)) << "nothing to see through";
    engine::render::Instance bus;
    bus.mesh = "bus";
    bus.path = "/Bus";
    // Facing east at (100, 0.5, 50).
    bus.world_matrix = glm::rotate(glm::translate(glm::mat4(1.0F), {100.0F, 0.5F, 50.0F}), glm::radians(90.0F),
                                   {0.0F, 1.0F, 0.0F});
    frame.instances.push_back(bus);
    const auto chase = render3d::viewing_camera(frame);
    ASSERT_TRUE(chase);
    const render3d::WorldView view = render3d::world_view(*chase, width / height);
    EXPECT_LT(view.eye.x, 100.0F) << "behind the bus";
    EXPECT_GT(view.eye.y, 2.0F) << "above it";
    const auto at = render3d::to_surface(view, {100.0F, 1.5F, 50.0F}, width, height);
    ASSERT_TRUE(at) << "the bus is in view";
    EXPECT_NEAR(at->x, width / 2, 2.0F);
    EXPECT_GT(at->y, height / 2) << "below the middle: the road ahead fills the rest";

    frame.cameras.push_back(camera_at({0.0F, 5.0F, 0.0F}, 0.0F));
    frame.cameras.back().main = false;
    frame.cameras.push_back(camera_at({1.0F, 5.0F, 0.0F}, 0.0F));
    EXPECT_EQ(render3d::viewing_camera(frame)->world_matrix[3].x, 1.0F) << "the main one, not the first";
}

TEST(WindowRender3d, ANightSunRainFogAndLightningEachShow) {
    const render3d::WorldLight day = render3d::world_light(frame_with_sun(1.0F), 250.0F);
    const render3d::WorldLight night = render3d::world_light(frame_with_sun(0.2F), 250.0F);
    EXPECT_EQ(day.night, 0.0F);
    EXPECT_GT(night.night, 0.9F) << "a sun of 0.2 is the moon";
    EXPECT_LT(glm::length(night.zenith), 0.3F * glm::length(day.zenith)) << "a dark sky";
    EXPECT_GT(day.to_sun.y, 0.5F) << "a sun facing level stands up in the sky";
    EXPECT_NEAR(glm::length(day.to_sun), 1.0F, 1e-5F);

    RenderFrame wet = frame_with_sun(1.0F);
    wet.weather.rain = 1.0F;
    const render3d::WorldLight rain = render3d::world_light(wet, 250.0F);
    EXPECT_GT(rain.rain, 0.9F);
    EXPECT_LT(rain.visibility, 0.7F * day.visibility) << "rain brings the horizon in";
    wet.weather.rain = 0.0F;
    wet.weather.fog = 1.0F;
    EXPECT_LT(render3d::world_light(wet, 250.0F).visibility, rain.visibility) << "fog more";

    RenderFrame storm = frame_with_sun(0.2F);
    storm.weather.flash = true;
    const render3d::WorldLight flash = render3d::world_light(storm, 250.0F);
    EXPECT_GT(flash.ambient.x, 3.0F * night.ambient.x) << "lightning lights the scene";
    EXPECT_GT(flash.horizon.x, 0.6F);
}
