#pragma once
// The readouts of a level's driving screen: the bus's speed, the coin balance, the stops done and
// left, and a pointer with the distance to the next stop. They change with nearly every frame, so
// they are shown without an event: the log keeps what the game decides, not each figure a gauge
// passes through.
//
// A level's stops are its pickup and then its final stop. One is done once the level has put its
// parking point away, as it does when the bus pulls in there.

#include <string>
#include <vector>

#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "engine/ui/image.h"

namespace game {

class DrivingHud : public engine::Component {
public:
    static constexpr const char* type_name = "DrivingHud";
    static void describe(engine::TypeBuilder<DrivingHud>& t);

    engine::ObjectRef bus;  // its rigid body gives the speed; its heading, the pointer's "ahead"
    std::vector<engine::ObjectRef> pickup_stops;  // one per level
    std::vector<engine::ObjectRef> final_stops;   // one per level
    engine::Handle<engine::Text> speed_text;      // km/h, a whole number
    engine::Handle<engine::Text> coins_text;
    engine::Handle<engine::Text> stops_text;
    engine::Handle<engine::Text> distance_text;   // metres to the next stop; empty when none is left
    engine::Handle<engine::Image> arrow;          // turned toward the next stop, 0 straight ahead

    // Degrees clockwise seen from above, 0 straight ahead, from -180 to 180: where `target` lies
    // for someone at `from` heading along `forward` (both on the ground; height is ignored).
    [[nodiscard]] static float bearing(const engine::Vec3& from, const engine::Vec3& forward,
                                       const engine::Vec3& target);
    [[nodiscard]] static std::string km_per_hour(float metres_per_second);

protected:
    void start() override;
    void late_update() override;

private:
    // The current level's stops, in the order the bus reaches them.
    std::vector<engine::ObjectRef> stops_;
};

}  // namespace game
