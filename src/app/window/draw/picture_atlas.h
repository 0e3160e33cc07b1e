#pragma once
// Pictures for the materials screens name (`avatar_1`, `control_steering_wheel`, `bus_body`, ...):
// there are no picture files, so each name gets a picture made from it the first time it is
// asked for, packed into one colour image: a backdrop in a colour of its own, and the game's icon
// the name speaks of (a wheel for a steering control, a figure for an avatar), else a pattern.

#include <string>
#include <string_view>
#include <unordered_map>

#include "app/window/draw/atlas_image.h"

namespace app::window {

class PictureAtlas {
public:
    static constexpr int cell = 64;
    static constexpr int columns = 16;

    PictureAtlas();

    // The picture's place, made when first asked for; when the image is full every further name
    // shares the last picture.
    UvRect picture(std::string_view name);
    [[nodiscard]] const AtlasImage& image() const { return image_; }

private:
    void paint(std::string_view name, int x0, int y0);

    AtlasImage image_;
    std::unordered_map<std::string, UvRect> cells_;
    UvRect last_;
};

// The icon a picture's name speaks of, if any ("control_steering_wheel": "steering_wheel";
// "bus_body": "bus"; "avatar_2": "profile").
[[nodiscard]] std::string_view picture_icon(std::string_view name);

}  // namespace app::window
