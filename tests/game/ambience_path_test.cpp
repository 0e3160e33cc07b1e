/*
 * Checks the path preview of WPC, its cubic curve formula and its snapping onto the ground. The
 * preview draws into an engine::DebugDraw, and the tests read the recorded commands back, by count
 * or by position. Reading by position rests on a fixed order: first two spheres for each valid
 * waypoint, then the lines, pair by pair along the path and last the way back to the start. Unless
 * a test sets them otherwise, curves and snapping are on and a curve has 10 segments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ambience_world.h"
#include "engine/debug_draw/debug_draw.h"
#include "engine/physics/colliders.h"
#include "engine/physics/plane_collider.h"
#include "game/ambience/wpc.h"

namespace ambience_path_test {

namespace {
using engine::DrawShape;
using engine::Vec3;
using game::WPC;
using game_test::AmbienceWorld;
using Points = std::vector<std::optional<Vec3>>;

// Three corners of a right angle with legs of 10 on the ground plane, so chords and directions are
// easy to work out by hand.
const Vec3 A{0.0F, 0.0F, 0.0F};
const Vec3 B{10.0F, 0.0F, 0.0F};
const Vec3 C{10.0F, 0.0F, 10.0F};
}  // namespace

// An empty optional in points becomes a null entry of the path. It gets no marker, but still
// counts as an entry; markers is the number of valid waypoints, each drawn as one solid and one
// wire sphere.
struct PreviewCase {
    std::string name;
    Points points;
    bool bezier;
    int segments;
    std::size_t markers;
    std::size_t lines;
};

class PathPreview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PathPreview, DrawsAMarkerPairPerValidWaypointAndTheLinesOfItsMode) {
    const PreviewCase& c = GetParam();
    AmbienceWorld w;
    WPC& path = w.path(c.points);
    path.useBezierCurves = c.bezier;
    path.curveSegments = c.segments;
    path.enableGroundSnapping = false;
    engine::DebugDraw draw;
    path.draw_preview(draw);
    EXPECT_EQ(draw.count(DrawShape::solid_sphere), c.markers);
    EXPECT_EQ(draw.count(DrawShape::wire_sphere), c.markers);
    EXPECT_EQ(draw.count(DrawShape::line), c.lines);
}

// Straight mode closes the path only from three entries up, and only if the first and last are
// valid: A, null, C gives just the line C-A. Curves also run back with two waypoints, so A, B at
// 10 segments gives 2 x 10 = 20 lines. With a null in the middle only the pair C-A is left, 10
// lines. Zero or negative segments draw no curve, but the markers stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathPreview,
    ::testing::Values(PreviewCase{"empty", {}, true, 10, 0, 0},
                      PreviewCase{"one_waypoint", {A}, true, 10, 1, 0},
                      PreviewCase{"two_straight_no_closing_line", {A, B}, false, 10, 2, 1},
                      PreviewCase{"two_bezier_there_and_back", {A, B}, true, 10, 2, 20},
                      PreviewCase{"three_straight_with_closing_line", {A, B, C}, false, 10, 3, 3},
                      PreviewCase{"three_bezier_closed_loop", {A, B, C}, true, 10, 3, 30},
                      PreviewCase{"null_between_straight_only_closing_line", {A, std::nullopt, C}, false, 10, 2, 1},
                      PreviewCase{"null_between_bezier_only_the_pair_C_A", {A, std::nullopt, C}, true, 10, 2, 10},
                      PreviewCase{"null_first_straight_no_closing_line", {std::nullopt, B, C}, false, 10, 2, 1},
                      PreviewCase{"zero_segments_no_curves", {A, B, C}, true, 0, 3, 0},
                      PreviewCase{"negative_segments_no_curves", {A, B, C}, true, -3, 3, 0},
                      PreviewCase{"three_segments", {A, B}, true, 3, 2, 6}),
    [](const auto& p) { return p.param.name; });

TEST(PathPreview, MarkersAreFaintCyanSpheresOfRadiusTwoAndThePathIsGreen) {
    AmbienceWorld w;
    WPC& path = w.path({A, B, C});
    path.useBezierCurves = false;
    engine::DebugDraw draw;
    path.draw_preview(draw);
    for (const auto& c : draw.commands()) {
        if (c.shape == DrawShape::line) {
            EXPECT_EQ(c.color, (engine::Color{0.0F, 1.0F, 0.0F, 1.0F}));
        } else {
            EXPECT_EQ(c.color, (engine::Color{0.0F, 1.0F, 1.0F, 0.3F}));
            EXPECT_EQ(c.radius, 2.0F);
        }
    }
    // A-B, B-C, then the closing line from the last back to the first.
    const auto& cmds = draw.commands();
    // Three waypoints give six spheres, at indices 0 to 5, so the lines start at index 6.
    ASSERT_EQ(cmds.size(), 9U);
    EXPECT_EQ(cmds[6].from, A);
    EXPECT_EQ(cmds[6].to, B);
    EXPECT_EQ(cmds[7].from, B);
    EXPECT_EQ(cmds[7].to, C);
    EXPECT_EQ(cmds[8].from, C);
    EXPECT_EQ(cmds[8].to, A);
}

TEST(PathPreview, NoStraightLineTouchesANullEntry) {
    AmbienceWorld w;
    const Vec3 D{0.0F, 0.0F, 10.0F};
    WPC& path = w.path({A, B, std::nullopt, C, D});
    path.useBezierCurves = false;
    engine::DebugDraw draw;
    path.draw_preview(draw);
    std::vector<std::pair<Vec3, Vec3>> lines;
    for (const auto& c : draw.commands()) {
        if (c.shape == DrawShape::line) {
            lines.emplace_back(c.from, c.to);
        }
    }
    // B to null and null to C both drop out, and no line bridges the gap from B to C. The ends A
    // and D are valid, so the closing line stays.
    const std::vector<std::pair<Vec3, Vec3>> expected{{A, B}, {C, D}, {D, A}};
    EXPECT_EQ(lines, expected);
}

namespace {
// Curve from waypoint i to i+1: its lines, in order.
std::vector<engine::DrawCommand> curve(const engine::DebugDraw& draw, std::size_t markers, std::size_t index,
                                       std::size_t segments) {
    const auto& cmds = draw.commands();
    // With 3 markers, curve 1 of 200 segments starts at 2 x 3 + 1 x 200 = 206. This holds only if
    // every earlier curve drew all its segments: a skipped pair, or one that fell back to a single
    // line, would shift the index.
    const auto begin = cmds.begin() + static_cast<std::ptrdiff_t>(2 * markers + index * segments);
    return {begin, begin + static_cast<std::ptrdiff_t>(segments)};
}
}  // namespace

TEST(PathPreview, BezierCurvesJoinTheWaypointsAndLeaveEachAlongItsNeighbourToNeighbourDirection) {
    AmbienceWorld w;
    WPC& path = w.path({A, B, C});
    path.enableGroundSnapping = false;
    // Many segments make the first one short enough to stand for the tangent at B.
    path.curveSegments = 200;
    engine::DebugDraw draw;
    path.draw_preview(draw);
    const auto b_to_c = curve(draw, 3, 1, 200);
    EXPECT_EQ(b_to_c.front().from, B) << "the first point is the waypoint itself";
    EXPECT_NEAR(glm::distance(b_to_c.back().to, C), 0.0F, 1e-4F);
    // Catmull-Rom: at B the curve heads along C - A.
    const Vec3 heading = glm::normalize(b_to_c.front().to - b_to_c.front().from);
    const Vec3 expected = glm::normalize(C - A);
    EXPECT_NEAR(glm::dot(heading, expected), 1.0F, 1e-3F);
}

TEST(PathPreview, TensionScalesTheHandlesByTheChord) {
    AmbienceWorld w;
    WPC& path = w.path({A, B, C});
    path.enableGroundSnapping = false;
    path.curveSegments = 2;
    path.curveTension = 0.25F;
    engine::DebugDraw draw;
    path.draw_preview(draw);
    // Curve A->B: before A comes C (closed loop), after B comes C.
    const float chord = 10.0F;
    // Each handle is 10 x 0.25 = 2.5 long, which puts p1 at (0, 0, -2.5) and p2 at about (8.23, 0,
    // -1.77). The midpoint is then about (4.34, 0, -1.60). With two segments, the first line ends
    // exactly there, at t = 0.5.
    const Vec3 p1 = A + glm::normalize(B - C) * chord * 0.25F;
    const Vec3 p2 = B - glm::normalize(C - A) * chord * 0.25F;
    const Vec3 mid = WPC::CalculateBezierPoint(A, p1, p2, B, 0.5F);
    const auto a_to_b = curve(draw, 3, 0, 2);
    EXPECT_NEAR(glm::distance(a_to_b[0].to, mid), 0.0F, 1e-5F);
}

TEST(PathPreview, TwoWaypointsAtOnePositionDrawZeroLengthCurvesOnThatPoint) {
    AmbienceWorld w;
    WPC& path = w.path({B, B});
    path.enableGroundSnapping = false;
    engine::DebugDraw draw;
    path.draw_preview(draw);
    // Chord and neighbour directions all have zero length here, and normalizing them plainly would
    // give not-a-number. The count shows that both curves were drawn in full, 2 x 10 lines, rather
    // than replaced by two straight ones.
    ASSERT_EQ(draw.count(DrawShape::line), 20U);
    for (const auto& c : draw.commands()) {
        if (c.shape == DrawShape::line) {
            // The Bernstein weights sum to 1 only up to rounding.
            EXPECT_NEAR(glm::distance(c.from, B), 0.0F, 1e-5F);
            EXPECT_NEAR(glm::distance(c.to, B), 0.0F, 1e-5F);
        }
    }
}

TEST(PathPreview, ASegmentThatCannotBeDrawnFallsBackToTheStraightLine) {
    AmbienceWorld w;
    WPC& path = w.path({A, B});
    path.enableGroundSnapping = false;
    path.curveTension = 1e38F;  // the handles overflow, so every curve point is not a number
    engine::DebugDraw draw;
    path.draw_preview(draw);
    std::vector<std::pair<Vec3, Vec3>> lines;
    for (const auto& c : draw.commands()) {
        if (c.shape == DrawShape::line) {
            lines.emplace_back(c.from, c.to);
        }
    }
    // Each curve is replaced as a whole by one line, so there are two lines and not 20, still in
    // path order.
    const std::vector<std::pair<Vec3, Vec3>> expected{{A, B}, {B, A}};
    EXPECT_EQ(lines, expected);
}

TEST(PathPreview, SnappedCurvesLieOnTheGroundButStartAtTheWaypoint) {
    AmbienceWorld w;
    engine::SceneObject& ground = w.world.create_object("Ground");
    ground.set_position({0.0F, -3.0F, 0.0F});
    ground.add_component<engine::PlaneCollider>().size = Vec3{100.0F, 0.0F, 100.0F};
    WPC& path = w.path({A, B});
    engine::DebugDraw draw;
    path.draw_preview(draw);
    const auto a_to_b = curve(draw, 2, 0, 10);
    // The start of the first line is not snapped: it stays at y = 0, and that line slopes down to
    // the ground.
    EXPECT_EQ(a_to_b.front().from, A);
    for (const auto& c : a_to_b) {
        // The ground lies at y = -3 and snapped points rest 0.5 above it.
        EXPECT_FLOAT_EQ(c.to.y, -2.5F);
    }
}

TEST(BezierPoint, WeighsTheFourPointsByTheCubicBernsteinPolynomials) {
    const Vec3 p0{0.0F, 0.0F, 0.0F};
    const Vec3 p1{0.0F, 4.0F, 0.0F};
    const Vec3 p2{8.0F, 4.0F, 0.0F};
    const Vec3 p3{8.0F, 0.0F, 2.0F};
    EXPECT_EQ(WPC::CalculateBezierPoint(p0, p1, p2, p3, 0.0F), p0);
    EXPECT_EQ(WPC::CalculateBezierPoint(p0, p1, p2, p3, 1.0F), p3);
    // u = t = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8.
    EXPECT_EQ(WPC::CalculateBezierPoint(p0, p1, p2, p3, 0.5F), (Vec3{4.0F, 3.0F, 0.25F}));
}

// ---- snapping onto the ground -----------------------------------------------------------------

struct SnapCase {
    std::string name;
    bool snapping;
    Vec3 point;
    std::int32_t layers;
    Vec3 expected;
};

class SnapToGround : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapToGround, FindsTheGroundWithinTheCheckDistanceOnItsLayers) {
    const SnapCase& c = GetParam();
    AmbienceWorld w;
    // A flat slab whose top lies at y = 0, on layer 8.
    engine::SceneObject& ground = w.world.create_object("Ground");
    ground.set_position({0.0F, -0.5F, 0.0F});
    ground.set_layer(8);
    ground.add_component<engine::BoxCollider>().size = Vec3{400.0F, 1.0F, 400.0F};
    WPC& path = w.path({});
    path.enableGroundSnapping = c.snapping;
    path.groundLayers = c.layers;
    EXPECT_EQ(path.SnapToGround(c.point), c.expected);
}

// The slab reaches 200 units to each side, so x = 300 has nothing beneath it. A point at y = -50
// is lifted to 0.5, so the search has to begin above the point, not at it. From y = 20 the ground
// is found, from 101 it is too far down. Whenever no ground is found the point comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapToGround,
    ::testing::Values(
        SnapCase{"off_gives_its_input", false, {3.0F, 20.0F, 4.0F}, -1, {3.0F, 20.0F, 4.0F}},
        SnapCase{"above_the_ground_comes_down", true, {3.0F, 20.0F, 4.0F}, -1, {3.0F, 0.5F, 4.0F}},
        SnapCase{"fifty_below_the_ground_is_lifted", true, {3.0F, -50.0F, 4.0F}, -1, {3.0F, 0.5F, 4.0F}},
        SnapCase{"nothing_below_gives_its_input", true, {300.0F, 20.0F, 4.0F}, -1, {300.0F, 20.0F, 4.0F}},
        SnapCase{"out_of_reach_above_gives_its_input", true, {3.0F, 101.0F, 4.0F}, -1, {3.0F, 101.0F, 4.0F}},
        SnapCase{"ground_on_a_masked_layer_is_not_ground", true, {3.0F, 20.0F, 4.0F}, ~(1 << 8), {3.0F, 20.0F, 4.0F}},
        SnapCase{"ground_on_a_listed_layer", true, {3.0F, 20.0F, 4.0F}, 1 << 8, {3.0F, 0.5F, 4.0F}}),
    [](const auto& p) { return p.param.name; });

TEST(SnapToGroundTriggers, TriggerVolumesAreNotGround) {
    AmbienceWorld w;
    engine::SceneObject& ground = w.world.create_object("Ground");
    ground.add_component<engine::PlaneCollider>();
    engine::SceneObject& volume = w.world.create_object("Volume");
    volume.set_position({0.0F, 2.0F, 0.0F});
    auto& box = volume.add_component<engine::BoxCollider>();
    // The volume spans y = 0 to 4 right over the tested point. If it counted as ground, the result
    // would be 4.5 instead of 0.5 above the plane.
    box.is_trigger = true;
    box.size = Vec3{4.0F};
    WPC& path = w.path({});
    EXPECT_EQ(path.SnapToGround({1.0F, 10.0F, 1.0F}), (Vec3{1.0F, 0.5F, 1.0F}));
}

}  // namespace ambience_path_test
