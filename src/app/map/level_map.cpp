/*
 * Draws a level from above as one SVG string, after building a private world for it and running
 * that world for two steps. The drawing functions share a Picture, to which each adds markup, map
 * bounds and label wishes. Order matters: roads, colliders, markers, previews, routes and the bus
 * set the bounds first, because the ground faces are clipped against them. Labels are placed after
 * that and may widen the bounds again, so the view box, the key strip and the pixel size are
 * worked out last, just before the pieces are joined.
 */
#include "app/map/level_map.h"

#include "app/map/labels.h"
#include "app/map/map_key.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/debug_draw/debug_draw.h"
#include "engine/physics/colliders.h"
#include "engine/physics/plane_collider.h"
#include "engine/render/extract_frame.h"
#include "engine/render/meshes/level_meshes.h"
#include "engine/scene_data/scene_library.h"
#include "engine/settings/settings_store.h"
#include "game/ambience/waypoint_walker.h"
#include "game/ambience/wpc.h"
#include "game/level/game_play.h"
#include "game/common/scene_index.h"
#include "game/shell/level_selection.h"

namespace app {

namespace {

using engine::Vec3;
using map::num;

// Used as a margin on every side of a road point: one at x = 100 frames 88 to 112.
constexpr float road_width = 12.0F;

// Seen from above: x to the right, z up the page.
struct Point {
    double x;
    double y;
};
// SVG's y grows down the page, so z changes sign: z = 30 becomes y = -30 and lies above z = 0. The
// height is dropped.
Point top(const Vec3& p) { return {p.x, -p.z}; }

// A rectangle that grows to hold what is added. It starts inside out (minimum at plus infinity,
// maximum at minus infinity), so the first point sets all four sides without a special case.
class Bounds {
public:
    void add(const Point& p, double margin = 0.0) {
        min_x_ = std::min(min_x_, p.x - margin);
        max_x_ = std::max(max_x_, p.x + margin);
        min_y_ = std::min(min_y_, p.y - margin);
        max_y_ = std::max(max_y_, p.y + margin);
    }
    // Both axes are always widened together, so testing x is enough. A single point without margin
    // is not empty: its width is 0.
    [[nodiscard]] bool empty() const { return min_x_ > max_x_; }
    [[nodiscard]] double x() const { return min_x_; }
    [[nodiscard]] double y() const { return min_y_; }
    // Minus infinity until something is added, so ask `empty` first.
    [[nodiscard]] double width() const { return max_x_ - min_x_; }
    [[nodiscard]] double height() const { return max_y_ - min_y_; }

private:
    double min_x_ = std::numeric_limits<double>::infinity();
    double max_x_ = -std::numeric_limits<double>::infinity();
    double min_y_ = std::numeric_limits<double>::infinity();
    double max_y_ = -std::numeric_limits<double>::infinity();
};

// Clamps before scaling, so an overbright channel cannot spill into a third hex digit. 0.5 gives
// 127.5, rounds to 128 and is written "80". Alpha is left out; callers that need it write it as an
// opacity.
std::string rgb(const engine::Color& c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    return fmt::format("#{:02x}{:02x}{:02x}", channel(c.r), channel(c.g), channel(c.b));
}

// Visits the parent before its children and does not test for activity, so `fn` also sees inactive
// objects. `fn` must not add or remove children, since their list is being iterated.
void walk(const engine::SceneObject& o, const std::function<void(const engine::SceneObject&)>& fn) {
    fn(o);
    for (const engine::SceneObject* c : o.children()) {
        walk(*c, fn);
    }
}

// A box's footprint on the map.
std::vector<Point> map_footprint(const engine::BoxCollider& box) {
    std::vector<Point> corners;
    for (const Vec3& corner : engine::footprint(box)) {
        corners.push_back(top(corner));
    }
    return corners;
}

// Gives "1.00,2.00 3.00,4.50" for (1, 2) and (3, 4.5). The points are joined in the order given,
// so they must already run round the outline or along the route.
std::string polygon(const std::vector<Point>& points) {
    std::string out;
    for (const Point& p : points) {
        out += num(p.x) + "," + num(p.y) + " ";
    }
    // An empty list leaves nothing to trim, and pop_back on an empty string is undefined.
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

// In map units. It has to agree with the `font-size: 4px` in the style sheet below: label boxes
// are computed from this value, but the text is drawn at that one.
constexpr double label_size = 4.0;

// What all the drawing functions write into. The ground has its own stream because it can be made
// only once the bounds are known, yet must come out beneath the body.
class Picture {
public:
    std::ostringstream ground;  // under everything else: the world's shapes
    std::ostringstream body;
    Bounds bounds;
    map::Labels labels{label_size};

    // A label at `at` for the mark at `of`; it moves off any label placed before it.
    void label(const Point& at, const std::string& text, const std::string& css_class, const Point& of,
               bool centred = false) {
        // Only queues the label. Earlier labels keep their spot and later ones give way, so the
        // order of the drawing calls is also the order of precedence.
        labels.add(at.x, at.y, text, css_class, centred, of.x, of.y);
    }
};

// What the map frames: every road the scene data names (by its Look), as wide as the road is.
void frame_roads(Picture& pic, const engine::render::RenderFrame& frame) {
    for (const engine::render::Instance& instance : frame.instances) {
        // Other instances do not count, so scenery far from the road cannot stretch the map.
        if (instance.mesh != "road") {
            continue;
        }
        for (const Vec3& p : instance.points) {
            pic.bounds.add(top(p), road_width);
        }
    }
}

// The world's still shapes as the renderer makes them, seen from above: each face that looks up,
// in its colour, lower faces first so that a roof lies over the sand beside it. Faces of one colour
// in a row share one path; those wholly outside the map are left out.
void draw_meshes(Picture& pic, const engine::render::RenderFrame& frame) {
    // `height` serves only for sorting; colour and surface decide which neighbours can share a
    // path.
    struct Face {
        float height;
        std::string colour;
        std::string surface;
        std::array<Point, 3> corners;
    };
    // Goes 40 beyond the bounds, more than the 20 margin added at the end, so the ground runs on
    // past the marked objects. With bounds from 0 to 100, only faces wholly below -40 or above 140
    // are dropped.
    const double left = pic.bounds.x() - 40.0;
    const double top_edge = pic.bounds.y() - 40.0;
    const double right = pic.bounds.x() + pic.bounds.width() + 40.0;
    const double bottom = pic.bounds.y() + pic.bounds.height() + 40.0;
    std::vector<Face> faces;
    for (const engine::render::meshes::Mesh& mesh : engine::render::meshes::static_world(frame).meshes) {
        // The enum value is the index into the name table, so the two must keep the same order.
        // The name ends up in the path's class.
        const std::string surface{engine::render::meshes::surface_names[static_cast<std::size_t>(mesh.surface)]};
        // Written as `i + 2 < size` so that an empty list does not wrap around below zero and an
        // incomplete last triple is ignored.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const std::array<std::uint32_t, 3> at{mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
            const glm::vec3 a = mesh.positions[at[0]];
            const glm::vec3 b = mesh.positions[at[1]];
            const glm::vec3 c = mesh.positions[at[2]];
            // Its direction follows the winding of the indices. Comparing y with 0.2 of the length
            // avoids a division: faces tilted more than about 78 degrees from level are dropped,
            // and a triangle without area gives 0 <= 0 and goes too.
            const glm::vec3 normal = glm::cross(b - a, c - a);
            // Walls and the undersides do not show from above (nor do slivers).
            if (normal.y <= 0.2F * glm::length(normal)) {
                continue;
            }
            const std::array<Point, 3> corners{top(a), top(b), top(c)};
            // All three corners must lie beyond the same edge. A big face that spans the whole map
            // has corners on different sides and is kept; one that merely passes a corner of the
            // map may be kept as well, which does no harm.
            const bool outside = std::all_of(corners.begin(), corners.end(), [&](const Point& p) { return p.x < left; }) ||
                                 std::all_of(corners.begin(), corners.end(), [&](const Point& p) { return p.x > right; }) ||
                                 std::all_of(corners.begin(), corners.end(), [&](const Point& p) { return p.y < top_edge; }) ||
                                 std::all_of(corners.begin(), corners.end(), [&](const Point& p) { return p.y > bottom; });
            if (outside) {
                continue;
            }
            // An SVG fill is flat, so the face takes the mean of its three corner colours.
            const glm::vec4 colour = (mesh.colors[at[0]] + mesh.colors[at[1]] + mesh.colors[at[2]]) / 3.0F;
            // The highest corner ranks the face, so a sloping roof sorts by its ridge and not by
            // its eaves.
            faces.push_back({std::max({a.y, b.y, c.y}), rgb(engine::Color{colour.x, colour.y, colour.z, 1.0F}), surface,
                             corners});
        }
    }
    // Stable, so faces of equal height stay in mesh order: overlaps come out the same each time,
    // and faces of one colour tend to stay neighbours and share a path.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& x, const Face& y) { return x.height < y.height; });
    std::size_t i = 0;
    while (i < faces.size()) {
        std::string d;
        std::size_t j = i;
        // Starts at `i` itself, so at least one face is taken and the outer loop always advances.
        // Only neighbours are joined, since merging across the list would upset the height order:
        // colours A A B A give three paths.
        for (; j < faces.size() && faces[j].colour == faces[i].colour && faces[j].surface == faces[i].surface; ++j) {
            const auto& p = faces[j].corners;
            d += fmt::format("M{},{}L{},{}L{},{}Z", num(p[0].x), num(p[0].y), num(p[1].x), num(p[1].y), num(p[2].x),
                             num(p[2].y));
        }
        pic.ground << fmt::format(R"(<path class="mesh-{}" fill="{}" d="{}"/>)", faces[i].surface, faces[i].colour, d) << '\n';
        i = j;
    }
}

// Covers the level root and everything under it, inactive objects included; colliders elsewhere in
// the world are not drawn.
void draw_colliders(Picture& pic, const engine::SceneObject& root) {
    walk(root, [&](const engine::SceneObject& o) {
        for (const auto& c : o.components()) {
            const auto* collider = dynamic_cast<const engine::Collider*>(c.get());
            if (collider == nullptr || c->is_destroyed()) {
                continue;
            }
            const std::string kind = collider->is_trigger ? "trigger" : "solid";
            // The leading space makes it a second class, as in "trigger inactive", which the style
            // sheet draws dashed and paler.
            const std::string faded = o.active_in_hierarchy() ? "" : " inactive";
            Point centre = top(collider->world_center());
            if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
                const auto corners = map_footprint(*box);
                for (const Point& p : corners) {
                    pic.bounds.add(p);
                }
                pic.body << fmt::format(R"(<polygon class="{}{}" points="{}"/>)", kind, faded, polygon(corners)) << '\n';
            } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
                // Takes the largest axis without its sign, because a mirrored object has a
                // negative scale: radius 2 under a scale of (1, -3, 2) becomes 6.
                const Vec3 s = glm::abs(o.lossy_scale());
                const double radius = sphere->radius * std::max({s.x, s.y, s.z});
                pic.bounds.add(centre, radius);
                pic.body << fmt::format(R"(<circle class="{}{}" cx="{}" cy="{}" r="{}"/>)", kind, faded, num(centre.x),
                                        num(centre.y), num(radius))
                         << '\n';
            } else {
                // This also skips the label below, so a trigger of another shape gets neither mark
                // nor name.
                continue;  // planes are ground, which the meshes draw
            }
            if (collider->is_trigger) {
                // An untagged trigger falls back to its object's name. The final `true` must go
                // with `text-anchor: middle` in the .tag rule, or the text would not sit in the
                // box reserved for it.
                pic.label(centre, o.tag() == "Untagged" ? o.name() : o.tag(), "tag", centre, true);
            }
        }
    });
}

