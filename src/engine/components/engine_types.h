#pragma once
// Registers the engine's own component types (audio, rendering, physics, widgets).

namespace engine {
class Registry;
void register_engine_types(Registry& registry);
}  // namespace engine
