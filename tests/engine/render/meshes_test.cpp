// Every generator of the world's shapes against what a renderer relies on: indices in range, unit
// normals that agree with each face's winding, the shape within its thing's box, closed solids
// (no edge open, and outward: a positive volume), and the city off its road, within budget.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/meshes/city_meshes.h"
#include "engine/render/meshes/level_meshes.h"
#include "engine/render/meshes/look_meshes.h"

namespace meshes_test {

namespace {

using engine::Color;
using engine::Vec3;
namespace meshes = engine::render::meshes;
using meshes::Mesh;
using meshes::MeshSet;

// One call of a generator and the box its corners must stay in. `make` is a function so that
// listing the cases builds no mesh; the mesh comes when a test calls it. expect_sound reads the
// other fields only, so a case for a mesh already built may leave `make` null.
struct MeshCase {
    std::string name;
    std::function<MeshSet()> make;
    glm::vec3 low;
    glm::vec3 high;
    // False for the flat things laid on the ground (parking, check point, road, arrows): the edge
    // and volume checks are then skipped.
    bool closed = true;
};

// A thing of `size` centred across and along, from the ground up.
std::pair<glm::vec3, glm::vec3> standing(const Vec3& s) {
    // The origin lies in the middle of the base: a bus of 3 x 3.3 x 12 gives (-1.5, 0, -6) to
    // (1.5, 3.3, 6).
    return {{-s.x * 0.5F, 0.0F, -s.z * 0.5F}, {s.x * 0.5F, s.y, s.z * 0.5F}};
}

MeshCase standing_case(std::string name, const Vec3& size, std::function<MeshSet()> make, bool closed = true) {
    const auto [low, high] = standing(size);
    return {std::move(name), std::move(make), low, high, closed};
}

const Color colour{0.3F, 0.6F, 0.9F, 1.0F};

// A road with a bend either way, a hairpin and a repeated point.
const std::vector<Vec3> winding_road{{0.0F, 0.0F, -50.0F}, {0.0F, 0.0F, 0.0F},   {0.0F, 0.0F, 0.0F},
                                     {30.0F, 0.0F, 40.0F}, {-20.0F, 0.0F, 60.0F}, {-20.5F, 0.0F, 20.0F}};

// Most boxes come from the size given to the generator. Lamp, road and arrows are not centred, so
// theirs are written out. The road's is the extent of its points widened by the full width of 12,
// twice what a straight piece needs, which leaves room at the bends: x from -20.5 - 12 = -32.5 to
// 30 + 12 = 42.
std::vector<MeshCase> mesh_cases() {
    std::vector<MeshCase> cases{
        standing_case("bus", {3.0F, 3.3F, 12.0F}, [] { return meshes::bus_mesh({3.0F, 3.3F, 12.0F}, colour); }),
        standing_case("passenger", {1.2F, 1.8F, 1.2F}, [] { return meshes::person_mesh({1.2F, 1.8F, 1.2F}, colour); }),
        standing_case("child", {0.5F, 1.0F, 0.4F}, [] { return meshes::person_mesh({0.5F, 1.0F, 0.4F}, colour); }),
        standing_case("walker, left leg ahead", {1.2F, 1.8F, 1.2F},
                      [] { return meshes::person_pose_mesh({1.2F, 1.8F, 1.2F}, colour, -1.0F); }),
        standing_case("walker, right leg ahead", {1.2F, 1.8F, 1.2F},
                      [] { return meshes::person_pose_mesh({1.2F, 1.8F, 1.2F}, colour, 1.0F); }),
        standing_case("stop", {4.0F, 4.0F, 4.0F}, [] { return meshes::stop_mesh({4.0F, 4.0F, 4.0F}, colour); }),
        standing_case("toll", {14.0F, 6.0F, 4.0F}, [] { return meshes::toll_mesh({14.0F, 6.0F, 4.0F}, colour); }),
        standing_case("barrier", {4.0F, 1.2F, 0.3F}, [] { return meshes::barrier_mesh({4.0F, 1.2F, 0.3F}, colour); }),
        standing_case("sign", {2.0F, 3.0F, 0.2F}, [] { return meshes::sign_mesh({2.0F, 3.0F, 0.2F}, colour); }),
        standing_case("tower", {16.0F, 60.0F, 18.0F}, [] { return meshes::building_mesh({16.0F, 60.0F, 18.0F}, colour); }),
        standing_case("house", {9.0F, 5.0F, 7.0F}, [] { return meshes::building_mesh({9.0F, 5.0F, 7.0F}, colour); }),
        standing_case("palm", {5.0F, 8.0F, 5.0F}, [] { return meshes::palm_mesh({5.0F, 8.0F, 5.0F}, colour); }),
        {"lamp", [] { return meshes::lamp_mesh(7.0F); }, {-0.2F, 0.0F, -0.08F}, {0.2F, 7.0F, 1.6F}, true},
        standing_case("parking", {5.0F, 0.05F, 14.0F}, [] { return meshes::parking_mesh({5.0F, 0.05F, 14.0F}, colour); },
                      false),
        standing_case("check_point", {8.0F, 0.05F, 8.0F},
                      [] { return meshes::check_point_mesh({8.0F, 0.05F, 8.0F}, colour); }, false),
        {"road", [] { return meshes::road_mesh(winding_road, 12.0F, colour); }, {-32.5F, 0.0F, -62.0F},
         {42.0F, 0.15F, 72.0F}, false},
        {"arrows", [] { return meshes::arrows_mesh(winding_road, 3.0F, colour); }, {-22.0F, 0.0F, -52.0F},
         {32.0F, 0.1F, 62.0F}, false},
    };
    // The label lookup is checked along the way. It has to be an EXPECT, since a fatal ASSERT
    // needs a function returning void; a wrong lookup still leaves its shape in the list to be
    // tested.
    for (const auto& [label, shape] : {std::pair{"Burj Khalifa", meshes::LandmarkShape::tallest_tower},
                                       std::pair{"Sheikh Zayed Grand Mosque", meshes::LandmarkShape::grand_mosque},
                                       std::pair{"Etihad Towers", meshes::LandmarkShape::tower}}) {
        EXPECT_EQ(meshes::landmark_shape(label), shape) << label;
        cases.push_back(standing_case(label, meshes::landmark_extent(shape),
                                      // A copy: clang 14 cannot capture a structured binding.
                                      [landmark = shape] { return meshes::landmark_mesh(landmark, colour); }));
    }
    return cases;
}

using Corner = std::tuple<long, long, long>;
// Vertices at one place can be separate entries, each with its own normal or colour, so edges are
// matched by position and not by index.
Corner corner(const glm::vec3& p) {
    // Positions a hundredth of a millimetre apart are one corner.
    return {std::lround(p.x * 1e5F), std::lround(p.y * 1e5F), std::lround(p.z * 1e5F)};
}

// Each edge as often one way as the other: no hole, no face turned against its neighbours.
std::string open_edge(const Mesh& m) {
    // A net count for each directed edge. One triangle going a to b leaves {a,b} at 1 and {b,a} at
    // -1; its neighbour going b to a brings both back to 0. Two neighbours wound the same way
    // leave 2 and -2, and a hole leaves 1 and -1. An edge whose ends round to one corner cancels
    // itself.
    std::map<std::pair<Corner, Corner>, int> edges;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const Corner a = corner(m.positions[m.indices[i + k]]);
            const Corner b = corner(m.positions[m.indices[i + (k + 1) % 3]]);
            ++edges[{a, b}];
            --edges[{b, a}];
        }
    }
    // Only the first unmatched edge is told, in the rounded units of corner(): 150000 stands for
    // 1.5.
    for (const auto& [edge, count] : edges) {
        if (count != 0) {
            const auto& [x, y, z] = edge.first;
            return "an open edge from (" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ")";
        }
    }
    return {};
}