// The level's own markers: its direct children with no components and nothing below them.
void draw_markers(Picture& pic, const engine::SceneObject& root) {
    for (const engine::SceneObject* c : root.children()) {
        if (!c->components().empty() || !c->children().empty()) {
            continue;
        }
        const Point p = top(c->position());
        // The diamond reaches 2.5 from its centre; 3 leaves room for the stroke.
        pic.bounds.add(p, 3.0);
        pic.body << fmt::format(R"(<polygon class="marker" points="{},{} {},{} {},{} {},{}"/>)", num(p.x), num(p.y - 2.5),
                                num(p.x + 2.5), num(p.y), num(p.x), num(p.y + 2.5), num(p.x - 2.5), num(p.y))
                 << '\n';
        pic.label({p.x + 3.0, p.y - 3.0}, c->name(), "marker-name", p);
    }
}

// Where walkers really go: straight from waypoint to waypoint of their path, skipping empty
// entries, and back again at either end; never round the loop the curved preview may suggest.
void draw_walker_routes(Picture& pic, const engine::World& world) {
    const engine::TypeInfo* type = world.registry().find<game::WaypointWalker>();
    // The walker type is not registered, so there can be no routes; that is not an error.
    if (type == nullptr) {
        return;
    }
    for (const engine::Component* c : world.components_of(*type)) {
        // An unchecked cast, which relies on the world returning only components of the type asked
        // for.
        const auto& walker = static_cast<const game::WaypointWalker&>(*c);
        const game::WPC* path = walker.waypointsContainer.get();
        // Unlike colliders, inactive walkers are left out altogether, for they walk nowhere.
        if (!walker.object().active_in_hierarchy() || path == nullptr) {
            continue;
        }
        std::vector<Point> stops;
        for (std::size_t i = 0; i < path->waypoints.size(); ++i) {
            if (const game::WPC_Waypoint* w = path->waypoint(i)) {
                stops.push_back(top(w->object().position()));
                pic.bounds.add(stops.back());
            }
        }
        // A polyline with one point draws nothing, so a lone stop becomes a dot.
        if (stops.size() == 1) {
            pic.body << fmt::format(R"(<circle class="walk-stop" cx="{}" cy="{}" r="1.2"/>)", num(stops[0].x),
                                    num(stops[0].y))
                     << '\n';
        } else if (stops.size() > 1) {
            pic.body << fmt::format(R"(<polyline class="walk" points="{}"/>)", polygon(stops)) << '\n';
        }
        if (!stops.empty()) {
            // The count is what the walker holds at this moment, so the world must have run far
            // enough for its spawner to work.
            pic.label({stops[0].x + 2.0, stops[0].y + 5.0},
                      fmt::format("{}: {} walker{}", walker.object().name(), walker.spawnedPrefabs.size(),
                                  walker.spawnedPrefabs.size() == 1 ? "" : "s"), "walk-name",
                      stops[0]);
        }
    }
}

