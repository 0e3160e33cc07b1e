/*
 * Registers the canvas's fields for description and turns a screen size into one scale factor,
 * blending the width and height ratios as logarithms.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("reference_resolution", &Canvas::reference_resolution)
        .about("the screen size its screens were laid out at, width and height (z unused)", "pixels")
        .field("match_width_or_height", &Canvas::match_width_or_height)
        .range(0.0, 1.0)
        .about("0 scales with the screen's width, 1 with its height, between the two on a log scale")
        .field("sort_order", &Canvas::sort_order)
        .about("canvases draw lower numbers first");
}

float Canvas::scale_rule(float reference_width, float reference_height, float match, float screen_width,
                         float screen_height) {
    // Sizes below 1 count as 1, so a zero size neither divides by zero nor reaches the logarithm.
    const float by_width = std::log2(std::max(screen_width, 1.0F) / std::max(reference_width, 1.0F));
    const float by_height = std::log2(std::max(screen_height, 1.0F) / std::max(reference_height, 1.0F));
    const float t = std::clamp(match, 0.0F, 1.0F);
    // Twice the width and half the height at match 0.5 blend 1 and -1 to 0, so the scale is 1;
    // averaging the plain ratios would give 1.25.
    return std::exp2(by_width + (by_height - by_width) * t);
}

void SafeArea::describe(TypeBuilder<SafeArea>&) {}

}  // namespace engine
