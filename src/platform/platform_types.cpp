/*
 * Hands six component classes to the registry; add is a template on the class itself, so a further
 * type needs its header included here as well as its own line.
 */
#include "platform/platform_types.h"

#include "engine/core/registry.h"
#include "platform/autopilot/autopilot.h"
#include "platform/autopilot/menu_autopilot.h"
#include "platform/cutscene/cut_scene_director.h"
#include "platform/paths/path_mover.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

void register_platform_types(engine::Registry& registry) {
    registry.add<CutSceneDirector>();
    registry.add<VehicleController>();
    registry.add<FollowCamera>();
    registry.add<PathMover>();
    registry.add<Autopilot>();
    registry.add<MenuAutopilot>();
}

}  // namespace platform