// Lets the engine record its previews into a local list, then turns each command into SVG. The
// whole world is covered, not just the level root.
void draw_previews(Picture& pic, const engine::World& world) {
    engine::DebugDraw draw;
    engine::draw_previews(world, draw);
    // Markers under the paths, as the design view layers them.
    for (const auto& c : draw.commands()) {
        // The centre of a sphere, or the start of a line.
        const Point at = top(c.from);
        switch (c.shape) {
            case engine::DrawShape::solid_sphere:
                pic.bounds.add(at, c.radius);
                pic.body << fmt::format(R"(<circle class="preview" cx="{}" cy="{}" r="{}" fill="{}" fill-opacity="{}"/>)",
                                        num(at.x), num(at.y), num(c.radius), rgb(c.color), num(c.color.a))
                         << '\n';
                break;
            case engine::DrawShape::wire_sphere:
                // Leaves the bounds alone, so a wire sphere by itself does not widen the map.
                pic.body << fmt::format(
                                R"(<circle class="preview" cx="{}" cy="{}" r="{}" fill="none" stroke="{}" stroke-opacity="{}" stroke-width="0.4"/>)",
                                num(at.x), num(at.y), num(c.radius), rgb(c.color), num(c.color.a))
                         << '\n';
                break;
            case engine::DrawShape::line: {
                const Point to = top(c.to);
                pic.bounds.add(at);
                pic.bounds.add(to);
                pic.body << fmt::format(
                                R"(<line class="preview" x1="{}" y1="{}" x2="{}" y2="{}" stroke="{}" stroke-opacity="{}" stroke-width="0.5"/>)",
                                num(at.x), num(at.y), num(to.x), num(to.y), rgb(c.color), num(c.color.a))
                         << '\n';
                break;
            }
        }
    }
}

