#pragma once
// The camera of a stop's cut-scene: while it is shown it stands off the bus, on the door's side
// and above, far enough back to frame the bus and every figure shown near it (the passengers
// walking to the door, or leaving it at the finish), and looks at them. It moves after the
// figures have walked in the frame and writes no event, as the driving camera.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace game {

class StopCamera : public engine::Component {
public:
    static constexpr const char* type_name = "StopCamera";
    static void describe(engine::TypeBuilder<StopCamera>& t);

    engine::ObjectRef target;                  // the bus
    std::vector<engine::ObjectRef> figures;    // each, and what is below it, framed where shown and near
    engine::Vec3 view_from{1.0F, 0.55F, 0.75F};  // where it looks from, as a direction in the bus's frame
    float reach = 25.0F;                       // m from the bus: a figure farther off is not at this stop
    float margin = 1.15F;                      // room left around what it frames, as a factor

protected:
    void late_update() override;
};

}  // namespace game
