#include "app/window/view/view_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/view/view_bus.h"
#include "app/window/view/view_figure.h"
#include "engine/components/animator.h"
#include "engine/components/rendering.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"

namespace app::window {

namespace {

using engine::Vec3;

constexpr float road_width = 12.0F;  // metres, as the level map draws it
constexpr float bus_length = 12.0F;
constexpr float bus_width = 3.0F;
constexpr float person_radius = 0.6F;

constexpr ImU32 road_colour = IM_COL32(88, 88, 92, 255);
constexpr ImU32 lane_colour = IM_COL32(240, 240, 240, 200);
constexpr ImU32 person_colour = IM_COL32(40, 80, 200, 255);
constexpr ImU32 passenger_colour = IM_COL32(230, 110, 20, 255);
constexpr ImU32 place_colour = IM_COL32(150, 40, 120, 255);
constexpr ImU32 parking_colour = IM_COL32(30, 90, 200, 230);
constexpr ImU32 arrow_colour = IM_COL32(250, 220, 40, 255);
constexpr ImU32 check_point_colour = IM_COL32(40, 220, 90, 255);
constexpr ImU32 trigger_fill = IM_COL32(255, 153, 0, 60);
constexpr ImU32 trigger_line = IM_COL32(204, 85, 0, 220);
constexpr ImU32 label_colour = IM_COL32(20, 20, 20, 255);

// The volumes of the levels' sights, by tag.
constexpr std::array<std::string_view, 5> landmark_tags{"Burj_Khalifa", "Burj_Al_Arab", "Atlantis",
                                                        "Sheikh_zayd_mosque", "Eithad_tower"};

std::string spoken(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '_', ' ');
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

void label(ImDrawList& draw, ImVec2 at, const std::string& text, ImU32 colour = label_colour) {
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    draw.AddRectFilled({at.x - 2.0F, at.y - 1.0F}, {at.x + size.x + 2.0F, at.y + size.y + 1.0F},
                       IM_COL32(255, 255, 255, 190), 3.0F);
    draw.AddText(at, colour, text.c_str());
}

// A box's footprint, its four bottom corners seen from above, in screen pixels.
std::array<ImVec2, 4> footprint(const engine::BoxCollider& box, const ViewFrame& frame) {
    const auto c = engine::footprint(box);
    return {frame.to_screen(c[0]), frame.to_screen(c[1]), frame.to_screen(c[2]), frame.to_screen(c[3])};
}

// A heading along the ground, or north for one straight up or down.
Vec3 flat_direction(const Vec3& v) {
    const Vec3 flat{v.x, 0.0F, v.z};
    return glm::length(flat) > 1e-4F ? glm::normalize(flat) : Vec3{0.0F, 0.0F, 1.0F};
}

// Corners of a rectangle `length` by `width` centred on `at`, its length along `heading`.
std::array<ImVec2, 4> oriented_box(const ViewFrame& frame, const Vec3& at, const Vec3& heading, float length,
                                   float width) {
    const Vec3 along = flat_direction(heading);
    const Vec3 across{along.z, 0.0F, -along.x};
    const Vec3 l = along * (length * 0.5F);
    const Vec3 w = across * (width * 0.5F);
    return {frame.to_screen(at - l - w), frame.to_screen(at + l - w), frame.to_screen(at + l + w),
            frame.to_screen(at - l + w)};
}

bool under_tag(const engine::SceneObject& o, std::string_view tag) {
    for (const engine::SceneObject* p = &o; p != nullptr; p = p->parent()) {
        if (p->tag() == tag) {
            return true;
        }
    }
    return false;
}

// Whether the road goes on straight through `at`, so the segments either side already cover its
// round joint.
bool straight_through(ImVec2 from, ImVec2 at, ImVec2 to) {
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

void draw_road(ImDrawList& draw, const ViewFrame& frame, const engine::SceneObject& route) {
    std::vector<ImVec2> points;
    for (const engine::SceneObject* w : route.children()) {
        points.push_back(frame.to_screen(w->position()));
    }
    if (points.size() < 2) {
        return;
    }
    const float width = frame.pixels(road_width);
    const float half = width * 0.5F + 1.0F;  // with the anti-aliased edge
    draw.AddPolyline(points.data(), static_cast<int>(points.size()), road_colour, ImDrawFlags_None, width);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ImVec2 p = points[i];
        const bool end = i == 0 || i + 1 == points.size();
        if ((end || !straight_through(points[i - 1], p, points[i + 1])) && shows_around(frame, p, p, half)) {
            draw.AddCircleFilled(p, width * 0.5F, road_colour);  // round joints
        }
    }
    // The centre line, dashed every 4 m.
    const float dash = frame.pixels(4.0F);
    const float line = std::max(1.0F, frame.pixels(0.3F));
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const ImVec2 a = points[i];
        const ImVec2 b = points[i + 1];
        if (!shows_around(frame, a, b, line)) {
            continue;
        }
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        for (float s = 0.0F; s < length; s += 2.0F * dash) {
            const float e = std::min(s + dash, length);
            const ImVec2 from{a.x + (b.x - a.x) * s / length, a.y + (b.y - a.y) * s / length};
            const ImVec2 to{a.x + (b.x - a.x) * e / length, a.y + (b.y - a.y) * e / length};
            if (shows_around(frame, from, to, line)) {
                draw.AddLine(from, to, lane_colour, line);
            }
        }
    }
}

void draw_arrows(ImDrawList& draw, const ViewFrame& frame, const engine::SceneObject& arrows) {
    const auto& list = arrows.children();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->active_in_hierarchy()) {
            continue;
        }
        const Vec3 at = list[i]->position();
        const Vec3 towards = i + 1 < list.size() ? list[i + 1]->position() - at
                             : i > 0             ? at - list[i - 1]->position()
                                                 : list[i]->forward();
        const Vec3 dir = flat_direction(towards);
        const Vec3 side{dir.z, 0.0F, -dir.x};
        const float size = 3.0F;
        draw.AddTriangleFilled(frame.to_screen(at + dir * size), frame.to_screen(at - dir * size + side * size),
                               frame.to_screen(at - dir * size - side * size), arrow_colour);
    }
}

