/*
 * Describes icons as stateless functions from a point to two signed distances, joined, intersected
 * and cut together from the sdf helpers. A caller finds a function by name through `icon_shape`
 * and then calls it for as many points as it samples. Boxes are given by their centre and half
 * their size, so a half height of 0.5 spans 1. A part cut out of the fill is a hole, while a part
 * returned as shade stays filled and is only drawn darker.
 */
#include "app/window/draw/icon_shapes.h"

#include <array>
#include <cmath>
#include <utility>

#include "app/window/draw/sdf_shapes.h"

namespace app::window {

namespace {

using glm::vec2;
using namespace sdf;

// Positive everywhere, so an icon returning it as its shade has no darker part.
constexpr float none = 1.0F;

IconDistance coin(vec2 p) {
    return {circle(p, {0, 0}, 0.9F), unite(ring(p, {0, 0}, 0.74F, 0.07F), box(p, {0, 0}, {0.12F, 0.38F}, 0.06F))};
}

IconDistance lock(vec2 p) {
    const float body = box(p, {0, 0.3F}, {0.68F, 0.52F}, 0.12F);
    // `p.y - -0.28F` is negative above the ring's centre, so the intersection keeps only the upper
    // half of the ring. The two boxes carry its ends down to y = 0.02, past the body's top edge at
    // 0.3 - 0.52 = -0.22, which leaves no gap between them.
    const float shackle = unite(meet(ring(p, {0, -0.28F}, 0.4F, 0.11F), p.y - -0.28F),
                                unite(box(p, {-0.4F, -0.14F}, {0.11F, 0.16F}), box(p, {0.4F, -0.14F}, {0.11F, 0.16F})));
    const float keyhole = unite(circle(p, {0, 0.18F}, 0.14F), box(p, {0, 0.4F}, {0.06F, 0.18F}));
    return {unite(body, shackle), keyhole};
}

IconDistance pause(vec2 p) {
    return {unite(box(p, {-0.32F, 0}, {0.17F, 0.7F}, 0.06F), box(p, {0.32F, 0}, {0.17F, 0.7F}, 0.06F)), none};
}

// Subtracting from a distance moves the outline outward, so the triangle is drawn 0.04 larger than
// its corners say.
IconDistance play(vec2 p) { return {polygon(p, {{-0.5F, -0.75F}, {0.8F, 0.0F}, {-0.5F, 0.75F}}) - 0.04F, none}; }

IconDistance gear(vec2 p) {
    float d = circle(p, {0, 0}, 0.62F);
    // The point is turned, not the tooth: one box is measured eight times, 45 degrees apart. Each
    // tooth reaches inward to 0.52 from the centre, under the hub's radius of 0.62, so the two
    // join.
    for (int i = 0; i < 8; ++i) {
        d = unite(d, box(turned(p, {0, 0}, 45.0F * static_cast<float>(i)), {0, -0.72F}, {0.15F, 0.2F}, 0.04F));
    }
    return {cut(d, circle(p, {0, 0}, 0.26F)), ring(p, {0, 0}, 0.45F, 0.04F)};
}

IconDistance home(vec2 p) {
    const float roof = polygon(p, {{0, -0.9F}, {0.9F, -0.05F}, {-0.9F, -0.05F}});
    const float walls = box(p, {0, 0.42F}, {0.62F, 0.46F});
    return {cut(unite(roof, walls), box(p, {0, 0.6F}, {0.16F, 0.3F})), none};
}

IconDistance garage(vec2 p) {
    const float roof = polygon(p, {{0, -0.85F}, {0.95F, -0.25F}, {-0.95F, -0.25F}});
    const float walls = box(p, {0, 0.3F}, {0.8F, 0.58F});
    // Starts as "nothing here" for the unions below, which add slats at y = 0.05, 0.25, 0.45 and
    // 0.65, each 0.12 tall with 0.08 of wall between them.
    float door = 1.0F;
    for (int i = 0; i < 4; ++i) {
        door = unite(door, box(p, {0, 0.05F + 0.2F * static_cast<float>(i)}, {0.55F, 0.06F}));
    }
    return {unite(roof, walls), door};
}

IconDistance profile(vec2 p) {
    const float head = circle(p, {0, -0.38F}, 0.36F);
    // A large circle whose top shows at 0.95 - 0.78 = 0.17, cut off flat at y = 0.88 so that it
    // stays inside the icon's square.
    const float shoulders = meet(circle(p, {0, 0.95F}, 0.78F), p.y - 0.88F);
    return {unite(head, shoulders), none};
}

// Points up; a turned Image turns it toward what it shows.
IconDistance arrow(vec2 p) {
    const float head = polygon(p, {{0, -0.9F}, {0.65F, -0.1F}, {-0.65F, -0.1F}});
    return {unite(head, box(p, {0, 0.38F}, {0.22F, 0.52F})), none};
}

IconDistance restart(vec2 p) {
    // The polygon takes a wedge out of the ring's upper right. The arrowhead's tip below lies at y
    // = -0.55, level with the top of the ring (0.05 - 0.6), so moving the ring means moving the
    // head too.
    const float arc = cut(ring(p, {0, 0.05F}, 0.6F, 0.13F), polygon(p, {{0, 0.05F}, {0.2F, -1.0F}, {1.0F, -1.0F}, {1.0F, -0.2F}}));
    const float head = polygon(p, {{0.05F, -0.85F}, {0.5F, -0.55F}, {0.05F, -0.25F}});
    return {unite(arc, head), none};
}

IconDistance close(vec2 p) {
    return {unite(stroke(p, {-0.62F, -0.62F}, {0.62F, 0.62F}, 0.17F), stroke(p, {-0.62F, 0.62F}, {0.62F, -0.62F}, 0.17F)), none};
}

IconDistance check(vec2 p) { return {strokes(p, {{-0.68F, 0.02F}, {-0.2F, 0.5F}, {0.7F, -0.5F}}, 0.17F), none}; }

IconDistance star(vec2 p) {
    std::array<vec2, 10> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Even points are the tips and odd ones the notches, 36 degrees apart from straight up.
        // The 0.08 that lowers the star is added before scaling, so tips move by 0.076 and notches
        // by 0.032; the top tip lands at y = -0.92 * 0.95 = -0.874.
        const float r = i % 2 == 0 ? 0.95F : 0.4F;
        const float a = glm::radians(36.0F * static_cast<float>(i) - 90.0F);
        points[i] = vec2(std::cos(a), std::sin(a) + 0.08F) * r;
    }
    return {polygon(p, points), none};
}

float speaker(vec2 p) {
    return unite(box(p, {-0.6F, 0}, {0.2F, 0.25F}, 0.04F),
                 polygon(p, {{-0.45F, -0.25F}, {0.0F, -0.65F}, {0.0F, 0.65F}, {-0.45F, 0.25F}}));
}

IconDistance sound(vec2 p) {
    // Negative inside a cone opening to the right from x = 0.05, which leaves only the right-hand
    // arcs of the two rings. At (0.47, 0) it is -0.46, so the ring shows; at (-0.37, 0) it is 0.46
    // and the ring is dropped.
    const float wedge = std::abs(p.y) - (p.x - 0.05F) * 1.1F;
    const float waves = meet(unite(ring(p, {0.05F, 0}, 0.42F, 0.07F), ring(p, {0.05F, 0}, 0.72F, 0.07F)), wedge);
    return {unite(speaker(p), waves), none};
}

IconDistance music(vec2 p) {
    const float heads = unite(circle(p, {-0.38F, 0.52F}, 0.26F), circle(p, {0.48F, 0.36F}, 0.26F));
    const float stems = unite(box(p, {-0.17F, -0.1F}, {0.06F, 0.62F}), box(p, {0.69F, -0.26F}, {0.06F, 0.62F}));
    const float beam = polygon(p, {{-0.23F, -0.55F}, {0.75F, -0.85F}, {0.75F, -0.6F}, {-0.23F, -0.3F}});
    return {unite(heads, unite(stems, beam)), none};
}

IconDistance exit(vec2 p) {
    const float frame = cut(box(p, {-0.35F, 0}, {0.5F, 0.85F}, 0.08F), box(p, {-0.35F, 0}, {0.32F, 0.67F}));
    const float door_gap = box(p, {0.15F, 0}, {0.05F, 0.3F});
    const float arrow = unite(box(p, {0.3F, 0}, {0.42F, 0.1F}),
                              polygon(p, {{0.55F, -0.35F}, {0.95F, 0.0F}, {0.55F, 0.35F}}));
    // The gap is cut before the arrow is added; the other way round it would also slice the
    // arrow's shaft, which runs through it.
    return {unite(cut(frame, door_gap), arrow), none};
}

IconDistance shield(vec2 p) {
    const float outer = polygon(p, {{0, -0.92F}, {0.78F, -0.6F}, {0.68F, 0.2F}, {0, 0.92F}, {-0.68F, 0.2F}, {-0.78F, -0.6F}});
    // Adding 0.16 pulls the outline inward by that much, and `-p.x` is negative only on the right,
    // so the shade is the right half of a smaller shield.
    return {outer, meet(outer + 0.16F, -p.x)};
}

IconDistance ad(vec2 p) {
    return {box(p, {0, 0}, {0.9F, 0.62F}, 0.18F), polygon(p, {{-0.25F, -0.35F}, {0.38F, 0.0F}, {-0.25F, 0.35F}})};
}

IconDistance bus(vec2 p) {
    const float body = box(p, {0, -0.08F}, {0.88F, 0.5F}, 0.16F);
    const float wheels = unite(circle(p, {-0.5F, 0.5F}, 0.2F), circle(p, {0.5F, 0.5F}, 0.2F));
    float windows = box(p, {0.72F, -0.28F}, {0.1F, 0.16F}, 0.03F);
    for (int i = 0; i < 4; ++i) {
        // Four side windows centred at x = -0.68, -0.32, 0.04 and 0.4; the narrower one that
        // `windows` starts with sits apart at 0.72.
        windows = unite(windows, box(p, {-0.68F + 0.36F * static_cast<float>(i), -0.28F}, {0.13F, 0.16F}, 0.03F));
    }
    return {unite(body, wheels), unite(windows, unite(circle(p, {-0.5F, 0.5F}, 0.08F), circle(p, {0.5F, 0.5F}, 0.08F)))};
}

IconDistance bus_stop(vec2 p) {
    const float pole = box(p, {0, 0.3F}, {0.08F, 0.62F});
    const float sign = circle(p, {0, -0.48F}, 0.42F);
    return {unite(unite(pole, sign), box(p, {0, 0.9F}, {0.3F, 0.06F})), box(p, {0, -0.48F}, {0.22F, 0.16F}, 0.05F)};
}

IconDistance left(vec2 p) { return {strokes(p, {{0.35F, -0.7F}, {-0.35F, 0.0F}, {0.35F, 0.7F}}, 0.18F), none}; }
IconDistance right(vec2 p) { return {strokes(p, {{-0.35F, -0.7F}, {0.35F, 0.0F}, {-0.35F, 0.7F}}, 0.18F), none}; }

float ribs(vec2 p, float half_width, int count, float top) {
    float d = 1.0F;
    for (int i = 0; i < count; ++i) {
        d = unite(d, box(p, {0, top + 0.3F * static_cast<float>(i)}, {half_width, 0.05F}));
    }
    return d;
}

IconDistance pedal_gas(vec2 p) { return {box(p, {0, 0}, {0.4F, 0.88F}, 0.14F), ribs(p, 0.26F, 5, -0.6F)}; }
IconDistance pedal_brake(vec2 p) { return {box(p, {0, 0}, {0.82F, 0.5F}, 0.14F), ribs(p, 0.64F, 3, -0.3F)}; }

IconDistance horn(vec2 p) {
    const float bell = polygon(p, {{-0.55F, -0.22F}, {0.2F, -0.22F}, {0.8F, -0.7F}, {0.8F, 0.7F}, {0.2F, 0.22F}, {-0.55F, 0.22F}});
    return {unite(bell, circle(p, {-0.65F, 0}, 0.22F)), none};
}

IconDistance camera(vec2 p) {
    const float body = unite(box(p, {0, 0.12F}, {0.88F, 0.55F}, 0.14F), box(p, {-0.25F, -0.48F}, {0.3F, 0.14F}, 0.05F));
    return {body, unite(ring(p, {0, 0.12F}, 0.3F, 0.08F), circle(p, {0.62F, -0.22F}, 0.08F))};
}

IconDistance steering_wheel(vec2 p) {
    const float rim = ring(p, {0, 0}, 0.76F, 0.13F);
    const float spokes = unite(stroke(p, {-0.7F, 0.0F}, {0.7F, 0.0F}, 0.1F), stroke(p, {0, 0}, {0, 0.7F}, 0.1F));
    return {unite(unite(rim, spokes), circle(p, {0, 0}, 0.22F)), circle(p, {0, 0}, 0.1F)};
}

IconDistance tilt(vec2 p) {
    // The phone and its screen are both measured from the turned point, so they lean together; the
    // arcs use `p` and stay upright.
    const vec2 q = turned(p, {0, 0}, -25.0F);
    const float phone = box(q, {0, 0}, {0.38F, 0.72F}, 0.1F);
    // Two arcs either side of it, as a hand rocks it.
    const float arcs = meet(ring(p, {0, 0}, 0.9F, 0.06F), 0.5F - std::abs(p.x));
    // The arcs were already limited to x beyond 0.5 on either side; this also ends them at y =
    // 0.2.
    return {unite(phone, meet(arcs, p.y - 0.2F)), box(q, {0, -0.05F}, {0.28F, 0.52F}, 0.03F)};
}

IconDistance buttons(vec2 p) {
    return {unite(unite(circle(p, {0, -0.52F}, 0.3F), circle(p, {0, 0.52F}, 0.3F)),
                  unite(circle(p, {-0.52F, 0}, 0.3F), circle(p, {0.52F, 0}, 0.3F))),
            none};
}

IconDistance globe(vec2 p) {
    const float ball = circle(p, {0, 0}, 0.9F);
    // Stretching x before measuring a circle narrows what is drawn: the ring becomes an ellipse
    // 0.9 / 2.2, about 0.41, to each side. The result is no longer a true distance, and the line
    // comes out thinner at the sides than at the top and bottom.
    const vec2 squeezed{p.x * 2.2F, p.y};
    const float lines = unite(unite(box(p, {0, 0}, {0.9F, 0.04F}), box(p, {0, 0}, {0.04F, 0.9F})),
                              ring(squeezed, {0, 0}, 0.9F, 0.09F));
    const float latitudes = unite(box(p, {0, -0.45F}, {0.8F, 0.04F}), box(p, {0, 0.45F}, {0.8F, 0.04F}));
    return {ball, unite(lines, latitudes)};
}

IconDistance games(vec2 p) {
    const float pad = unite(box(p, {0, 0}, {0.88F, 0.42F}, 0.32F),
                            unite(circle(p, {-0.55F, 0.35F}, 0.3F), circle(p, {0.55F, 0.35F}, 0.3F)));
    const float cross = unite(box(p, {-0.45F, 0}, {0.22F, 0.07F}), box(p, {-0.45F, 0}, {0.07F, 0.22F}));
    return {pad, unite(cross, unite(circle(p, {0.4F, -0.08F}, 0.1F), circle(p, {0.6F, 0.12F}, 0.1F)))};
}

IconDistance toll(vec2 p) {
    const float post = box(p, {-0.72F, 0.15F}, {0.12F, 0.75F}, 0.04F);
    const float arm = box(p, {0.12F, -0.22F}, {0.86F, 0.12F}, 0.06F);
    float stripes = 1.0F;
    for (int i = 0; i < 4; ++i) {
        // Each stripe is turned about its own centre, so the slant does not shift it along the
        // arm. The stripes are taller than the arm, and intersecting them with it below trims
        // their ends flush.
        stripes = unite(stripes, box(turned(p, {-0.2F + 0.4F * static_cast<float>(i), -0.22F}, 30.0F),
                                     {-0.2F + 0.4F * static_cast<float>(i), -0.22F}, {0.07F, 0.2F}));
    }
    return {unite(post, unite(arm, box(p, {-0.72F, 0.88F}, {0.3F, 0.06F}))), meet(stripes, arm)};
}

IconDistance seat_belt(vec2 p) {
    const float figure = unite(circle(p, {0, -0.58F}, 0.28F), box(p, {0, 0.42F}, {0.55F, 0.5F}, 0.28F));
    // The strap is drawn past the figure's edge and trimmed to it, so no shade falls outside the
    // fill.
    return {figure, meet(stroke(p, {-0.5F, -0.1F}, {0.5F, 0.85F}, 0.11F), figure)};
}

IconDistance flag(vec2 p) {
    const float pole = box(p, {-0.62F, 0.02F}, {0.07F, 0.92F}, 0.03F);
    const float cloth = polygon(p, {{-0.56F, -0.88F}, {0.8F, -0.52F}, {-0.56F, -0.12F}});
    return {unite(pole, cloth), none};
}

IconDistance clock(vec2 p) {
    const float hands = unite(stroke(p, {0, 0}, {0, -0.55F}, 0.08F), stroke(p, {0, 0}, {0.4F, 0.12F}, 0.08F));
    return {circle(p, {0, 0}, 0.9F), unite(ring(p, {0, 0}, 0.78F, 0.05F), hands)};
}

IconDistance paint(vec2 p) {
    const float roller = box(p, {-0.08F, -0.55F}, {0.68F, 0.26F}, 0.1F);
    const float handle = strokes(p, {{0.6F, -0.55F}, {0.84F, -0.55F}, {0.84F, -0.05F}, {0.0F, 0.08F}, {0.0F, 0.3F}}, 0.06F);
    return {unite(unite(roller, handle), box(p, {0, 0.6F}, {0.12F, 0.32F}, 0.05F)), box(p, {-0.08F, -0.55F}, {0.5F, 0.05F})};
}

// The size must match the number of entries. A larger one would compile and leave pairs with an
// empty name and a null function, which a lookup of an empty name would then return. The functions
// named like C library ones, such as `exit`, are found here first because they share this
// namespace.
constexpr std::array<std::pair<std::string_view, IconShape>, 36> shapes{{
    {"coin", coin},         {"lock", lock},         {"pause", pause},         {"play", play},
    {"gear", gear},         {"garage", garage},     {"profile", profile},     {"arrow", arrow},
    {"home", home},         {"restart", restart},   {"close", close},         {"check", check},
    {"star", star},         {"sound", sound},       {"music", music},         {"exit", exit},
    {"shield", shield},     {"ad", ad},             {"bus", bus},             {"bus_stop", bus_stop},
    {"left", left},         {"right", right},       {"pedal_gas", pedal_gas}, {"pedal_brake", pedal_brake},
    {"horn", horn},         {"camera", camera},     {"steering_wheel", steering_wheel}, {"tilt", tilt},
    {"buttons", buttons},   {"globe", globe},       {"games", games},         {"toll", toll},
    {"seat_belt", seat_belt}, {"flag", flag},       {"clock", clock},         {"paint", paint},
}};

}  // namespace

// Matches whole names exactly, by a linear search. Callers handle a miss themselves: the icon
// atlas leaves the cell blank, the picture atlas paints stripes.
std::optional<IconShape> icon_shape(std::string_view name) {
    for (const auto& [shape_name, shape] : shapes) {
        if (shape_name == name) {
            return shape;
        }
    }
    return std::nullopt;
}

}  // namespace app::window
