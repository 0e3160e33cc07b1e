/*
 * Describes an Image's fields to the type registry, with their ranges, help texts and allowed
 * values. The icon choices are built from the shared name list, so a name added there is accepted
 * here too.
 */
#include "engine/ui/image.h"

#include <string>
#include <vector>

#include "engine/ui/icons.h"

namespace engine {

namespace {

// An icon's name, or none.
std::vector<std::string> icon_choices() {
    // The empty name goes in first because it means a plain fill: 36 icons give 37 choices.
    std::vector<std::string> names{""};
    names.insert(names.end(), ui::icon_names.begin(), ui::icon_names.end());
    return names;
}

}  // namespace

void Image::describe(TypeBuilder<Image>& t) {
    // The range, about and one_of calls qualify the field named just before them, so their order
    // matters.
    t.field("color", &Image::color)
        .about("the fill, or the icon's colour")
        .field("corner_radius", &Image::corner_radius)
        .range(0.0, 1000.0)
        .about("how round its corners are", "reference pixels")
        .field("icon", &Image::icon)
        .one_of(icon_choices())
        .about("an icon the game draws in the rectangle (one of the renderer's icon names); empty: a plain fill")
        .field("nine_slice_border", &Image::nine_slice_border)
        .range(0.0, 1000.0)
        .about("the edge kept unstretched when the rectangle is drawn as a frame; 0: no frame", "reference pixels")
        .field("rotation", &Image::rotation)
        .about("turned clockwise about its centre, as a pointer that shows a direction", "degrees")
        .field("blocks_taps", &Image::blocks_taps)
        .about("a tap on it stops here instead of reaching what is drawn below");
}

}  // namespace engine