void draw_trigger(ImDrawList& draw, const ViewFrame& frame, const engine::Collider& collider) {
    const engine::SceneObject& o = collider.object();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        const auto corners = footprint(*box, frame);
        draw.AddConvexPolyFilled(corners.data(), 4, trigger_fill);
        draw.AddPolyline(corners.data(), 4, trigger_line, ImDrawFlags_Closed, 1.5F);
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        const Vec3 s = glm::abs(o.lossy_scale());
        const float r = frame.pixels(sphere->radius * std::max({s.x, s.y, s.z}));
        draw.AddCircleFilled(frame.to_screen(collider.world_center()), r, trigger_fill);
        draw.AddCircle(frame.to_screen(collider.world_center()), r, trigger_line, 0, 1.5F);
    } else {
        return;  // planes are ground
    }
    label(draw, frame.to_screen(collider.world_center()), o.tag() == "Untagged" ? o.name() : o.tag(), trigger_line);
}

void draw_place(ImDrawList& draw, const ViewFrame& frame, const engine::SceneObject& o) {
    const ImVec2 p = frame.to_screen(o.position());
    const float r = std::max(6.0F, frame.pixels(2.0F));
    draw.AddQuadFilled({p.x, p.y - r}, {p.x + r, p.y}, {p.x, p.y + r}, {p.x - r, p.y}, place_colour);
    label(draw, {p.x + r + 3.0F, p.y - r}, spoken(o.name()), place_colour);
}

void draw_parking(ImDrawList& draw, const ViewFrame& frame, const engine::SceneObject& o) {
    const auto box = oriented_box(frame, o.position(), o.forward(), 14.0F, 5.0F);
    draw.AddPolyline(box.data(), 4, parking_colour, ImDrawFlags_Closed, std::max(2.0F, frame.pixels(0.4F)));
    const ImVec2 p = frame.to_screen(o.position());
    draw.AddText({p.x - 4.0F, p.y - 7.0F}, parking_colour, "P");
}

void draw_person(ImDrawList& draw, const ViewFrame& frame, const engine::SceneObject& o, bool passenger) {
    draw.AddCircleFilled(frame.to_screen(o.position()), std::max(3.0F, frame.pixels(person_radius)),
                         passenger ? passenger_colour : person_colour);
}

