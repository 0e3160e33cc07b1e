/*
 * Draws the world from above into an ImGui draw list. draw_scene extracts a render frame, picks
 * the view from its camera, and has draw_world paint the instances by their mesh name, after which
 * weather tints the result and cut-scene bars go on top. Later shapes cover earlier ones, so
 * draw_world makes several passes over the same list: roads, ground marks, places and people, then
 * buses. The helpers work in world metres and go through ViewFrame to reach pixels, often with a
 * least pixel size so that small things stay visible when zoomed out.
 */
#include "app/window/view/view_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/view/view_bus.h"
#include "app/window/view/view_figure.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/render/extract_frame.h"

namespace app::window {

namespace {

using engine::Vec3;
using engine::render::Instance;

constexpr ImU32 lane_colour = IM_COL32(240, 240, 240, 200);
constexpr ImU32 trigger_fill = IM_COL32(255, 153, 0, 60);
constexpr ImU32 trigger_line = IM_COL32(204, 85, 0, 220);
constexpr ImU32 label_colour = IM_COL32(20, 20, 20, 255);

// Keeps the colour's alpha, so a see-through Look stays see-through.
ImU32 rgba(const engine::Color& c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// `at` is the text's upper left corner; the pale plate reaches a little past the text on each
// side, so the words read over any ground.
void label(ImDrawList& draw, ImVec2 at, const std::string& text, ImU32 colour = label_colour) {
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    draw.AddRectFilled({at.x - 2.0F, at.y - 1.0F}, {at.x + size.x + 2.0F, at.y + size.y + 1.0F},
                       IM_COL32(255, 255, 255, 190), 3.0F);
    draw.AddText(at, colour, text.c_str());
}

// A box's footprint, its four bottom corners seen from above, in screen pixels.
std::array<ImVec2, 4> footprint(const engine::BoxCollider& box, const ViewFrame& frame) {
    // The corners keep the order the engine gives them, and draw_trigger joins them in that order
    // for both the fill and the outline.
    const auto c = engine::footprint(box);
    return {frame.to_screen(c[0]), frame.to_screen(c[1]), frame.to_screen(c[2]), frame.to_screen(c[3])};
}

// A heading along the ground, or north for one straight up or down.
Vec3 flat_direction(const Vec3& v) {
    // The length is checked first because normalizing a vector of no length gives NaN, which would
    // spread to the corners built from it.
    const Vec3 flat{v.x, 0.0F, v.z};
    return glm::length(flat) > 1e-4F ? glm::normalize(flat) : Vec3{0.0F, 0.0F, 1.0F};
}

// Corners of a rectangle `length` by `width` centred on `at`, its length along `heading`.
std::array<ImVec2, 4> oriented_box(const ViewFrame& frame, const Vec3& at, const Vec3& heading, float length,
                                   float width) {
    // For a heading of +z, `along` is (0, 0, 1) and `across` is (1, 0, 0), the right-hand side.
    // The corners then run rear left, front left, front right, rear right. That is clockwise on
    // the screen, the order ImGui wants for anti-aliased filled shapes.
    const Vec3 along = flat_direction(heading);
    const Vec3 across{along.z, 0.0F, -along.x};
    const Vec3 l = along * (length * 0.5F);
    const Vec3 w = across * (width * 0.5F);
    return {frame.to_screen(at - l - w), frame.to_screen(at + l - w), frame.to_screen(at + l + w),
            frame.to_screen(at - l + w)};
}

// Whether the road goes on straight through `at`, so the segments either side already cover its
// round joint.
bool straight_through(ImVec2 from, ImVec2 at, ImVec2 to) {
    // Cross over dot is the tangent of the turn, so the test does not depend on the segments'
    // lengths. Two segments of 100 pixels, the second drifting 1 pixel sideways, give a cross of
    // 100 against a limit of 1 and count as a bend. A turn back has a negative dot and a repeated
    // point a dot of zero, so neither counts as straight.
    const ImVec2 a{at.x - from.x, at.y - from.y};
    const ImVec2 b{to.x - at.x, to.y - at.y};
    const float cross = a.x * b.y - a.y * b.x;
    const float dot = a.x * b.x + a.y * b.y;
    return dot > 0.0F && std::abs(cross) <= 1e-4F * dot;
}

// Whether any of the box round `a` and `b`, `margin` wider on each side, is on the screen.
bool shows_around(const ViewFrame& frame, ImVec2 a, ImVec2 b, float margin) {
    return frame.shows({std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin},
                       {std::max(a.x, b.x) + margin, std::max(a.y, b.y) + margin});
}

// Lays the road in three layers: one thick polyline, discs that round off the ends and bends, and
// the dashed centre line over both. Points outside the screen stay in the polyline, since a
// segment between two of them may still cross the view. A path of fewer than two points draws
// nothing.
void draw_road(ImDrawList& draw, const ViewFrame& frame, const Instance& road, const std::vector<Vec3>& at) {
    std::vector<ImVec2> points;
    points.reserve(at.size());
    for (const Vec3& p : at) {
        points.push_back(frame.to_screen(p));
    }
    if (points.size() < 2) {
        return;
    }
    const ImU32 colour = rgba(road.color);
    const float width = frame.pixels(road.size.x);
    const float half = width * 0.5F + 1.0F;  // with the anti-aliased edge
    draw.AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_None, width);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ImVec2 p = points[i];
        const bool end = i == 0 || i + 1 == points.size();
        // The test for an end comes first because it guards the neighbours: the first point has
        // none before it and the last none after it. Straight joints get no disc, which saves
        // triangles on long roads with many points.
        if ((end || !straight_through(points[i - 1], p, points[i + 1])) && shows_around(frame, p, p, half)) {
            draw.AddCircleFilled(p, width * 0.5F, colour);  // round joints
        }
    }
    // The centre line, dashed every 4 m.
    const float dash = frame.pixels(4.0F);
    // At least a pixel wide, so the line does not fade out when the camera is far off.
    const float line = std::max(1.0F, frame.pixels(0.3F));
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const ImVec2 a = points[i];
        const ImVec2 b = points[i + 1];
        if (!shows_around(frame, a, b, line)) {
            continue;
        }
        // Points that coincide give a length of 0; the loop below then does not run, and nothing
        // is divided by it.
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // A dash and a gap of equal length make one step, and the pattern starts afresh on each
        // segment. At 4 pixels per metre a dash is 16 pixels, so a segment of 40 pixels gets
        // dashes at 0 to 16 and 32 to 40. The step must stay above zero for the loop to end; the
        // zoom limits in follow_camera keep it at 16 pixels or more.
        for (float s = 0.0F; s < length; s += 2.0F * dash) {
            const float e = std::min(s + dash, length);
            const ImVec2 from{a.x + (b.x - a.x) * s / length, a.y + (b.y - a.y) * s / length};
            const ImVec2 to{a.x + (b.x - a.x) * e / length, a.y + (b.y - a.y) * e / length};
            // One long segment can reach far past the screen, so its dashes are tested one by one.
            if (shows_around(frame, from, to, line)) {
                draw.AddLine(from, to, lane_colour, line);
            }
        }
    }
}

