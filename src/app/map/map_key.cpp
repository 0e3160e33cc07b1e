/*
 * Draws the map's key as SVG text: a grid of sample marks with their meanings, and under it a
 * scale bar. The caller first asks for the strip's size, then passes that strip back to be drawn;
 * both steps must get the same font size, or the rows and the bar no longer fit the background.
 * Lengths are in the drawing's own units, so the bar can be measured against the map above it.
 */
#include "app/map/map_key.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "app/map/labels.h"

namespace app::map {

namespace {

struct KeyEntry {
    // SVG of the mark, drawn in a 6 x 3 cell: {0} {1} its top left, {3} {5} its bottom right, {4} {2}
    // its middle, {6} and {7} a quarter and three quarters across.
    std::string_view swatch;
    // Goes into the SVG as it stands, so it must hold no `<` or `&`.
    std::string_view meaning;
};

// The same shapes, classes and colours the drawing uses.
constexpr std::array<KeyEntry, 9> key_entries{{
    {R"(<line class="road" x1="{0}" y1="{2}" x2="{3}" y2="{2}" style="stroke-width: 3"/>)", "road"},
    {R"(<rect class="trigger" x="{0}" y="{1}" width="6" height="3"/>)", "trigger volume, with its tag"},
    {R"(<rect class="solid" x="{0}" y="{1}" width="6" height="3"/>)", "solid body"},
    {R"(<rect class="trigger inactive" x="{0}" y="{1}" width="6" height="3"/>)", "off at the start"},
    {R"(<polygon class="marker" points="{4},{1} {7},{2} {4},{5} {6},{2}"/>)", "marker, with its name"},
    {R"(<rect class="bus" x="{0}" y="{1}" width="6" height="3"/>)", "the bus"},
    {R"(<circle cx="{4}" cy="{2}" r="1.5" fill="#00ffff" fill-opacity="0.30"/><circle cx="{4}" cy="{2}" r="1.5" fill="none" stroke="#00ffff" stroke-width="0.4"/>)",
     "waypoint, as designed"},
    {R"(<line x1="{0}" y1="{2}" x2="{3}" y2="{2}" stroke="#00ff00" stroke-width="0.5"/>)", "path as designed"},
    {R"(<line class="walk" x1="{0}" y1="{2}" x2="{3}" y2="{2}"/>)", "walkers, back and forth"},
}};

constexpr int key_columns = 4;
constexpr double column_width = 64.0;

double row_height(double font_size) { return font_size * 1.8; }

}  // namespace

// For a width of 137 the target is 27.4 and the power 10: 50 is too long, 20 fits and is returned.
// The floor of 1 covers small and zero widths, which have no useful logarithm.
double scale_length(double width) {
    const double target = std::max(width / 5.0, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= target) {
            return step * power;
        }
    }
    // Catches the case where rounding in log10 and pow puts the power just above the target.
    return power;
}

Area key_strip(const Area& drawing, double font_size) {
    // Rounds up: nine entries in four columns take three rows, and the bar makes four.
    const int rows = (static_cast<int>(key_entries.size()) + key_columns - 1) / key_columns + 1;  // + the scale bar
    const double height = row_height(font_size) * rows + font_size;
    return {drawing.x, drawing.y + drawing.height, std::max(drawing.width, column_width * key_columns + font_size),
            height};
}

// The bar follows `drawing_width`, not the strip's width, since the strip may be wider: a drawing
// 100 wide gets a bar of 20, where a strip of 260 would give 50.
std::string draw_key(const Area& strip, double drawing_width, double font_size) {
    std::string out = fmt::format(R"(<g class="key"><rect class="key-back" x="{}" y="{}" width="{}" height="{}"/>)",
                                  num(strip.x), num(strip.y), num(strip.width), num(strip.height)) +
                      "\n";
    const double pad = font_size / 2.0;
    for (std::size_t i = 0; i < key_entries.size(); ++i) {
        const std::size_t row = i / key_columns;
        const double x = strip.x + pad + column_width * static_cast<double>(i % key_columns);
        const double y = strip.y + pad + row_height(font_size) * static_cast<double>(row);
        // The pattern comes from the table at run time, so fmt cannot check it while compiling; a
        // placeholder above {7} would throw here.
        out += fmt::format(fmt::runtime(key_entries[i].swatch), num(x), num(y), num(y + 1.5), num(x + 6.0),
                           num(x + 3.0), num(y + 3.0), num(x + 1.5), num(x + 4.5)) +
               "\n";
        out += fmt::format(R"(<text class="key-text" x="{}" y="{}">{}</text>)", num(x + 8.0), num(y + 3.0),
                           key_entries[i].meaning) +
               "\n";
    }
    // The scale bar: a round length, ticked at both ends and in the middle.
    const double length = scale_length(drawing_width);
    const double x = strip.x + pad;
    const double y = strip.y + strip.height - pad - font_size * 0.6;
    out += fmt::format(R"(<path class="scale" d="M {0} {1} v -2 M {0} {2} H {3} v -2 M {4} {2} v -1.5"/>)", num(x),
                       num(y), num(y), num(x + length), num(x + length / 2.0)) +
           "\n";
    out += fmt::format(R"(<text class="key-text" x="{}" y="{}">{} m</text>)", num(x + length + 2.0), num(y),
                       fmt::format("{:g}", length)) +
           "\n";
    return out + "</g>\n";
}

}  // namespace app::map
