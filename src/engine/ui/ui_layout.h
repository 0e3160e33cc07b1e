#pragma once
// Where each rectangle of a screen stands on a device's surface. A screen root's rectangle is the
// whole surface; its Canvas (or, where it has none, a canvas laid out at 1920 by 1080 that scales
// with the height) says how many pixels a reference pixel takes; each RectTransform below it stands
// within its parent's rectangle as its anchors, pivot, position and size say, and an object with
// none takes its parent's whole rectangle. A SafeArea narrows its parent's rectangle to the part
// the device's cut-outs leave clear.

#include "engine/core/scene_object.h"
#include "engine/render/render_frame.h"

namespace engine {
class Canvas;
class RectTransform;
}

namespace engine::ui {

// The edges of the surface a device's cut-outs and rounded corners take, in pixels.
struct Insets {
    float left = 0.0F;
    float top = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
};

struct Surface {
    float width = 1920.0F;
    float height = 1080.0F;
    Insets safe;
    // A language read right to left lays every screen out mirrored: what stands at the left in
    // English stands at the right, and the other way round.
    bool mirrored = false;
};

// A rectangle on the surface in pixels from its top left, y down: the render frame's own.
using Box = render::UiRect;

struct Placed {
    Box box;
    float scale = 1.0F;  // pixels a reference pixel takes
};

// Screen pixels per reference pixel under a canvas (the default rule where there is none).
[[nodiscard]] float canvas_scale(const Canvas* canvas, const Surface& surface);

// The rules themselves, on the components alone (what the scene data's check lays out without a
// world): a root's placing under its canvas (or none), and a child's within its parent's.
[[nodiscard]] Placed place_on_surface(const Canvas* canvas, const Surface& surface);
[[nodiscard]] Placed place_within(const RectTransform* rect, bool safe_area, const Placed& parent,
                                  const Surface& surface);

// A screen root: the whole surface at its canvas's scale.
[[nodiscard]] Placed place_root(const SceneObject& root, const Surface& surface);
// A child within its parent's placing: what a walk from the root down does at each step.
[[nodiscard]] Placed place_child(const SceneObject& child, const Placed& parent, const Surface& surface);
// Any object, worked out from its root down.
[[nodiscard]] Placed place(const SceneObject& object, const Surface& surface);

}  // namespace engine::ui
