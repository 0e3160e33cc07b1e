/*
 * Builds a small world for each test, places boxes, spheres and planes in it, and checks what a
 * ray reports: the collider struck, the distance, the point and the normal. A test places shapes
 * through the fixture's helpers, adjusts the returned collider or its object, then sends a ray
 * through cast(), which passes the world's physics to engine::raycast. Expected values follow from
 * the placed positions and sizes, so moving a shape means reworking the numbers. The parameterised
 * misses share one ground box and vary only the ray.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/test_world.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/raycast.h"

namespace raycast_test {

namespace {
using engine::Vec3;

// Unit length and straight down, so a hit's distance is simply the drop in y from the ray's start.
const Vec3 down{0.0F, -1.0F, 0.0F};
}  // namespace

// GoogleTest constructs a new fixture for each test, so shapes placed by one test never stand in
// another's way.
class Raycast : public ::testing::Test {
protected:
    fixtures::TestWorld t;

    // The position is the box's centre and size its full extent: at y = -1 with height 2 it spans
    // -2 to 0. The reference lets a test change the collider after it is placed.
    engine::BoxCollider& box(const std::string& name, const Vec3& at, const Vec3& size) {
        engine::SceneObject& o = t.object(name);
        o.set_position(at);
        auto& c = o.add_component<engine::BoxCollider>();
        c.size = size;
        return c;
    }
    engine::SphereCollider& sphere(const std::string& name, const Vec3& at, float radius) {
        engine::SceneObject& o = t.object(name);
        o.set_position(at);
        auto& c = o.add_component<engine::SphereCollider>();
        c.radius = radius;
        return c;
    }
    engine::PlaneCollider& plane(const std::string& name, const Vec3& at) {
        engine::SceneObject& o = t.object(name);
        o.set_position(at);
        return o.add_component<engine::PlaneCollider>();
    }
    // By default a ray meets every layer and passes through triggers; tests of either rule give
    // the last arguments explicitly.
    std::optional<engine::RaycastHit> cast(const Vec3& from, const Vec3& dir, float length,
                                           std::int32_t mask = engine::all_layers,
                                           engine::TriggerHits triggers = engine::TriggerHits::ignore) {
        return engine::raycast(t.world.physics(), from, dir, length, mask, triggers);
    }
};

TEST_F(Raycast, HitsTheTopOfABoxWithItsDistanceAndAnUpwardNormal) {
    // The top lies at -1 + 2/2 = 0, so a ray from y = 5 travels 5 and keeps its x and z.
    auto& ground = box("Ground", {0.0F, -1.0F, 0.0F}, {10.0F, 2.0F, 10.0F});
    const auto hit = cast({1.0F, 5.0F, 2.0F}, down, 10.0F);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &ground);
    EXPECT_FLOAT_EQ(hit->distance, 5.0F);
    EXPECT_EQ(hit->point, (Vec3{1.0F, 0.0F, 2.0F}));
    EXPECT_EQ(hit->normal, (Vec3{0.0F, 1.0F, 0.0F}));
}

TEST_F(Raycast, HitsASphereOnItsNearSide) {
    sphere("Ball", {0.0F, 0.0F, 10.0F}, 2.0F);
    // The direction has length 3 on purpose: the distance is still 10 - 2 = 8 world units, not 8/3
    // steps of the direction.
    const auto hit = cast({0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 3.0F}, 100.0F);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 8.0F);
    EXPECT_NEAR(hit->normal.z, -1.0F, 1e-6F);
}

TEST_F(Raycast, HitsAPlaneFromEitherSideWithinItsRectangle) {
    plane("Ground", {0.0F, 0.0F, 0.0F});  // 10 by 10
    const auto from_above = cast({4.0F, 3.0F, -4.0F}, down, 10.0F);
    ASSERT_TRUE(from_above);
    EXPECT_FLOAT_EQ(from_above->distance, 3.0F);
    EXPECT_EQ(from_above->normal, (Vec3{0.0F, 1.0F, 0.0F}));
    // From below the normal points down: it faces the side the ray came from, not a fixed side of
    // the plane.
    const auto from_below = cast({4.0F, -3.0F, -4.0F}, {0.0F, 1.0F, 0.0F}, 10.0F);
    ASSERT_TRUE(from_below);
    EXPECT_EQ(from_below->normal, (Vec3{0.0F, -1.0F, 0.0F}));
    // The rectangle reaches 10/2 = 5 from its centre, so x = 4 hit above while x = 6 misses.
    EXPECT_FALSE(cast({6.0F, 3.0F, 0.0F}, down, 10.0F)) << "beyond the plane's edge";
}

TEST_F(Raycast, FollowsTheShapesRotationAndScale) {
    auto& turned = box("Turned", {0.0F, 0.0F, 0.0F}, {2.0F, 2.0F, 2.0F});
    turned.object().set_local_scale({2.0F, 1.0F, 1.0F});
    turned.object().set_rotation(engine::euler_degrees({0.0F, 90.0F, 0.0F}));
    // The long (scaled) side now lies along z: its face is 2 from the centre, not 1.
    const auto hit = cast({0.0F, 0.0F, -10.0F}, {0.0F, 0.0F, 1.0F}, 20.0F);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.0F, 1e-5F);
    EXPECT_NEAR(hit->normal.z, -1.0F, 1e-5F);
    // Along x the ray meets the unscaled side, whose half size is 1: 10 - 1 = 9.
    const auto across = cast({-10.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 0.0F}, 20.0F);
    ASSERT_TRUE(across);
    EXPECT_NEAR(across->distance, 9.0F, 1e-5F);
}

TEST_F(Raycast, GivesTheNearestOfSeveralHits) {
    box("Far", {0.0F, -10.0F, 0.0F}, {4.0F, 1.0F, 4.0F});
    // The nearest shape is created between the other two, so neither the first nor the last one
    // added would pass by luck.
    auto& near_one = sphere("Near", {0.0F, -2.0F, 0.0F}, 0.5F);
    plane("Floor", {0.0F, -20.0F, 0.0F});
    const auto hit = cast({0.0F, 0.0F, 0.0F}, down, 100.0F);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near_one);
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
struct MissCase {
    std::string name;
    Vec3 from;
    Vec3 dir;
    float length;
};

class RaycastMiss : public Raycast, public ::testing::WithParamInterface<MissCase> {};

TEST_P(RaycastMiss, FindsNothing) {
    box("Ground", {0.0F, -1.0F, 0.0F}, {10.0F, 2.0F, 10.0F});
    const MissCase& c = GetParam();
    EXPECT_FALSE(cast(c.from, c.dir, c.length));
}

// Each case breaks one condition for hitting the top at y = 0: 4.99 falls just short of 5, x = 6
// lies outside the half width of 5, and a ray starting at the box's centre does not report the box
// it leaves.
INSTANTIATE_TEST_SUITE_P(Cases, RaycastMiss,
                         ::testing::Values(MissCase{"too_short", {0.0F, 5.0F, 0.0F}, down, 4.99F},
                                           MissCase{"pointing_away", {0.0F, 5.0F, 0.0F}, {0.0F, 1.0F, 0.0F}, 100.0F},
                                           MissCase{"beside_it", {6.0F, 5.0F, 0.0F}, down, 100.0F},
                                           MissCase{"starting_inside", {0.0F, -1.0F, 0.0F}, down, 100.0F},
                                           MissCase{"no_direction", {0.0F, 5.0F, 0.0F}, {0.0F, 0.0F, 0.0F}, 100.0F},
                                           MissCase{"negative_length", {0.0F, 5.0F, 0.0F}, down, -1.0F}),
                         [](const auto& p) { return p.param.name; });

TEST_F(Raycast, ALayerMaskKeepsOnlyItsLayers) {
    auto& ground = box("Ground", {0.0F, -1.0F, 0.0F}, {10.0F, 2.0F, 10.0F});
    // A mask has one bit per layer number, so layer 3 answers to 1 << 3 and a mask of 0 matches
    // nothing.
    ground.object().set_layer(3);
    EXPECT_FALSE(cast({0.0F, 5.0F, 0.0F}, down, 10.0F, 1 << 2));
    EXPECT_TRUE(cast({0.0F, 5.0F, 0.0F}, down, 10.0F, 1 << 3));
    EXPECT_TRUE(cast({0.0F, 5.0F, 0.0F}, down, 10.0F, engine::all_layers));
    EXPECT_FALSE(cast({0.0F, 5.0F, 0.0F}, down, 10.0F, 0));
}

TEST_F(Raycast, PassesThroughTriggerVolumesUnlessAskedToHitThem) {
    auto& volume = box("Volume", {0.0F, 0.0F, 0.0F}, {2.0F, 2.0F, 2.0F});
    volume.is_trigger = true;
    EXPECT_FALSE(cast({0.0F, 5.0F, 0.0F}, down, 10.0F));
    const auto hit = cast({0.0F, 5.0F, 0.0F}, down, 10.0F, engine::all_layers, engine::TriggerHits::collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &volume);
}

TEST_F(Raycast, IgnoresDisabledShapesAndShapesOnInactiveObjects) {
    auto& disabled = box("Disabled", {0.0F, 0.0F, 0.0F}, {2.0F, 2.0F, 2.0F});
    disabled.set_enabled(false);
    auto& hidden = sphere("Hidden", {0.0F, -3.0F, 0.0F}, 0.5F);
    hidden.object().set_active(false);
    EXPECT_FALSE(cast({0.0F, 5.0F, 0.0F}, down, 10.0F));
    // The ball's top is at -3 + 0.5 = -2.5, 7.5 below the start and within reach, so the miss
    // above came from its inactive object. The box in between stays disabled and does not block
    // it.
    hidden.object().set_active(true);
    EXPECT_TRUE(cast({0.0F, 5.0F, 0.0F}, down, 10.0F));
}

}  // namespace raycast_test