void draw_bus(ImDrawList& draw, const ViewFrame& frame, const engine::SceneObject& bus) {
    ImU32 paint = IM_COL32(242, 200, 15, 255);
    if (const engine::Renderer* body = bus_body(bus)) {
        paint = paint_of(*body);
    }
    const Vec3 at = bus.position();
    const Vec3 heading = flat_direction(bus.forward());
    const auto box = oriented_box(frame, at, heading, bus_length, bus_width);
    draw.AddConvexPolyFilled(box.data(), 4, paint);
    draw.AddPolyline(box.data(), 4, IM_COL32(40, 30, 0, 255), ImDrawFlags_Closed, 2.0F);
    // The windscreen marks the front.
    const auto glass = oriented_box(frame, at + heading * (bus_length * 0.5F - 0.8F), heading, 1.2F, bus_width * 0.85F);
    draw.AddConvexPolyFilled(glass.data(), 4, IM_COL32(150, 210, 240, 255));
    // The garage's parts on top of the body, never smaller than a few pixels, so a part of a
    // metre still shows when the camera stands far off.
    const float least = 3.0F / frame.pixels_per_metre;
    for (const BusPart& part : bus_parts(bus)) {
        const auto shape = oriented_box(frame, part.position, part.heading, std::max(part.length, least),
                                        std::max(part.width, least));
        draw.AddConvexPolyFilled(shape.data(), 4, part.colour);
        draw.AddPolyline(shape.data(), 4, IM_COL32(40, 30, 0, 255), ImDrawFlags_Closed, 1.0F);
    }
}

bool is_landmark(const engine::SceneObject& o) {
    return std::find(landmark_tags.begin(), landmark_tags.end(), o.tag()) != landmark_tags.end();
}

}  // namespace

void draw_world(const engine::World& world, ImDrawList& draw, const ViewFrame& frame, const WorldViewOptions& options) {
    std::vector<const engine::SceneObject*> live;
    for (const auto& o : world.objects()) {
        if (o->active_in_hierarchy() && !o->is_destroyed()) {
            live.push_back(o.get());
        }
    }
    // Ground marks first, then what stands on them, then the bus on top.
    for (const engine::SceneObject* o : live) {
        if (o->name() == "Route") {
            draw_road(draw, frame, *o);
        }
    }
    for (const engine::SceneObject* o : live) {
        if (std::string_view(o->name()).ends_with("Parking_Point")) {
            draw_parking(draw, frame, *o);
        } else if (o->name() == "Arrows") {
            draw_arrows(draw, frame, *o);
        } else if (o->tag() == "Check_Point") {
            const ImVec2 p = frame.to_screen(o->position());
            draw.AddCircle(p, std::max(8.0F, frame.pixels(4.0F)), check_point_colour, 0, 4.0F);
        }
    }
    if (options.trigger_volumes) {
        for (const engine::SceneObject* o : live) {
            for (const auto& c : o->components()) {
                const auto* collider = dynamic_cast<const engine::Collider*>(c.get());
                if (collider != nullptr && collider->is_trigger && collider->enabled() && !c->is_destroyed()) {
                    draw_trigger(draw, frame, *collider);
                }
            }
        }
    }
    const engine::SceneObject* bus = nullptr;
    std::vector<const engine::SceneObject*> models;
    for (const engine::SceneObject* o : live) {
        if (o->tag() == "Player") {
            bus = bus == nullptr ? o : bus;
            continue;
        }
        if (is_model_on_show(*o)) {
            models.push_back(o);
            continue;
        }
        if (std::string_view(o->name()).ends_with("_Station") || is_landmark(*o)) {
            draw_place(draw, frame, *o);
        }
        if (under_tag(*o, "Player")) {
            continue;  // riders and the bus's own parts move with the bus
        }
        const bool animated = o->get_component<engine::Animator>() != nullptr && o->name() != "Door";
        if (animated || is_figure(*o)) {
            draw_person(draw, frame, *o, o->name().find("enger") != std::string::npos);
        }
    }
    if (bus != nullptr) {
        draw_bus(draw, frame, *bus);
    }
    // A screen's model on show (the garage's bus) where it stands, as the screen's camera frames it.
    for (const engine::SceneObject* model : models) {
        draw_bus(draw, frame, *model);
    }
}

ImU32 draw_scene(engine::World& world, ImDrawList& draw, ImVec2 size, const WorldViewOptions& options) {
    const int first_vertex = draw.VtxBuffer.Size;
    draw_world(world, draw, follow_camera(world, size), options);
    const ImU32 ground = draw_weather(world, draw, size, first_vertex, ground_colour);
    draw_cut_scene(world, draw, size);
    return ground;
}

}  // namespace app::window
