#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "app/map/labels.h"
#include "app/map/level_map.h"
#include "app/map/map_key.h"
#include "engine/core/event_log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/render/look.h"
#include "engine/settings/settings_store.h"
#include "game/ambience/waypoint_walker.h"
#include "game/ambience/wpc.h"
#include "game/game_types.h"

namespace map_test {

namespace {
using engine::Vec3;

// The pattern is a regular expression, not literal text, so dots, brackets and plus signs in it
// have their special meaning. Matches are counted without overlap.
std::size_t count(const std::string& text, const std::string& pattern) {
    // The expression needs a name: the iterators keep a pointer to it, so a temporary would be
    // gone while they still search.
    const std::regex re(pattern);
    return static_cast<std::size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// A small level: a road of three points (a road by its Look, whatever its name), one trigger
// volume, one marker and a straight and a curved path, with a second level root that is not shown.
struct SmallLevel {
    // The world is built from the log and the store, so both must stay declared above it: members
    // are initialised in this order and destroyed in reverse.
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    engine::World world{game::registry(), log, *store};
    engine::SceneObject* root = nullptr;

    SmallLevel() {
        root = &world.create_object("Level_1");
        engine::SceneObject& route = world.create_object("Main_Street", root);
        route.add_component<engine::Look>().kind = "road";
        for (int i = 0; i < 3; ++i) {
            world.create_object("W" + std::to_string(i), &route).set_position({0.0F, 0.0F, 50.0F * static_cast<float>(i)});
        }
        world.create_object("Start_Pos", root).set_position({0.0F, 0.5F, 5.0F});
        engine::SceneObject& volume = world.create_object("Toll", root);
        volume.set_tag("Al-Bashra & Co");
        volume.set_position({0.0F, 1.5F, 60.0F});
        auto& box = volume.add_component<engine::BoxCollider>();
        box.is_trigger = true;
        box.size = Vec3{14.0F, 6.0F, 4.0F};
        path(*root, "Straight", {{9.0F, 0.0F, 10.0F}, {9.0F, 0.0F, 30.0F}, {9.0F, 0.0F, 50.0F}}, false);
        path(*root, "Curved", {{-9.0F, 0.0F, 10.0F}, {-11.0F, 0.0F, 30.0F}}, true);
        engine::SceneObject& other = world.create_object("Level_2");
        path(other, "Elsewhere", {{500.0F, 0.0F, 0.0F}, {520.0F, 0.0F, 0.0F}}, false);
        other.set_active(false);
    }
    game::WPC& path(engine::SceneObject& parent, const std::string& name, const std::vector<Vec3>& points, bool bezier) {
        engine::SceneObject& o = world.create_object(name, &parent);
        auto& wpc = o.add_component<game::WPC>();
        wpc.useBezierCurves = bezier;
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::SceneObject& w = world.create_object("WP_" + std::to_string(i), &o);
            w.set_position(points[i]);
            wpc.waypoints.push_back(w.add_component<game::WPC_Waypoint>().handle<game::WPC_Waypoint>());
        }
        return wpc;
    }
};
}  // namespace

TEST(LevelMap, DrawsTheRoadTheVolumesWithTheirTagsAndTheMarkers) {
    SmallLevel level;
    const std::string svg = app::level_map_svg(level.world, *level.root);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // The road as the renderer's meshes make it, seen from above with z up the page: its asphalt
    // runs from the first point to the last.
    const std::size_t road = svg.find(R"(<path class="mesh-road")");
    ASSERT_NE(road, std::string::npos);
    const std::string asphalt = svg.substr(road, svg.find('\n', road) - road);
    EXPECT_NE(asphalt.find(",0.00"), std::string::npos) << asphalt.substr(0, 200);
    EXPECT_NE(asphalt.find(",-100.00"), std::string::npos) << asphalt.substr(0, 200);
    EXPECT_LT(svg.find(R"(<path class="mesh-)"), svg.find(R"(<polygon class="trigger")")) << "under the volumes";
    EXPECT_EQ(count(svg, R"(<polygon class="trigger")"), 1U);
    EXPECT_NE(svg.find(">Al-Bashra &amp; Co</text>"), std::string::npos) << "tags are escaped";
    EXPECT_NE(svg.find(">Start_Pos</text>"), std::string::npos);
}

// Escape and the byte 0x01 each become U+FFFD, the three bytes EF BF BD in UTF-8. The tab stays
// and the angle brackets become entities, so the text around the bad characters survives.
TEST(LevelMap, ANameWithAControlCharacterStillMakesAMapThatReads) {
    // XML allows no control character but tab and line breaks, not even as a reference.
    EXPECT_EQ(app::map::escaped("a\x1b[31m\tb\x01<c>"), "a\xEF\xBF\xBD[31m\tb\xEF\xBF\xBD&lt;c&gt;");
}

TEST(LevelMap, DrawsEveryShownPathAsItsPreviewDoesInThePreviewsColours) {
    SmallLevel level;
    const std::string svg = app::level_map_svg(level.world, *level.root);
    // Five waypoints shown: a faint cyan disc and a cyan ring each; the hidden level draws nothing.
    EXPECT_EQ(count(svg, R"(<circle class="preview"[^>]*fill="#00ffff" fill-opacity="0.30")"), 5U);
    // The [^>]* keeps a match inside one tag, so one element's class cannot pair with the colour
    // of a later element.
    EXPECT_EQ(count(svg, R"(<circle class="preview"[^>]*fill="none" stroke="#00ffff")"), 5U);
    // Straight: two lines and the closing line; curved: two curves of ten segments.
    EXPECT_EQ(count(svg, R"(<line class="preview"[^>]*stroke="#00ff00" stroke-opacity="1.00")"), 3U + 20U);
    EXPECT_EQ(svg.find("500.00"), std::string::npos);
}

// Walkers go straight from waypoint to waypoint and turn back at the ends: no closing line, no
// curve, and an empty entry is walked past, not drawn as a gap.
TEST(LevelMap, DrawsTheRouteWalkersWalkNotTheLoopThePreviewSuggests) {
    SmallLevel level;
    game::WPC& loop = level.path(*level.root, "Loop", {{30.0F, 0.0F, 0.0F}, {40.0F, 0.0F, 0.0F}, {40.0F, 0.0F, 10.0F}}, true);
    // The list now has four entries, the second one empty. The expected walk still has three
    // points, 30,0 then 40,0 then 40,-10, although the path is marked as curved.
    loop.waypoints.insert(loop.waypoints.begin() + 1, engine::Handle<game::WPC_Waypoint>{});
    // Makes a walker group that follows the given path. Nothing in this test spawns walkers, hence
    // the label with 0 walkers.
    auto add_walker = [&](const std::string& name, game::WPC& path) {
        auto& walker = level.world.create_object(name, level.root).add_component<game::WaypointWalker>();
        walker.waypointsContainer = path.handle<game::WPC>();
    };
    add_walker("Loop_Walkers", loop);
    game::WPC& lonely = level.path(*level.root, "Lonely", {{60.0F, 0.0F, 0.0F}}, false);
    add_walker("Lonely_Walkers", lonely);
    const std::string svg = app::level_map_svg(level.world, *level.root);
    // Two groups but one polyline: a path with a single waypoint has no line to draw and appears
    // as a circle.
    EXPECT_EQ(count(svg, R"(<polyline class="walk")"), 1U);
    EXPECT_NE(svg.find(R"(<polyline class="walk" points="30.00,0.00 40.00,0.00 40.00,-10.00"/>)"), std::string::npos);
    EXPECT_NE(svg.find(R"(<circle class="walk-stop" cx="60.00" cy="0.00")"), std::string::npos) << "one waypoint: a spot";
    EXPECT_NE(svg.find(">Loop_Walkers: 0 walkers</text>"), std::string::npos);
    EXPECT_NE(svg.find("orient=\"auto-start-reverse\""), std::string::npos) << "arrows at both ends: back and forth";
}

TEST(LevelMap, HasAKeyForEveryMarkAndAScaleBarOfARoundLength) {
    SmallLevel level;
    const std::string svg = app::level_map_svg(level.world, *level.root);
    // The key is expected in full, although this level has no solid body, bus or walkers.
    for (const char* meaning : {"road", "trigger volume, with its tag", "solid body", "off at the start",
                                "marker, with its name", "the bus", "waypoint, as designed", "path as designed",
                                "walkers, back and forth"}) {
        // The bracket before and the closing tag after make this match a whole label, so
        // class="road" on a line cannot pass for the key's entry.
        EXPECT_NE(svg.find(std::string(">") + meaning + "</text>"), std::string::npos) << meaning;
    }
    // The key's marker is the diamond the drawing uses: the level's one and the key's.
    EXPECT_EQ(count(svg, R"(<polygon class="marker")"), 2U);
    EXPECT_EQ(count(svg, R"(<circle class="marker")"), 0U);
    // The waypoints' cyan has its entry as the paths' green has.
    const std::string key = svg.substr(svg.find(R"(<g class="key">)"));
    // Counted from the key's group onward, because the drawing before it has five cyan discs of
    // its own.
    EXPECT_EQ(count(key, R"(fill="#00ffff")"), 1U);
    EXPECT_EQ(count(svg, R"(<path class="scale")"), 1U);
    EXPECT_EQ(count(svg, R"(>[0-9]+ m</text>)"), 1U);
}

TEST(LevelMap, ScaleBarsAreOneTwoOrFiveTimesAPowerOfTenAndAtMostAFifthOfTheWidth) {
    const std::vector<std::pair<double, double>> cases{{500.0, 100.0}, {540.0, 100.0}, {60.0, 10.0}, {120.0, 20.0},
                                                       {260.0, 50.0},  {3.0, 1.0},     {0.0, 1.0}};
    // A fifth of 540 is 108, which rounds down to 100; a fifth of 260 is 52, which gives 50. The
    // bar does not go below 1: width 3 has a fifth of 0.6 and still expects 1, as does width 0.
    for (const auto& [width, length] : cases) {
        EXPECT_DOUBLE_EQ(app::map::scale_length(width), length) << width;
    }
}

TEST(LevelMap, LabelsThatWouldCoverEachOtherMoveToTheNearestFreeRow) {
    app::map::Labels labels(4.0);
    for (int i = 0; i < 5; ++i) {
        // Five labels ask for the same place, so four of them have to move.
        labels.add(0.0, 0.0, "Middle_Pos_" + std::to_string(i), "marker-name", false, 0.0, 0.0);
    }
    // This one asks for a spot among the five and must move too; the next, at x 200, is clear of
    // them.
    labels.add(-2.0, 0.0, "Tag", "tag", true, -2.0, 0.0);
    labels.add(200.0, 0.0, "Far_Away", "marker-name", false, 200.0, 0.0);
    const auto boxes = labels.boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << i << " and " << j;
        }
    }
    // Boxes come back in the order the labels were added: 0 is the first of the five and 6 is the
    // far one. Both asked for y 0.
    EXPECT_DOUBLE_EQ(boxes[0].y, boxes[6].y) << "the first label and a free one stay where they were wanted";
    // A row is 4.4 high here, 1.1 times the 4.0 given to the constructor.
    EXPECT_NEAR(std::abs(boxes[1].y - boxes[0].y), 4.4, 1e-9) << "one row away, not scattered";
    const std::string svg = labels.draw(boxes);
    // Seven labels less the two that kept their place leaves five with a leader line.
    EXPECT_EQ(count(svg, "<line class=\"leader\""), 5U) << "every moved label points back at its mark";
}

TEST(LevelMap, RendersAShippedLevelOrNamesTheProblem) {
    std::ostringstream out;
    std::ostringstream errors;
    const int status = app::render_level_map(BUSGAME_SOURCE_DATA, game::registry(), 0, out, errors);
    // A failed render must leave the output empty and say why in the error stream.
    if (status != 0) {
        // The data set is checked elsewhere; here it only has to be reported, not half drawn.
        EXPECT_TRUE(out.str().empty());
        EXPECT_FALSE(errors.str().empty());
        return;
    }
    // Index 0 is Level_1: the index counts from zero, the object names from one.
    EXPECT_NE(out.str().find("/Levels/Level_1 from above"), std::string::npos);
    EXPECT_GE(count(out.str(), R"(<circle class="preview")"), 2U * 4U) << "the level's sidewalk paths";
    EXPECT_EQ(count(out.str(), R"(<polyline class="walk")"), 3U) << "the two sidewalks and the plaza";
    EXPECT_NE(out.str().find(": 4 walkers</text>"), std::string::npos) << "the spawners have run";
}

}  // namespace map_test