// Sums the signed tetrahedra between the origin and each triangle. The corners (1,0,0), (0,1,0),
// (0,0,1) give +1/6, and swapping two of them gives -1/6, so a solid wound inwards comes out
// negative. The sum is independent of where the origin lies only for a closed mesh.
float volume(const Mesh& m) {
    float v = 0.0F;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3& a = m.positions[m.indices[i]];
        const glm::vec3& b = m.positions[m.indices[i + 1]];
        const glm::vec3& c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0F;
    }
    return v;
}

void expect_sound(const Mesh& m, const MeshCase& c) {
    const std::string surface{meshes::surface_names[static_cast<std::size_t>(m.surface)]};
    SCOPED_TRACE(c.name + ", " + surface);
    // These checks are fatal because the loops below, open_edge and volume index by threes and
    // across the arrays without looking. A failure leaves this function only; the calling test
    // goes on with its next mesh.
    ASSERT_FALSE(m.empty());
    ASSERT_EQ(m.indices.size() % 3, 0U);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.colors.size(), m.positions.size());
    for (const std::uint32_t i : m.indices) {
        ASSERT_LT(i, m.positions.size());
    }
    // Counted, so a broken mesh gives one failure for each of these rules and not one for every
    // corner.
    int bad_normals = 0;
    int bad_windings = 0;
    int out_of_bounds = 0;
    for (std::size_t v = 0; v < m.positions.size(); ++v) {
        bad_normals += std::abs(glm::length(m.normals[v]) - 1.0F) > 1e-4F ? 1 : 0;
        const glm::vec3& p = m.positions[v];
        // The millimetre of slack takes up float rounding in corners that lie exactly on the box.
        const bool inside = glm::all(glm::greaterThanEqual(p, c.low - 1e-3F)) && glm::all(glm::lessThanEqual(p, c.high + 1e-3F));
        out_of_bounds += inside ? 0 : 1;
        const glm::vec4& k = m.colors[v];
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(k, glm::vec4{0.0F})) && glm::all(glm::lessThanEqual(k, glm::vec4{1.0F})));
    }
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3& a = m.positions[m.indices[i]];
        // Points to the side from which the corners run counter-clockwise. Smooth normals may lean
        // away from it, but by less than a right angle; a face of no area gives a zero vector and
        // counts as three bad corners.
        const glm::vec3 face = glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a);
        for (std::size_t k = 0; k < 3; ++k) {
            bad_windings += glm::dot(face, m.normals[m.indices[i + k]]) > 0.0F ? 0 : 1;
        }
    }
    EXPECT_EQ(bad_normals, 0) << "normals not unit long";
    EXPECT_EQ(bad_windings, 0) << "corners whose normal disagrees with their face's winding (or a face of no area)";
    EXPECT_EQ(out_of_bounds, 0) << "corners outside the thing's box";
    if (c.closed) {
        // Compared with an empty string so that a failure prints where the edge is.
        EXPECT_EQ(open_edge(m), "");
        EXPECT_GT(volume(m), 0.0F) << "turned inside out";
    }
}

}  // namespace
}  // namespace meshes_test

