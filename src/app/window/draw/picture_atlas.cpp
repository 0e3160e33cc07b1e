/*
 * Makes up a picture for any name asked for, on first use, and keeps it in a fixed grid of cells.
 * `picture` returns a known name's rectangle at once; otherwise it takes the next free cell, has
 * `paint` fill it and raises the image's version. `paint` draws a gradient coloured by the name's
 * hash, with the icon that `picture_icon` finds in the name on top, or stripes when there is none.
 */
#include "app/window/draw/picture_atlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include <glm/vec3.hpp>

#include "app/window/draw/icon_shapes.h"
#include "engine/ui/icons.h"

namespace app::window {

namespace {

constexpr int rows = 16;

// Words in picture names that stand for an icon under another name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> synonyms{{
    {"avatar", "profile"}, {"player", "profile"}, {"loading", "restart"}, {"wheel", "steering_wheel"},
    {"coins", "coin"},     {"level", "flag"},
}};

// Hue runs from 0 to 1 around the colour circle. At hue 0, saturation 0.55 and value 0.85, red
// keeps 0.85 while green and blue drop to 0.85 * 0.45 = 0.3825.
glm::vec3 hue_colour(float hue, float saturation, float value) {
    const auto channel = [&](float n) {
        const float k = std::fmod(n + hue * 6.0F, 6.0F);
        return value - value * saturation * std::max(0.0F, std::min({k, 4.0F - k, 1.0F}));
    };
    return {channel(5.0F), channel(3.0F), channel(1.0F)};
}

std::uint8_t byte_of(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); }

// `word` stands in `name` as whole words between underscores ("bus" in "bus_body", not "ad" in
// "loading").
bool has_words(std::string_view name, std::string_view word) {
    // The search goes on one character after a failed match: in "loading_ad" the "ad" inside
    // "loading" is rejected and the one at the end still found.
    for (std::size_t at = name.find(word); at != std::string_view::npos; at = name.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || name[at - 1] == '_') && (end == name.size() || name[end] == '_')) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string_view picture_icon(std::string_view name) {
    // The longest icon name inside it, so "steering_wheel" wins over "wheel".
    std::string_view best;
    for (const std::string_view icon : engine::ui::icon_names) {
        // Strictly longer, so of two names of equal length the earlier in `icon_names` wins.
        if (icon.size() > best.size() && has_words(name, icon)) {
            best = icon;
        }
    }
    if (!best.empty()) {
        return best;
    }
    // Reached only when no icon name fits; the first matching entry decides.
    for (const auto& [word, icon] : synonyms) {
        if (has_words(name, word)) {
            return icon;
        }
    }
    return {};
}

PictureAtlas::PictureAtlas() {
    image_.width = columns * cell;
    image_.height = rows * cell;
    image_.channels = 4;
    image_.pixels.assign(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) * 4U, 0xFF);
    image_.version = 1;
}

UvRect PictureAtlas::picture(std::string_view name) {
    if (const auto found = cells_.find(std::string(name)); found != cells_.end()) {
        return found->second;
    }
    // The number of names kept is also the next free cell, so erasing an entry could hand out a
    // cell still in use.
    const auto index = static_cast<int>(cells_.size());
    if (index >= columns * rows) {
        // Once the grid is full, every new name shares the last picture painted and is not
        // remembered.
        return last_;
    }
    const int x0 = index % columns * cell;
    const int y0 = index / columns * cell;
    paint(name, x0, y0);
    ++image_.version;
    const auto w = static_cast<float>(image_.width);
    const auto h = static_cast<float>(image_.height);
    last_ = UvRect{static_cast<float>(x0) / w, static_cast<float>(y0) / h, static_cast<float>(x0 + cell) / w,
                   static_cast<float>(y0 + cell) / h};
    cells_.emplace(std::string(name), last_);
    return last_;
}

void PictureAtlas::paint(std::string_view name, int x0, int y0) {
    // The standard promises equal hashes only within one run, so a name's colours may differ
    // between builds.
    const std::size_t hash = std::hash<std::string_view>{}(name);
    const float hue = static_cast<float>(hash % 360U) / 360.0F;
    const glm::vec3 top = hue_colour(hue, 0.55F, 0.85F);
    const glm::vec3 bottom = hue_colour(hue, 0.7F, 0.55F);
    const auto shape = icon_shape(picture_icon(name));
    // Taken from the quotient, since the remainder already chose the hue: a hash of 725 gives hue
    // 5 and, as 725 / 360 = 2 is even, rising stripes.
    const bool stripes_up = (hash / 360U) % 2U == 0U;
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            const float fy = (static_cast<float>(y) + 0.5F) / static_cast<float>(cell);
            glm::vec3 colour = top + (bottom - top) * fy;
            // The cell spans -1.35 to 1.35, so an icon's square fills about 74% of it and leaves a
            // border.
            const glm::vec2 p{((static_cast<float>(x) + 0.5F) / static_cast<float>(cell) * 2.0F - 1.0F) * 1.35F,
                              (fy * 2.0F - 1.0F) * 1.35F};
            if (shape) {
                // The icon in pale ink, its darker parts in the backdrop's shade; a pixel and a
                // half of edge.
                const IconDistance d = (*shape)(p);
                // One pixel in the shape's units, 2 * 1.35 over the cell. Ink is 0.5 on the
                // outline and reaches 0 or 1 half a pixel to either side.
                const float pixel = 2.7F / static_cast<float>(cell);
                const float ink = std::clamp(0.5F - d.fill / pixel, 0.0F, 1.0F);
                // Multiplied by the ink so that shade never colours the backdrop outside the icon.
                const float shade = std::clamp(0.5F - d.shade / pixel, 0.0F, 1.0F) * ink;
                const glm::vec3 pale{0.96F, 0.95F, 0.9F};
                colour = colour + (pale - colour) * ink;
                colour = colour + (bottom - colour) * shade;
            } else {
                const float along = stripes_up ? p.x + p.y : p.x - p.y;
                // `along` can be as low as -2.7, and fmod keeps the sign, so without the added 10
                // all negative values would count as dark. Stripes are 0.3 wide in every 0.7.
                if (std::fmod(along + 10.0F, 0.7F) < 0.3F) {
                    colour *= 0.82F;
                }
            }
            const std::size_t at = (static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(image_.width) +
                                    static_cast<std::size_t>(x0 + x)) * 4U;
            image_.pixels[at] = byte_of(colour.x);
            image_.pixels[at + 1] = byte_of(colour.y);
            image_.pixels[at + 2] = byte_of(colour.z);
            image_.pixels[at + 3] = 0xFF;
        }
    }
}

}  // namespace app::window