void draw_bus(Picture& pic, const engine::World& world) {
    const engine::SceneObject* bus = world.find_active_by_tag("Player");
    if (bus == nullptr) {
        return;
    }
    const Point p = top(bus->position());
    const Vec3 f = bus->forward();
    // Page y is -z, hence the minus sign. SVG turns clockwise for positive angles: a bus facing +z
    // gives atan2(-1, 0) = -90 degrees, which points the rectangle, drawn facing right, up the
    // page.
    const double angle = std::atan2(-static_cast<double>(f.z), static_cast<double>(f.x)) * 180.0 / 3.14159265358979;
    // Half the diagonal of a 12 by 3 rectangle is about 6.2, so 8 holds the bus at any angle.
    pic.bounds.add(p, 8.0);
    // The raw string needs the `svg` delimiter because the `)"` after rotate would otherwise end
    // it.
    pic.body << fmt::format(R"svg(<rect class="bus" x="{}" y="{}" width="12" height="3" transform="rotate({} {} {})"/>)svg",
                            num(p.x - 6.0), num(p.y - 1.5), num(angle), num(p.x), num(p.y))
             << '\n';
    pic.label({p.x + 7.0, p.y + 1.5}, "Bus", "marker-name", p);
}

}  // namespace

std::string level_map_svg(const engine::World& world, const engine::SceneObject& level_root) {
    Picture pic;
    engine::render::RenderFrame frame;
    engine::render::extract_world_part(world, frame);
    // Everything from here to the bus adds to the bounds and must come before the ground faces,
    // which are clipped to them. Previews come before the routes so that the routes lie on top.
    frame_roads(pic, frame);
    draw_colliders(pic, level_root);
    draw_markers(pic, level_root);
    draw_previews(pic, world);
    draw_walker_routes(pic, world);
    draw_bus(pic, world);
    if (pic.bounds.empty()) {
        // Without this an empty level would have infinite sizes. It gives a 20 by 20 area around
        // the origin.
        pic.bounds.add({0.0, 0.0}, 10.0);
    }
    // A label pushed past the objects (a long name at the edge, a row moved out of the way) still
    // shows whole.
    draw_meshes(pic, frame);
    // Computed once and used both for the bounds and for drawing. Boxes match labels by index, so
    // no label may be added after this.
    const std::vector<map::LabelBox> label_boxes = pic.labels.boxes();
    for (const map::LabelBox& box : label_boxes) {
        pic.bounds.add({box.x, box.y});
        pic.bounds.add({box.x + box.width, box.y + box.height});
    }
    const double margin = 20.0;
    // The margin goes on both sides: bounds from 0 to 100 give a start of -20 and a width of 140.
    const map::Area drawing{pic.bounds.x() - margin, pic.bounds.y() - margin, pic.bounds.width() + 2.0 * margin,
                            pic.bounds.height() + 2.0 * margin};
    const map::Area key = map::key_strip(drawing, label_size);
    const double x = drawing.x;
    const double y = drawing.y;
    // The strip may be wider than the drawing when the key needs more room, so the picture takes
    // its width from the strip and its height from both.
    const double w = key.width;
    const double h = drawing.height + key.height;
    // Makes the longer side 1200 pixels: 300 by 200 units gives 4 pixels per unit, so 1200 by 800.
    const double pixels = 1200.0 / std::max(w, h);

    std::ostringstream svg;
    svg << fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="{} {} {} {}" width="{}" height="{}">)", num(x),
                       num(y), num(w), num(h), static_cast<int>(w * pixels), static_cast<int>(h * pixels))
        << '\n';
    // Object names may hold characters such as & or <, which would break the markup if written
    // raw.
    svg << "<title>" << map::escaped(level_root.path()) << " from above</title>\n";
    // Mesh and preview classes have no rule here, because their colours are attributes on each
    // element and a rule would override them. The arrow marker uses `auto-start-reverse`, so the
    // one at the start of a route points outwards too.
    svg << R"(<style>