using namespace meshes_test;

// Each mesh of a set is checked alone, so a closed thing must be closed within each mesh and not
// just as a whole.
TEST(Meshes, EveryGeneratorMakesSoundShapesWithinItsBox) {
    for (const MeshCase& c : mesh_cases()) {
        const MeshSet set = c.make();
        ASSERT_FALSE(set.empty()) << c.name;
        for (const Mesh& m : set) {
            expect_sound(m, c);
        }
    }
}

TEST(Meshes, AShapeMovedByAMirroringPlacementStaysOutward) {
    const MeshSet bus = meshes::bus_mesh({3.0F, 3.3F, 12.0F}, colour);
    MeshSet mirrored;
    // The matrix is given by columns: x becomes 5 - x and y doubles. Its determinant is -2, so
    // append must reverse each triangle's winding, and the uneven scale means normals must be made
    // unit length again. The bus's x of -1.5 to 1.5 lands on 3.5 to 6.5, and its height of 3.3
    // becomes 6.6.
    meshes::append(mirrored, bus, glm::mat4{{-1.0F, 0.0F, 0.0F, 0.0F}, {0.0F, 2.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 1.0F, 0.0F},
                                            {5.0F, 0.0F, 0.0F, 1.0F}});
    const MeshCase wide{"mirrored bus", nullptr, {3.5F, 0.0F, -6.0F}, {6.5F, 6.6F, 6.0F}, true};
    expect_sound(mirrored.front(), wide);
}

