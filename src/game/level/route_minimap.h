#pragma once
// A small map of the level's route on the driving screen, north up: dots along the road (the
// level's route, its points in order) and a marker where the bus is, fitted into the map's
// rectangle. It moves its dots' rectangles each frame and writes no event, as the other readouts.

#include <vector>

#include "engine/components/layout.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace game {

class RouteMinimap : public engine::Component {
public:
    static constexpr const char* type_name = "RouteMinimap";
    static void describe(engine::TypeBuilder<RouteMinimap>& t);

    std::vector<engine::ObjectRef> routes;  // one per level: its active children are the road's points
    engine::ObjectRef bus;
    engine::Handle<engine::RectTransform> area;  // the map's rectangle; the dots stand inside it
    std::vector<engine::Handle<engine::RectTransform>> dots;  // spread along the route, first to last
    engine::Handle<engine::RectTransform> marker;  // the bus

protected:
    void update() override;
};

}  // namespace game
