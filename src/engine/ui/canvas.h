#pragma once
// A screen's root and the rules that place what is on it. A Canvas says the resolution its screens
// were laid out at and how they scale to the device's: by the width, by the height, or between, as
// a phone game keeps its buttons the same size to the thumb on a wide phone and a tablet alike. A
// SafeArea keeps what is below it clear of the device's camera cut-outs and rounded corners.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

class Canvas : public Component {
public:
    static constexpr const char* type_name = "Canvas";
    static void describe(TypeBuilder<Canvas>& t);

    static constexpr float default_width = 1920.0F;
    static constexpr float default_height = 1080.0F;
    static constexpr float default_match = 1.0F;

    Vec3 reference_resolution{default_width, default_height, 0.0F};
    // 0 scales with the width alone, 1 with the height alone, between the two on a log scale.
    float match_width_or_height = default_match;
    // Canvases draw in this order, lower first; equal ones in the order they were made.
    std::int32_t sort_order = 0;

    // Screen pixels per reference pixel on a screen of this size.
    [[nodiscard]] float scale_for(float screen_width, float screen_height) const {
        return scale_rule(reference_resolution.x, reference_resolution.y, match_width_or_height, screen_width,
                          screen_height);
    }
    [[nodiscard]] static float scale_rule(float reference_width, float reference_height, float match,
                                          float screen_width, float screen_height);
};

class SafeArea : public Component {
public:
    static constexpr const char* type_name = "SafeArea";
    static void describe(TypeBuilder<SafeArea>& t);
};

}  // namespace engine
