#pragma once
// Registers the stand-ins' component types (cut-scene director, vehicle controller, driving
// camera, path mover, autopilot), so that scene data can place them.

namespace engine {
class Registry;
}

namespace platform {
void register_platform_types(engine::Registry& registry);
}  // namespace platform