TEST(Meshes, TheCityKeepsOffItsRoadAndOutOfTheClearedGround) {
    const float width = 12.0F;
    // The centre is a point on the ground, so its second number is a world z, as the {p.x, p.z}
    // below shows.
    const meshes::ClearGround kept{{60.0F, 20.0F}, 30.0F};
    const meshes::City city = meshes::city_along(winding_road, width, {kept});
    ASSERT_FALSE(city.lamps.empty());
    std::size_t buildings = 0;
    for (const Mesh& m : city.meshes) {
        if (m.surface != meshes::Surface::building && m.surface != meshes::Surface::solid) {
            continue;
        }
        // Without this count the test would also pass for a city with no buildings, as the
        // distance checks would have nothing to refuse.
        buildings += m.surface == meshes::Surface::building ? m.triangle_count() : 0;
        for (const glm::vec3& p : m.positions) {
            // A lamp's arm may reach over the kerb; nothing stands on the asphalt.
            ASSERT_GT(meshes::nearest_on_line(winding_road, {p.x, p.z}).distance, width * 0.5F - 0.5F)
                << meshes::surface_names[static_cast<std::size_t>(m.surface)] << " at " << p.x << "," << p.z;
            ASSERT_GT(glm::length(glm::vec2{p.x, p.z} - kept.centre), kept.radius - 1e-3F);
        }
    }
    EXPECT_GT(buildings, 0U);
}

TEST(Meshes, ALevelOfTheGameStaysWithinItsTriangleBudget) {
    // A route of two kilometres through the city, with its places.
    engine::render::RenderFrame frame;
    engine::render::Instance road;
    road.mesh = "road";
    road.size = {12.0F, 0.05F, 1.0F};
    road.points = {{0.0F, 0.0F, -160.0F}, {0.0F, 0.0F, 600.0F}, {-400.0F, 0.0F, 900.0F}, {-400.0F, 0.0F, 1300.0F}};
    frame.instances.push_back(road);
    engine::render::Instance tower;
    tower.mesh = "landmark";
    tower.label = "Burj Khalifa";
    // The fourth column is the position: 20 to the side of the first stretch of road, which runs
    // along x = 0.
    tower.world_matrix[3] = {20.0F, 1.5F, 300.0F, 1.0F};
    frame.instances.push_back(tower);
    const meshes::StaticWorld world = meshes::static_world(frame);
    std::size_t triangles = 0;
    for (const Mesh& m : world.meshes) {
        triangles += m.triangle_count();
    }
    EXPECT_LT(triangles, 45000U);
    EXPECT_LE(world.meshes.size(), meshes::surface_count) << "one batch a surface";
    // The key kept with the world must equal one worked out afresh from the same frame, so
    // comparing the two tells whether the world still fits.
    EXPECT_EQ(world.key, meshes::static_key(frame));
    // Instance 1 is the tower, pushed after the road. The frame holds its own copy, so changing
    // `tower` here would have no effect on the key.
    frame.instances[1].world_matrix[3].x = 25.0F;
    EXPECT_NE(world.key, meshes::static_key(frame)) << "a still thing moved";
}
