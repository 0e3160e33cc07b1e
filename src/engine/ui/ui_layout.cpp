/*
 * Turns the UI hierarchy into pixel rectangles, one level at a time. The root step takes the whole
 * surface and its canvas's scale; each child step starts from its parent's Placed, cuts it to the
 * safe area if asked, then applies the RectTransform. The scale is settled at the root and handed
 * down unchanged. The functions that take a SceneObject just fetch its components and pass them to
 * the rules that work on components alone, so both routes give the same numbers.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/components/layout.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {

Box inside_safe_area(const Box& parent, const Surface& surface) {
    const Box safe{surface.safe.left, surface.safe.top, surface.width - surface.safe.left - surface.safe.right,
                   surface.height - surface.safe.top - surface.safe.bottom};
    // Intersecting means a parent already clear of the cut-outs keeps its box, and insets are not
    // taken off twice when safe areas nest.
    return parent.intersection(safe);
}

// One axis of a rectangle within its parent's: where it starts and how long it is.
std::pair<float, float> span(float parent_start, float parent_length, float anchor_min, float anchor_max, float pivot,
                             float position, float size, float scale) {
    // With parent 0 to 1000, both anchors 0.5, pivot 0.5, position 10, size 200 and scale 2: low
    // and high are 500, length is 400, the pivot stands at 520 and the result starts at 320.
    const float low = parent_start + anchor_min * parent_length;
    const float high = parent_start + anchor_max * parent_length;
    // Size is added to the stretch between the anchors, so a negative size insets a stretched
    // rectangle; the floor stops it from turning inside out.
    const float length = std::max(high - low + size * scale, 0.0F);
    const float pivot_at = low + (high - low) * pivot + position * scale;
    return {pivot_at - pivot * length, length};
}

}  // namespace

float canvas_scale(const Canvas* canvas, const Surface& surface) {
    if (canvas != nullptr) {
        return canvas->scale_for(surface.width, surface.height);
    }
    // A screen without a canvas of its own is laid out as a new Canvas would lay it out.
    return Canvas::scale_rule(Canvas::default_width, Canvas::default_height, Canvas::default_match, surface.width,
                              surface.height);
}

Placed place_on_surface(const Canvas* canvas, const Surface& surface) {
    return Placed{Box{0.0F, 0.0F, surface.width, surface.height}, canvas_scale(canvas, surface)};
}

Placed place_within(const RectTransform* rect, bool safe_area, const Placed& parent, const Surface& surface) {
    Placed placed = parent;
    if (safe_area) {
        placed.box = inside_safe_area(parent.box, surface);
    }
    if (rect != nullptr) {
        const Box within = placed.box;
        const float flip = surface.mirrored ? -1.0F : 1.0F;
        // Mirroring also swaps which anchor is the left one, which keeps low before high: anchors
        // 0 to 0.25 become 0.75 to 1.
        const float anchor_left = surface.mirrored ? 1.0F - rect->anchor_max.x : rect->anchor_min.x;
        const float anchor_right = surface.mirrored ? 1.0F - rect->anchor_min.x : rect->anchor_max.x;
        const float pivot_x = surface.mirrored ? 1.0F - rect->pivot.x : rect->pivot.x;
        const auto [x, width] = span(within.x, within.width, anchor_left, anchor_right, pivot_x,
                                     flip * rect->position.x, rect->size.x, placed.scale);
        const auto [y, height] = span(within.y, within.height, rect->anchor_min.y, rect->anchor_max.y, rect->pivot.y,
                                      rect->position.y, rect->size.y, placed.scale);
        placed.box = Box{x, y, width, height};
    }
    return placed;
}

Placed place_root(const SceneObject& root, const Surface& surface) {
    return place_on_surface(root.get_component<Canvas>(), surface);
}

Placed place_child(const SceneObject& child, const Placed& parent, const Surface& surface) {
    return place_within(child.get_component<RectTransform>(), child.get_component<SafeArea>() != nullptr, parent,
                        surface);
}

Placed place(const SceneObject& object, const Surface& surface) {
    const SceneObject* parent = object.parent();
    if (parent == nullptr) {
        return place_root(object, surface);
    }
    // Recurses up to the root and works out each ancestor again on every call, so a walk over a
    // whole tree should carry each Placed down through place_child instead.
    return place_child(object, place(*parent, surface), surface);
}

}  // namespace engine::ui
