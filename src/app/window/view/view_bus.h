#pragma once
// What the bus shows from above besides its body: the parts below it that the scene data gives a
// renderer (the garage's hoods, grill lights, steel grill frames, monuments, headlight frames,
// interior lights), each while it is active. Which variant of a family is on is only which child
// is active, so whatever switches children on and off switches what is drawn; no game class is
// asked.

#include <vector>

#include <imgui.h>

#include "engine/core/math.h"

namespace engine {
class Renderer;
class SceneObject;
}  // namespace engine

namespace app::window {

// A part's footprint on the ground: its object's place and heading, so it sits where it is on the
// bus and turns with it, its object's scale for its size.
struct BusPart {
    const engine::SceneObject* object = nullptr;
    engine::Vec3 position{0.0F};
    engine::Vec3 heading{0.0F, 0.0F, 1.0F};
    float length = 1.0F;  // metres, along the heading
    float width = 1.0F;
    ImU32 colour = 0;
};

// How a renderer shows from above: its material's colour; a white one (a paint that is only a
// texture, or a part not coloured yet) a bright colour of its texture's name, or of the
// material's name where it has no texture.
[[nodiscard]] ImU32 paint_of(const engine::Renderer& renderer);

// The renderer that carries the bus's paint: the first one at or below it.
[[nodiscard]] const engine::Renderer* bus_body(const engine::SceneObject& bus);

// The parts to draw on `bus`, in scene order: every active object below it with an enabled
// renderer other than the body's. Riders and the door move on their own (they have an animator,
// or are figures with a "Body"), so nothing at or below them counts.
[[nodiscard]] std::vector<BusPart> bus_parts(const engine::SceneObject& bus);

}  // namespace app::window
