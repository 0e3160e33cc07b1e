#pragma once
// How a rectangle of a screen is filled: a colour with rounded corners, one of the icons the game
// draws itself (there are no picture files), or a frame stretched from its borders. A Renderer's
// material on the same object, where there is one, gives the picture within it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

class Image : public Component {
public:
    static constexpr const char* type_name = "Image";
    static void describe(TypeBuilder<Image>& t);

    Color color;
    float corner_radius = 0.0F;  // reference pixels
    // The name of an icon the game draws (see the renderer's icon list); empty: a plain fill.
    std::string icon;
    // Reference pixels kept unstretched at each edge; 0: the whole rectangle stretches.
    float nine_slice_border = 0.0F;
    // Turned clockwise about its centre (a pointer's direction), in degrees.
    float rotation = 0.0F;
    // Whether a tap that lands on it stops here (a panel's backdrop) or passes to what is below.
    bool blocks_taps = true;
};

}  // namespace engine
