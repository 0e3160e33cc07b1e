// Overlap tests between shapes, and the trigger and collision events a physics step hands out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "common/test_world.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"

namespace engine::physics_test {

namespace {
using fixtures::Recorder;
using fixtures::TestWorld;
using ::testing::ElementsAre;
}  // namespace

// ---- overlaps -----------------------------------------------------------------------------------

struct Shape {
    bool sphere = false;
    Vec3 position{0.0F};
    Vec3 euler{0.0F};
    Vec3 size{1.0F};  // a box's size; a sphere's radius is size.x
    Vec3 scale{1.0F};
};

namespace {
Shape box_at(Vec3 p, Vec3 euler = Vec3{0.0F}, Vec3 size = Vec3{1.0F}) { return {false, p, euler, size, Vec3{1.0F}}; }
Shape sphere_at(Vec3 p, float radius, Vec3 scale = Vec3{1.0F}) {
    return {true, p, Vec3{0.0F}, Vec3{radius}, scale};
}
}  // namespace

// One row of the table: two shapes and whether they should overlap, with touching counted as
// overlapping. The name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
struct OverlapCase {
    const char* name;
    Shape a;
    Shape b;
    bool overlap;
};
// GoogleTest finds this by argument-dependent lookup and prints a parameter by its name; without
// it the bytes of the struct would be shown.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

namespace {
// Builds one parentless object per shape, so its position and scale are also its world ones. The
// collider lives in the world w, which must outlive the returned reference.
Collider& make_shape(TestWorld& w, const Shape& s) {
    SceneObject& o = w.object("Shape");
    o.set_position(s.position);
    o.set_rotation(euler_degrees(s.euler));
    o.set_local_scale(s.scale);
    if (s.sphere) {
        auto& c = o.add_component<SphereCollider>();
        c.radius = s.size.x;
        return c;
    }
    auto& c = o.add_component<BoxCollider>();
    c.size = s.size;
    return c;
}
}  // namespace

class Overlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(Overlap, AgreesBothWaysRound) {
    const OverlapCase& c = GetParam();
    TestWorld w;
    Collider& a = make_shape(w, c.a);
    Collider& b = make_shape(w, c.b);
    EXPECT_EQ(a.overlaps(b), c.overlap);
    EXPECT_EQ(b.overlaps(a), c.overlap);
}

// The step tests bounds before shapes: that must never lose a pair the shapes make, near the
// origin or far out in a level where rounding is coarser, whichever side is the volume.
TEST_P(Overlap, AStepMeetsThePairWhenTheShapesOverlap) {
    const OverlapCase& c = GetParam();
    // Around 40000 neighbouring floats lie about 0.004 apart, close to the 0.01 gaps of the
    // tightest cases, so bounds without some slack could drop a pair there.
    for (const Vec3 offset : {Vec3{0.0F}, Vec3{1000.0F, -20.0F, 3000.0F}, Vec3{-40000.0F, 5.0F, 25000.0F}}) {
        for (const bool a_is_volume : {true, false}) {
            TestWorld w;
            Shape a = c.a;
            Shape b = c.b;
            a.position += offset;
            b.position += offset;
            Collider& first = make_shape(w, a);
            Collider& second = make_shape(w, b);
            Collider& volume = a_is_volume ? first : second;
            Collider& body = a_is_volume ? second : first;
            volume.is_trigger = true;  // set after the shape joined the physics, as a script may
            // Without a rigid body the second shape would be scenery, and a volume meeting scenery
            // sends no event.
            body.object().add_component<Rigidbody>();
            volume.object().add_component<Recorder>().every_frame = false;
            w.step();
            bool entered = false;
            for (const auto& call : w.take_calls()) {
                entered = entered || call.find("trigger_enter") != std::string::npos;
            }
            const std::string where = fmt::format("at {},{},{} volume {}", offset.x, offset.y, offset.z,
                                                  a_is_volume ? "a" : "b");
            // Away from the origin the step is held to what overlaps says in that same place, as
            // rounding may tip a pair that just touches; the answer written in the table is
            // demanded only at offset zero.
            EXPECT_EQ(entered, volume.overlaps(body)) << where;
            if (offset == Vec3{0.0F}) {
                EXPECT_EQ(entered, c.overlap) << where;
            }
        }
    }
}

namespace {
const Shape unit_box = box_at(Vec3{0.0F});
// A thin bar along the diagonal y = x: its bounding box covers far more than it does.
const Shape diagonal_bar = box_at(Vec3{0.0F}, {0.0F, 0.0F, 45.0F}, {4.0F, 0.2F, 1.0F});
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Shapes, Overlap,
    ::testing::Values(
        OverlapCase{"boxes_just_apart", unit_box, box_at({1.01F, 0.0F, 0.0F}), false},
        OverlapCase{"boxes_just_overlapping", unit_box, box_at({0.99F, 0.0F, 0.0F}), true},
        OverlapCase{"boxes_face_to_face", unit_box, box_at({1.0F, 0.0F, 0.0F}), true},
        OverlapCase{"turned_boxes_face_to_face", box_at(Vec3{0.0F}, {0.0F, 30.0F, 0.0F}),
                    box_at({0.8660254F, 0.0F, 0.5F}, {0.0F, 30.0F, 0.0F}), true},
        OverlapCase{"sphere_touching_a_face", unit_box, sphere_at({1.0F, 0.0F, 0.0F}, 0.5F), true},
        OverlapCase{"box_turned_45_reaches_further", unit_box, box_at({1.2F, 0.0F, 0.0F}, {0.0F, 45.0F, 0.0F}), true},
        OverlapCase{"box_turned_45_just_apart", unit_box, box_at({1.25F, 0.0F, 0.0F}, {0.0F, 45.0F, 0.0F}), false},
        OverlapCase{"bar_misses_a_box_inside_its_bounds", diagonal_bar, box_at({1.2F, -1.2F, 0.0F}), false},
        OverlapCase{"bar_meets_a_box_on_its_line", diagonal_bar, box_at({1.0F, 1.0F, 0.0F}), true},
        // Apart only along the cross product of two edges: every face axis overlaps.
        OverlapCase{"boxes_apart_across_their_edges", unit_box, box_at({1.06F, 1.06F, 0.0F}, {45.0F, 0.0F, 45.0F}), false},
        OverlapCase{"boxes_edge_to_edge_overlapping", unit_box, box_at({0.92F, 0.92F, 0.0F}, {45.0F, 0.0F, 45.0F}), true},
        OverlapCase{"box_scaled_by_its_object", Shape{false, Vec3{0.0F}, Vec3{0.0F}, Vec3{1.0F}, {3.0F, 1.0F, 1.0F}},
                    box_at({1.8F, 0.0F, 0.0F}), true},
        OverlapCase{"sphere_near_a_face", unit_box, sphere_at({0.99F, 0.0F, 0.0F}, 0.5F), true},
        OverlapCase{"sphere_just_off_a_face", unit_box, sphere_at({1.01F, 0.0F, 0.0F}, 0.5F), false},
        OverlapCase{"sphere_off_a_corner", unit_box, sphere_at({0.9F, 0.9F, 0.0F}, 0.5F), false},
        OverlapCase{"sphere_on_a_corner", unit_box, sphere_at({0.8F, 0.8F, 0.0F}, 0.5F), true},
        OverlapCase{"sphere_inside_a_box", unit_box, sphere_at(Vec3{0.0F}, 0.1F), true},
        OverlapCase{"sphere_beside_a_turned_box", box_at(Vec3{0.0F}, {0.0F, 45.0F, 0.0F}),
                    sphere_at({0.9F, 0.0F, 0.0F}, 0.25F), true},
        OverlapCase{"sphere_beside_a_square_box", unit_box, sphere_at({0.9F, 0.0F, 0.0F}, 0.25F), false},
        OverlapCase{"spheres_just_overlapping", sphere_at(Vec3{0.0F}, 0.5F), sphere_at({0.99F, 0.0F, 0.0F}, 0.5F), true},
        OverlapCase{"spheres_just_apart", sphere_at(Vec3{0.0F}, 0.5F), sphere_at({1.01F, 0.0F, 0.0F}, 0.5F), false},
        OverlapCase{"sphere_grown_by_its_largest_scale", sphere_at(Vec3{0.0F}, 0.5F, {1.0F, 2.0F, 1.0F}),
                    sphere_at({1.4F, 0.0F, 0.0F}, 0.5F), true},
        OverlapCase{"sphere_grown_but_not_enough", sphere_at(Vec3{0.0F}, 0.5F, {1.0F, 2.0F, 1.0F}),
                    sphere_at({1.6F, 0.0F, 0.0F}, 0.5F), false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Overlap, AShapeCentreIsOffsetInTheObjectsOwnFrame) {
    TestWorld w;
    SceneObject& turned = w.object("Turned");
    turned.set_rotation(euler_degrees({0.0F, 90.0F, 0.0F}));
    auto& offset = turned.add_component<BoxCollider>();
    offset.center = {2.0F, 0.0F, 0.0F};  // +x of an object turned 90 degrees about y is world -z
    // One probe sits where the turned offset puts the box, the other where an unturned offset
    // would; a miss on the second shows that the centre is rotated with the object.
    Collider& probe = make_shape(w, box_at({0.0F, 0.0F, -2.0F}));
    Collider& elsewhere = make_shape(w, box_at({2.0F, 0.0F, 0.0F}));
    EXPECT_TRUE(offset.overlaps(probe));
    EXPECT_FALSE(offset.overlaps(elsewhere));
}

// ---- trigger and collision events -----------------------------------------------------------------

// A trigger volume two units wide at the origin and a unit body far to its left.
class Triggers : public ::testing::Test {
protected:
    // The initialisers already create both objects through w. The closing step and take_calls use
    // up their awake, on_enable and start, so a test's log begins with its own events.
    Triggers()
        : volume(w.recorded("Volume", nullptr, false).object()), body(w.recorded("Body", nullptr, false).object()) {
        auto& shape = volume.add_component<BoxCollider>();
        shape.is_trigger = true;
        shape.size = Vec3{2.0F};
        body.add_component<Rigidbody>();
        body.add_component<BoxCollider>();
        body.set_position({-5.0F, 0.0F, 0.0F});
        w.step();
        w.take_calls();
    }
    // Must stay declared before the two references: members are initialised in this order, and
    // both are obtained from w.
    TestWorld w;
    SceneObject& volume;
    SceneObject& body;
};

TEST_F(Triggers, ABodyTeleportedInGetsEnterThenStayThenExitWhenItLeaves) {
    body.set_position(Vec3{0.0F});
    EXPECT_TRUE(w.take_calls().empty()) << "nothing happens until the next step";
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Volume.trigger_enter:Body", "Body.trigger_enter:Volume"));
    w.step(2);
    EXPECT_THAT(w.take_calls(), ElementsAre("Volume.trigger_stay:Body", "Body.trigger_stay:Volume",
                                            "Volume.trigger_stay:Body", "Body.trigger_stay:Volume"));
    body.set_position({5.0F, 0.0F, 0.0F});
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Volume.trigger_exit:Body", "Body.trigger_exit:Volume"));
    w.step();
    EXPECT_TRUE(w.take_calls().empty());
}

// The physics step of a frame comes before that frame's updates, so step k sees k - 1 moves. Enter
// at 5 is four moves, x = -1.2; the last stay, at 10, is nine moves, x = 1.3; exit at 11 is ten
// moves, x = 1.8.
TEST_F(Triggers, ABodyMovedByItsUpdateEntersAtTheNextFramesStep) {
    auto* mover = body.get_component<Recorder>();
    mover->react = [](Recorder& self, std::string_view hook) {
        if (hook == "update") {
            self.object().set_position(self.object().position() + Vec3{0.5F, 0.0F, 0.0F});
        }
    };
    // With this start no stop falls on the edge at 1.5 either way: -1.7 is followed by -1.2, and
    // 1.3 by 1.8, so rounding cannot shift the expected frames.
    body.set_position({-3.2F, 0.0F, 0.0F});
    const std::int64_t start = w.frame();
    w.step(12);
    std::vector<std::pair<std::int64_t, std::string>> seen;
    for (const auto& e : w.events("call")) {
        const auto what = e["what"].get<std::string>();
        if (what.starts_with("Body.trigger")) {
            seen.emplace_back(e["f"].get<std::int64_t>() - start, what);
        }
    }
    // After n updates the body stands at -3.2 + 0.5 n; it overlaps from -1.5 to 1.5.
    std::vector<std::pair<std::int64_t, std::string>> expected{{5, "Body.trigger_enter:Volume"}};
    for (std::int64_t f = 6; f <= 10; ++f) {
        expected.emplace_back(f, "Body.trigger_stay:Volume");
    }
    expected.emplace_back(11, "Body.trigger_exit:Volume");
    EXPECT_EQ(seen, expected);
}

// Every way a pair can end other than by leaving: none of them sends an exit.
class PairEnds : public Triggers, public ::testing::WithParamInterface<const char*> {};

TEST_P(PairEnds, WithoutAnExit) {
    // Copied into a std::string so that == below compares text and not pointers. Each name in the
    // list of values needs its own branch: one without would leave the pair standing and fail on
    // its stay calls.
    const std::string how = GetParam();
    body.set_position(Vec3{0.0F});
    w.step();
    w.take_calls();
    if (how == "volume_deactivated") {
        volume.set_active(false);
    } else if (how == "volume_destroyed") {
        w.world.destroy(volume);
    } else if (how == "volume_shape_disabled") {
        volume.get_component<BoxCollider>()->set_enabled(false);
    } else if (how == "body_deactivated") {
        body.set_active(false);
    } else if (how == "body_destroyed") {
        w.world.destroy(body);
    }
    // A destroy takes effect at the end of the frame, so that frame still sees the pair stay.
    w.step();
    // In this frame a stay is still allowed, for the destroy cases; only an exit is wrong.
    for (const auto& call : w.take_calls()) {
        EXPECT_EQ(call.find("exit"), std::string::npos) << call;
    }
    // By now the pair must be forgotten, so no trigger call of any sort may appear.
    w.step(2);
    for (const auto& call : w.take_calls()) {
        EXPECT_EQ(call.find("trigger"), std::string::npos) << call;
    }
}

INSTANTIATE_TEST_SUITE_P(Triggers, PairEnds,
                         ::testing::Values("volume_deactivated", "volume_destroyed", "volume_shape_disabled",
                                           "body_deactivated", "body_destroyed"));

// The body stays inside throughout: the pair is dropped while the volume is off, so switching on
// gives a new enter instead of a stay. on_enable comes first, as set_active calls it before the
// step, and awake does not come again.
TEST_F(Triggers, AVolumeSwitchedBackOnWithTheBodyInsideSendsEnterAgain) {
    body.set_position(Vec3{0.0F});
    w.step();
    volume.set_active(false);
    w.step();
    w.take_calls();
    volume.set_active(true);
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Volume.on_enable", "Volume.trigger_enter:Body", "Body.trigger_enter:Volume"));
}

// Hidden is off through its parent and Body through its own flag. Hidden never even logs awake,
// and when Body is switched on at the origin only Volume meets it.
TEST_F(Triggers, InactiveObjectsTakePartInNoOverlap) {
    SceneObject& parent = w.object("Parent");
    parent.set_active(false);
    SceneObject& hidden_volume = w.recorded("Hidden", &parent, false).object();
    hidden_volume.add_component<BoxCollider>().is_trigger = true;
    body.set_active(false);
    body.set_position(Vec3{0.0F});
    w.step(2);
    EXPECT_THAT(w.take_calls(), ElementsAre("Body.on_disable"));
    body.set_active(true);
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Body.on_enable", "Volume.trigger_enter:Body", "Body.trigger_enter:Volume"));
}

TEST_F(Triggers, ARigidBodyOnAParentHearsWhatItsChildShapeMeets) {
    SceneObject& bus = w.recorded("Bus", nullptr, false).object();
    bus.add_component<Rigidbody>();
    SceneObject& hull = w.recorded("Hull", &bus, false).object();
    hull.add_component<SphereCollider>();
    bus.set_position({0.0F, 0.0F, 20.0F});
    w.step();
    w.take_calls();
    bus.set_position(Vec3{0.0F});
    w.step();
    // The event names the object that holds the shape, Hull, not the one with the rigid body.
    // Three calls go out: to the volume, to the shape's object and last to the rigid body's
    // object.
    EXPECT_THAT(w.take_calls(),
                ElementsAre("Volume.trigger_enter:Hull", "Hull.trigger_enter:Volume", "Bus.trigger_enter:Volume"));
}

TEST_F(Triggers, ADisabledBehaviourStillHearsItsObjectsEvents) {
    body.get_component<Recorder>()->set_enabled(false);
    w.take_calls();
    body.set_position(Vec3{0.0F});
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Volume.trigger_enter:Body", "Body.trigger_enter:Volume"));
}

TEST_F(Triggers, AVolumeThatSwitchesTheBodyOffFromItsEnterHookIsSafe) {
    // Body's on_disable is logged in the middle of the event because set_active acts at once, and
    // Body, now inactive, gets no trigger_enter of its own. The destroy waits for the end of the
    // frame, so Volume's on_disable and on_destroy come last and the second step adds nothing.
    volume.get_component<Recorder>()->react = [this](Recorder&, std::string_view hook) {
        if (hook == "trigger_enter") {
            body.set_active(false);
            w.world.destroy(volume);
        }
    };
    body.set_position(Vec3{0.0F});
    w.step(2);
    EXPECT_THAT(w.take_calls(),
                ElementsAre("Volume.trigger_enter:Body", "Body.on_disable", "Volume.on_disable", "Volume.on_destroy"));
}

// Volume, Second and Loose all stand at the origin, but none has a rigid body, and Body is still
// parked at x = -5; so the two steps log lifecycle calls alone.
TEST_F(Triggers, TwoVolumesOrTwoShapesWithoutBodiesMeetSilently) {
    SceneObject& second = w.recorded("Second", nullptr, false).object();
    second.add_component<BoxCollider>().is_trigger = true;
    SceneObject& loose = w.recorded("Loose", nullptr, false).object();
    loose.add_component<BoxCollider>();
    w.step(2);
    EXPECT_THAT(w.take_calls(), ElementsAre("Second.awake", "Second.on_enable", "Loose.awake", "Loose.on_enable",
                                            "Second.start", "Loose.start"));
}

TEST(Collisions, ASolidBodyMeetingStaticSceneryGetsOneEnterPerTouch) {
    TestWorld w;
    SceneObject& wall = w.recorded("Wall", nullptr, false).object();
    wall.add_component<BoxCollider>().size = {1.0F, 4.0F, 4.0F};
    SceneObject& bus = w.recorded("Bus", nullptr, false).object();
    bus.add_component<Rigidbody>();
    bus.add_component<BoxCollider>();
    bus.set_position({-3.0F, 0.0F, 0.0F});
    w.step();
    w.take_calls();
    // The wall's near face is at x = -0.5 and the bus now reaches -0.4, so they overlap. Three
    // steps give one enter: unlike with triggers, a lasting touch sends no stay.
    bus.set_position({-0.9F, 0.0F, 0.0F});
    w.step(3);
    EXPECT_THAT(w.take_calls(), ElementsAre("Wall.collision_enter:Bus", "Bus.collision_enter:Wall"));
    bus.set_position({-3.0F, 0.0F, 0.0F});
    w.step();
    // The step spent apart ends the touch without a logged exit; without that step the return
    // would count as the same touch.
    bus.set_position({-0.9F, 0.0F, 0.0F});
    w.step();
    EXPECT_THAT(w.take_calls(), ElementsAre("Wall.collision_enter:Bus", "Bus.collision_enter:Wall"));
}

// Both boxes sit at the origin and overlap fully; with a rigid body on each there is no scenery
// for either to hit, so just the lifecycle is logged.
TEST(Collisions, TwoMovingBodiesDoNotCollide) {
    TestWorld w;
    for (const char* name : {"A", "B"}) {
        SceneObject& o = w.recorded(name, nullptr, false).object();
        o.add_component<Rigidbody>();
        o.add_component<BoxCollider>();
    }
    w.step(2);
    EXPECT_THAT(w.take_calls(), ElementsAre("A.awake", "A.on_enable", "B.awake", "B.on_enable", "A.start", "B.start"));
}

}  // namespace engine::physics_test