void draw_arrows(ImDrawList& draw, const ViewFrame& frame, const Instance& arrows, const std::vector<Vec3>& at) {
    const ImU32 colour = rgba(arrows.color);
    // Half of the larger side, used both ways from the point, so a triangle is as long and as wide
    // as that side.
    const float size = std::max(arrows.size.x, arrows.size.z) * 0.5F;
    for (std::size_t i = 0; i < at.size(); ++i) {
        // An arrow points at the next point. The last has none and keeps the direction of the step
        // before it, and a lone arrow points north.
        const Vec3 towards = i + 1 < at.size() ? at[i + 1] - at[i] : i > 0 ? at[i] - at[i - 1] : Vec3{0.0F, 0.0F, 1.0F};
        const Vec3 dir = flat_direction(towards);
        const Vec3 side{dir.z, 0.0F, -dir.x};
        draw.AddTriangleFilled(frame.to_screen(at[i] + dir * size), frame.to_screen(at[i] - dir * size + side * size),
                               frame.to_screen(at[i] - dir * size - side * size), colour);
    }
}

// Draws a box as its footprint and a sphere as a circle, each with a fill, an outline and a label
// at its centre. Other collider shapes return before the label.
void draw_trigger(ImDrawList& draw, const ViewFrame& frame, const engine::Collider& collider) {
    const engine::SceneObject& o = collider.object();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        const auto corners = footprint(*box, frame);
        draw.AddConvexPolyFilled(corners.data(), 4, trigger_fill);
        draw.AddPolyline(corners.data(), 4, trigger_line, ImDrawFlags_Closed, 1.5F);
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        // The largest axis scale stretches the radius, and the absolute values let a mirrored
        // object count by its size: radius 2 under a scale of (1, 3, -2) is drawn 6 metres wide
        // from centre to edge.
        const Vec3 s = glm::abs(o.lossy_scale());
        const float r = frame.pixels(sphere->radius * std::max({s.x, s.y, s.z}));
        draw.AddCircleFilled(frame.to_screen(collider.world_center()), r, trigger_fill);
        draw.AddCircle(frame.to_screen(collider.world_center()), r, trigger_line, 0, 1.5F);
    } else {
        return;  // planes are ground
    }
    // The tag names the trigger, and an object left with the default tag goes by its own name.
    label(draw, frame.to_screen(collider.world_center()), o.tag() == "Untagged" ? o.name() : o.tag(), trigger_line);
}

