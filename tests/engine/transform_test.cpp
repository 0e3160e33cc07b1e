// Positions and rotations through a hierarchy, and the angle conversions designers' values use.

#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace engine::transform_test {

namespace {
using fixtures::TestWorld;

// Checks the transform maths against results worked out by hand: world and local places,
// reparenting, look-at, Euler angles and slerp. Vectors are compared per component within a
// tolerance, because turns by sines and cosines seldom land on exact floats. Together the cases
// pin the conventions: +z is forward, +y is up, and angles are given in degrees as pitch, yaw,
// roll.
void expect_near(const Vec3& a, const Vec3& b, float tolerance = 1e-4F) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
}  // namespace

TEST(Transform, AChildsWorldPlaceFollowsItsParentsPlaceTurnAndScale) {
    TestWorld w;
    SceneObject& parent = w.object("Parent");
    parent.set_position({10.0F, 0.0F, 0.0F});
    parent.set_rotation(euler_degrees({0.0F, 90.0F, 0.0F}));
    parent.set_local_scale(Vec3{2.0F});
    SceneObject& child = w.object("Child", &parent);
    child.set_local_position({0.0F, 0.0F, 1.0F});
    // The parent's forward (+z) is world +x after a quarter turn about y.
    expect_near(parent.forward(), {1.0F, 0.0F, 0.0F});
    // Local (0, 0, 1) doubles to (0, 0, 2), the quarter turn makes it (2, 0, 0), and the parent's
    // place brings it to (12, 0, 0).
    expect_near(child.position(), {12.0F, 0.0F, 0.0F});
    expect_near(child.lossy_scale(), Vec3{2.0F});
    expect_near(parent.inverse_transform_point(child.position()), {0.0F, 0.0F, 1.0F});
    child.set_position({10.0F, 4.0F, 0.0F});
    // The world point is 4 above the parent. A turn about y leaves height alone, and dividing by
    // the scale of 2 gives 2.
    expect_near(child.local_position(), {0.0F, 2.0F, 0.0F});
}

TEST(Transform, ReparentingKeepsTheWorldPlaceUnlessToldOtherwise) {
    TestWorld w;
    SceneObject& a = w.object("A");
    a.set_position({5.0F, 0.0F, 0.0F});
    a.set_rotation(euler_degrees({0.0F, 0.0F, 30.0F}));
    SceneObject& b = w.object("B");
    b.set_position({1.0F, 2.0F, 3.0F});
    const Quat turn = euler_degrees({10.0F, 20.0F, 0.0F});
    b.set_rotation(turn);
    b.set_parent(&a);
    expect_near(b.position(), {1.0F, 2.0F, 3.0F});
    expect_near(b.forward(), turn * Vec3{0.0F, 0.0F, 1.0F});
    // Under a, the local place came from the offset (-4, 2, 3) with the 30 degree roll undone,
    // which leaves x negative. As a root, b now reads that as its world place, so x can't be 1.
    b.set_parent(nullptr, false);
    expect_near(b.position(), b.local_position());
    EXPECT_NE(b.position().x, 1.0F) << "without keeping the world place, the local values stay";
}

TEST(Transform, AnObjectCannotBecomeItsOwnAncestor) {
    TestWorld w;
    SceneObject& a = w.object("A");
    SceneObject& b = w.object("B", &a);
    // Accepting this would close a loop in which a walk up parent() never reaches a root. Both
    // calls must leave the hierarchy as it was.
    a.set_parent(&b);
    a.set_parent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST(Transform, LookAtTurnsForwardTowardsTheTarget) {
    TestWorld w;
    SceneObject& eye = w.object("Eye");
    eye.set_position({1.0F, 1.0F, 1.0F});
    eye.look_at({1.0F, 1.0F, -4.0F});
    expect_near(eye.forward(), {0.0F, 0.0F, -1.0F});
    expect_near(eye.up(), {0.0F, 1.0F, 0.0F});
    // Forward is now parallel to the world's up, so a sideways axis taken from their cross product
    // would be zero. Only forward is checked, since the roll about it is left open.
    eye.look_at({1.0F, 9.0F, 1.0F});  // straight up still gives a proper rotation
    expect_near(eye.forward(), {0.0F, 1.0F, 0.0F});
}

class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, ReadsBackTheAnglesItWasMadeFrom) {
    const Vec3 degrees = GetParam();
    const Vec3 back = to_euler_degrees(euler_degrees(degrees));
    // Compare as rotations as well as numbers: 360 and 0 are the same angle.
    const Quat a = euler_degrees(degrees);
    const Quat b = euler_degrees(back);
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means equal
    // either way.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0F, 1e-5F);
    // Brings angles into 0 up to 360, negative ones included: -20 becomes 340, and 360 becomes 0.
    auto wrap = [](float d) { return std::fmod(std::fmod(d, 360.0F) + 360.0F, 360.0F); };
    EXPECT_NEAR(wrap(back.x), wrap(degrees.x), 1e-2F);
    EXPECT_NEAR(wrap(back.y), wrap(degrees.y), 1e-2F);
    EXPECT_NEAR(wrap(back.z), wrap(degrees.z), 1e-2F);
}

// The pitches all lie within 90 degrees of level, 350 counting as -10. Straight up or down, yaw
// and roll turn about the same axis, and the original numbers could not be told apart.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Vec3{0.0F}, Vec3{30.0F, 0.0F, 0.0F}, Vec3{0.0F, 45.0F, 0.0F},
                                           Vec3{0.0F, 0.0F, 60.0F}, Vec3{10.0F, 20.0F, 30.0F},
                                           Vec3{350.0F, 180.0F, 5.0F}, Vec3{-20.0F, 270.0F, 90.0F}));

// The first case settles the order of pitch and yaw: pitch takes forward to (0, -1, 0), and yaw
// about y leaves it there. The other way round, yaw would give (1, 0, 0) and pitch about x would
// keep it.
TEST(Transform, EulerAnglesTurnRollThenPitchThenYaw) {
    // Yaw 90 then pitch 90: forward ends up pointing down, whichever way it was first turned.
    expect_near(euler_degrees({90.0F, 90.0F, 0.0F}) * Vec3{0.0F, 0.0F, 1.0F}, {0.0F, -1.0F, 0.0F});
    // Roll leaves forward alone.
    expect_near(euler_degrees({0.0F, 0.0F, 45.0F}) * Vec3{0.0F, 0.0F, 1.0F}, {0.0F, 0.0F, 1.0F});
    // Yaw 90 turns forward to +x.
    expect_near(euler_degrees({0.0F, 90.0F, 0.0F}) * Vec3{0.0F, 0.0F, 1.0F}, {1.0F, 0.0F, 0.0F});
}

TEST(Transform, SlerpClampsAndTakesTheShortWay) {
    const Quat from = euler_degrees({0.0F, 10.0F, 0.0F});
    const Quat to = euler_degrees({0.0F, 350.0F, 0.0F});
    // The short way from 10 to 350 is 20 degrees through 0, so halfway faces +z; the long way
    // would pass 180 and face -z.
    const Quat mid = slerp(from, to, 0.5F);
    expect_near(mid * Vec3{0.0F, 0.0F, 1.0F}, {0.0F, 0.0F, 1.0F});
    // A factor of 7 must act as 1 and a factor of -1 as 0, giving the end points instead of
    // turning past them.
    EXPECT_NEAR(std::abs(glm::dot(slerp(from, to, 7.0F), to)), 1.0F, 1e-5F);
    EXPECT_NEAR(std::abs(glm::dot(slerp(from, to, -1.0F), from)), 1.0F, 1e-5F);
}

}  // namespace engine::transform_test