.road { fill: none; stroke: #9a9a9a; stroke-width: 12; stroke-linejoin: round; stroke-linecap: round }
.trigger { fill: #ff9900; fill-opacity: 0.35; stroke: #cc5500; stroke-width: 0.5 }
.solid { fill: #555555; fill-opacity: 0.6; stroke: #333333; stroke-width: 0.5 }
.inactive { stroke-dasharray: 2 1; fill-opacity: 0.15 }
.marker { fill: #d62728; stroke: #7f0000; stroke-width: 0.4 }
.bus { fill: #f2c80f; stroke: #5a4a00; stroke-width: 0.5 }
.walk { fill: none; stroke: #1f4fd6; stroke-width: 1.2; stroke-opacity: 0.8; stroke-dasharray: 3 1.5;
        marker-start: url(#both-ways); marker-end: url(#both-ways) }
.walk-stop { fill: #1f4fd6 }
.leader { stroke: #777777; stroke-width: 0.2 }
.key-back { fill: #ffffff; stroke: #999999; stroke-width: 0.3 }
.scale { fill: none; stroke: #000000; stroke-width: 0.5 }
text { font-family: sans-serif; font-size: 4px }
.tag { fill: #6a2c00; text-anchor: middle }
.marker-name { fill: #7f0000 }
.walk-name { fill: #1f4fd6 }
.key-text { fill: #222222 }
</style>
<defs><marker id="both-ways" viewBox="0 0 6 6" refX="3" refY="3" markerWidth="3" markerHeight="3" orient="auto-start-reverse"><path d="M 0 0 L 6 3 L 0 6 z" fill="#1f4fd6"/></marker></defs>
)";
    // Only as high as the drawing, so the key strip below does not get the land colour.
    svg << fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="#e8efe0"/>)", num(x), num(y), num(w),
                       num(drawing.height))
        << '\n';
    // SVG paints in document order: ground, then marks, then labels, then the key.
    svg << pic.ground.str();
    svg << pic.body.str();
    svg << pic.labels.draw(label_boxes);
    svg << map::draw_key(key, drawing.width, label_size);
    svg << "</svg>\n";
    return svg.str();
}

int render_level_map(const std::filesystem::path& scenes, const engine::Registry& registry, int level, std::ostream& out,
                     std::ostream& errors) {
    const auto loaded = engine::scene_data::load(scenes, registry);
    // The library pointer alone decides success; the collected errors are printed only when it is
    // missing.
    if (!loaded.library) {
        for (const auto& e : loaded.errors) {
            errors << e << '\n';
        }
        return 1;
    }
    // The log and the store are declared before the world that uses them, so they are destroyed
    // after it.
    engine::EventLog log;
    const auto store = engine::make_memory_store();
    engine::World world(registry, log, *store);
    // The builder captures its own copy of the library pointer.
    world.set_scene_builder([library = loaded.library](engine::World& w, int index) { return library->build(w, index); });
    // The level number is static and outlasts this call, so the old value is kept and put back on
    // both returns below. The new one is set before the scene loads and stays in force through
    // both steps.
    const std::int32_t previous_level = game::Level_Selection::Level_No;
    game::Level_Selection::Level_No = level;
    world.load_scene(game::scene_index::gameplay);
    // The first frame shows the level; its spawners start on the next.
    world.step();

    engine::SceneObject* root = nullptr;
    // The level list is tried first, with the index checked before use. An absent GamePlay, an
    // index out of range or an empty entry all leave `root` null.
    if (const game::GamePlay* play = world.find_component<game::GamePlay>();
        play != nullptr && level >= 0 && static_cast<std::size_t>(level) < play->Levels.size()) {
        root = play->Levels[static_cast<std::size_t>(level)].get();
    }
    if (root == nullptr) {
        // The names count from 1: level index 0 is "/Levels/Level_1".
        root = world.find_path(fmt::format("/Levels/Level_{}", level + 1));
    }
    if (root == nullptr) {
        game::Level_Selection::Level_No = previous_level;
        errors << "The gameplay scene has no root for level index " << level << '\n';
        return 1;
    }
    // Without a level controller to show it, the map shows the level itself.
    if (!root->active_self()) {
        root->set_active(true);
    }
    // The second step lets the spawners start, also those of a level switched on just above, so
    // that the walker counts in the labels are filled in.
    world.step();
    game::Level_Selection::Level_No = previous_level;
    out << level_map_svg(world, *root);
    return 0;
}

}  // namespace app