// Reads the live world, not the render frame, because a trigger has no instance of its own to draw
// from. An object may carry several triggers, and each one that is enabled is drawn.
void draw_trigger_volumes(const engine::World& world, ImDrawList& draw, const ViewFrame& frame) {
    for (const auto& o : world.objects()) {
        if (!o->active_in_hierarchy() || o->is_destroyed()) {
            continue;
        }
        for (const auto& c : o->components()) {
            const auto* collider = dynamic_cast<const engine::Collider*>(c.get());
            if (collider != nullptr && collider->is_trigger && collider->enabled() && !c->is_destroyed()) {
                draw_trigger(draw, frame, *collider);
            }
        }
    }
}

// A stop or a landmark: a diamond as wide as its Look, and its label.
void draw_place(ImDrawList& draw, const ViewFrame& frame, const Instance& place) {
    const ImU32 colour = rgba(place.color);
    const ImVec2 p = frame.to_screen(placement_of(place).position);
    // Half the Look's width, but at least 6 pixels, so a stop can still be found at the farthest
    // zoom.
    const float r = std::max(6.0F, frame.pixels(place.size.x * 0.5F));
    draw.AddQuadFilled({p.x, p.y - r}, {p.x + r, p.y}, {p.x, p.y + r}, {p.x - r, p.y}, colour);
    if (!place.label.empty()) {
        label(draw, {p.x + r + 3.0F, p.y - r}, place.label, colour);
    }
}

void draw_parking(ImDrawList& draw, const ViewFrame& frame, const Instance& bay) {
    const ImU32 colour = rgba(bay.color);
    const Placement at = placement_of(bay);
    // The Look's z size runs along the heading and its x size across it, as in the other oriented
    // shapes here.
    const auto box = oriented_box(frame, at.position, at.heading, bay.size.z, bay.size.x);
    draw.AddPolyline(box.data(), 4, colour, ImDrawFlags_Closed, std::max(2.0F, frame.pixels(0.4F)));
    // AddText takes the upper left corner, so the fixed offset brings the letter to about the
    // middle of the bay.
    const ImVec2 p = frame.to_screen(at.position);
    draw.AddText({p.x - 4.0F, p.y - 7.0F}, colour, "P");
}

// The toll plaza: a bar across the road as long as its Look is wide, and its label.
void draw_toll(ImDrawList& draw, const ViewFrame& frame, const Instance& toll) {
    const ImU32 colour = rgba(toll.color);
    const Placement at = placement_of(toll);
    // The bar is a quarter as deep as the Look and at least half a metre: a depth of 8 metres
    // gives 2, a depth of 1 gives 0.5.
    const auto bar = oriented_box(frame, at.position, at.heading, std::max(toll.size.z * 0.25F, 0.5F), toll.size.x);
    draw.AddConvexPolyFilled(bar.data(), 4, colour);
    if (!toll.label.empty()) {
        const ImVec2 p = frame.to_screen(at.position);
        // The label goes half the toll's width to the right on the screen, whichever way the bar
        // is turned.
        label(draw, {p.x + frame.pixels(toll.size.x * 0.5F) + 3.0F, p.y - 8.0F}, toll.label, colour);
    }
}

// A ring and not a disc, so the road under the mark stays in view.
void draw_check_point(ImDrawList& draw, const ViewFrame& frame, const Instance& mark) {
    draw.AddCircle(frame.to_screen(placement_of(mark).position), std::max(8.0F, frame.pixels(mark.size.x * 0.5F)),
                   rgba(mark.color), 0, 4.0F);
}

void draw_person(ImDrawList& draw, const ViewFrame& frame, const Instance& person) {
    draw.AddCircleFilled(frame.to_screen(placement_of(person).position),
                         std::max(3.0F, frame.pixels(person.size.x * 0.5F)), rgba(person.color));
}

