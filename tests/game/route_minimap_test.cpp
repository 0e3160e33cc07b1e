// The driving screen's map of the route: its dots at even steps along the road, north up, fitted
// into the map's rectangle, and the bus's marker where the bus is.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/components/layout.h"
#include "engine/core/event_log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/common/level_no.h"
#include "game/game_types.h"
#include "game/level/game_play.h"
#include "game/level/route_minimap.h"

namespace route_minimap_test {

TEST(RouteMinimap, DotsStandAtEvenStepsAlongTheRoadNorthUpAndTheMarkerWhereTheBusIs) {
    game::registry().reset_statics();
    game::Level_No = 3;
    const auto store = engine::make_memory_store();
    engine::EventLog log;
    engine::World world{game::registry(), log, *store};
    // An L-shaped road: 100 m north, then 100 m east; the bus halfway up the first leg.
    engine::SceneObject& route = world.create_object("Route");
    for (const engine::Vec3 p : {engine::Vec3{0, 0, 0}, engine::Vec3{0, 0, 100}, engine::Vec3{100, 0, 100}}) {
        world.create_object("W", &route).set_position(p);
    }
    engine::SceneObject& bus = world.create_object("Bus");
    bus.set_position({0.0F, 0.0F, 50.0F});
    engine::SceneObject& map = world.create_object("Map");
    auto& area = map.add_component<engine::RectTransform>();
    area.size = engine::Vec3{224.0F, 224.0F, 0.0F};  // 200 of room inside its 12-pixel margins
    auto& minimap = map.add_component<game::RouteMinimap>();
    minimap.routes.resize(game::level_count);
    minimap.routes[3] = route.handle();
    minimap.bus = bus.handle();
    minimap.area = area.handle<engine::RectTransform>();
    std::vector<engine::RectTransform*> dots;
    for (int i = 0; i < 5; ++i) {
        auto& dot = world.create_object("Dot", &map).add_component<engine::RectTransform>();
        minimap.dots.push_back(dot.handle<engine::RectTransform>());
        dots.push_back(&dot);
    }
    auto& marker = world.create_object("Marker", &map).add_component<engine::RectTransform>();
    minimap.marker = marker.handle<engine::RectTransform>();
    world.step();

    // 2 pixels a metre; the route's middle (50, 50) at the map's middle (112, 112).
    const std::vector<std::pair<float, float>> expected{{12, 212}, {12, 112}, {12, 12}, {112, 12}, {212, 12}};
    for (std::size_t i = 0; i < dots.size(); ++i) {
        EXPECT_FLOAT_EQ(dots[i]->position.x, expected[i].first) << "dot " << i;
        EXPECT_FLOAT_EQ(dots[i]->position.y, expected[i].second) << "dot " << i;
    }
    EXPECT_FLOAT_EQ(marker.position.x, 12.0F);
    EXPECT_FLOAT_EQ(marker.position.y, 112.0F);
    game::registry().reset_statics();
}

}  // namespace route_minimap_test