// The body's size comes from the caller, while place, heading and paint come from the look. The
// body, the windscreen and the parts are drawn in that order, so a part may cover either of the
// others.
void draw_bus(ImDrawList& draw, const ViewFrame& frame, const BusLook& bus, Vec3 size) {
    const Vec3 at = bus.placement.position;
    const Vec3 heading = flat_direction(bus.placement.heading);
    const auto box = oriented_box(frame, at, heading, size.z, size.x);
    draw.AddConvexPolyFilled(box.data(), 4, bus.paint);
    draw.AddPolyline(box.data(), 4, IM_COL32(40, 30, 0, 255), ImDrawFlags_Closed, 2.0F);
    // The windscreen marks the front.
    const auto glass = oriented_box(frame, at + heading * (size.z * 0.5F - 0.8F), heading, 1.2F, size.x * 0.85F);
    // On a bus 12 metres long the glass is centred 5.2 metres ahead of the middle and spans 4.6 to
    // 5.8, which leaves 0.2 metres of paint in front of it.
    draw.AddConvexPolyFilled(glass.data(), 4, IM_COL32(150, 210, 240, 255));
    // The garage's parts on top of the body, never smaller than a few pixels, so a part of a
    // metre still shows when the camera stands far off.
    const float least = 3.0F / frame.pixels_per_metre;
    for (const BusPart& part : bus.parts) {
        // At 2 pixels per metre the least size is 1.5 metres, so a part of 1 metre is drawn 3
        // pixels wide instead of 2.
        const auto shape = oriented_box(frame, part.position, part.heading, std::max(part.length, least),
                                        std::max(part.width, least));
        draw.AddConvexPolyFilled(shape.data(), 4, part.colour);
        draw.AddPolyline(shape.data(), 4, IM_COL32(40, 30, 0, 255), ImDrawFlags_Closed, 1.0F);
    }
}

// The size a model on show is drawn at: a bus's, as the scene data gives the gameplay bus.
constexpr Vec3 model_size{3.0F, 3.3F, 12.0F};

}  // namespace

// Copies the frame number, time and scene from the world, then has the engine add the world's
// part. The frame number also places the rain, so the same frame shows the same drops.
engine::render::RenderFrame world_frame(const engine::World& world) {
    engine::render::RenderFrame frame;
    frame.frame = world.clock().frame();
    frame.time = world.clock().real_time();
    frame.scene = world.active_scene();
    engine::render::extract_world_part(world, frame);
    return frame;
}

// The list is walked once for each layer, since its own order follows the scene and not what
// should lie on top. Meshes with a name not matched here are left out.
void draw_world(const engine::World& world, const engine::render::RenderFrame& frame, ImDrawList& draw,
                const ViewFrame& view, const WorldViewOptions& options) {
    const std::vector<Instance>& items = frame.instances;
    // Ground marks first, then what stands on them, then the buses on top.
    for (const Instance& item : items) {
        if (item.mesh == "road") {
            draw_road(draw, view, item, item.points);
        }
    }
    for (const Instance& item : items) {
        if (item.mesh == "parking") {
            draw_parking(draw, view, item);
        } else if (item.mesh == "route_arrows") {
            draw_arrows(draw, view, item, item.points);
        } else if (item.mesh == "check_point") {
            draw_check_point(draw, view, item);
        } else if (item.mesh == "toll") {
            draw_toll(draw, view, item);
        }
    }
    if (options.trigger_volumes) {
        draw_trigger_volumes(world, draw, view);
    }
    // Buses are noted by index and drawn after this pass, so that no stop or walker listed later
    // covers them.
    std::vector<std::size_t> buses;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Instance& item = items[i];
        if (item.mesh == "bus") {
            buses.push_back(i);
            // The loop's own step then lands on the first item that is not below this bus. Without
            // the jump, riders would be drawn as loose dots.
            i += count_below(items, i);  // riders and the bus's own parts move with the bus
        } else if (item.mesh == "stop" || item.mesh == "landmark") {
            draw_place(draw, view, item);
        } else if (item.mesh == "figure" || item.mesh == "passenger") {
            draw_person(draw, view, item);
        }
    }
    for (const std::size_t i : buses) {
        // The span holds the bus and what is below it, with the one added for the bus itself,
        // because bus_look expects the bus at the front.
        draw_bus(draw, view, bus_look(std::span(items).subspan(i, count_below(items, i) + 1)), items[i].size);
    }
    // A screen's model on show (the garage's bus) where it stands, as the screen's camera frames it.
    for (const std::vector<Instance>& model : models_on_show(world)) {
        // Instances built by models_on_show are given no Look size, hence the fixed one.
        draw_bus(draw, view, bus_look(model), model_size);
    }
}

// The order of the steps matters. The vertex count is taken before anything is drawn, so the
// weather tints this scene and leaves alone what the list already held. The bars come after the
// weather and so stay black in rain or flash. The ground is not drawn here: its tinted colour is
// returned, and it matches the scene only if the caller fills the background with it.
ImU32 draw_scene(engine::World& world, ImDrawList& draw, ImVec2 size, const WorldViewOptions& options) {
    const int first_vertex = draw.VtxBuffer.Size;
    const engine::render::RenderFrame frame = world_frame(world);
    draw_world(world, frame, draw, follow_camera(world, frame, size), options);
    const ImU32 ground = draw_weather(frame, draw, size, first_vertex, ground_colour);
    draw_cut_scene(world, draw, size);
    return ground;
}

}  // namespace app::window
