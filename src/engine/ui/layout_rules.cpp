/*
 * Lays out the scenes from their data, with no world running, and reports controls and texts that
 * break the screen rules. check_layout makes one SceneCheck per scene; its constructor gathers the
 * parts of each node, and run places the nodes on one surface after another and hands the boxes to
 * the checks. Findings go to the caller's Errors, located where the object's layout is written.
 * Nodes, parts and placed boxes share one index, the NodeId.
 */
#include "engine/ui/layout_rules.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/components/layout.h"
#include "engine/components/ui.h"
#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/model.h"
#include "engine/scene_data/scene_library.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hold_control.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/text_align.h"
#include "engine/ui/ui_layout.h"

namespace engine::ui {

namespace {

using scene_data::ComponentData;
using scene_data::Errors;
using scene_data::no_node;
using scene_data::Node;
using scene_data::NodeId;
using scene_data::SceneModel;
using scene_data::Where;

struct NamedSurface {
    const char* name;
    Surface surface;
};

// The 16:9 surface must stay first, since sizes and texts are checked on the first entry alone.
// The list is static and returned by reference, which lets run recognise that entry by its
// address.
const std::vector<NamedSurface>& surfaces() {
    static const std::vector<NamedSurface> all{
        {"16:9 (1920 by 1080)", Surface{1920.0F, 1080.0F, {}}},
        {"19.5:9 (2340 by 1080, 110-pixel cut-outs)", Surface{2340.0F, 1080.0F, {110.0F, 0.0F, 110.0F, 0.0F}}},
        {"20:9 (2400 by 1080, 110-pixel cut-outs)", Surface{2400.0F, 1080.0F, {110.0F, 0.0F, 110.0F, 0.0F}}},
        {"4:3 (1440 by 1080)", Surface{1440.0F, 1080.0F, {}}},
    };
    return all;
}

// A rounding's worth of room: rectangles meet edge to edge without overlapping.
constexpr float slack = 0.5F;

// The components of one object that its screen's layout reads, made from the data alone.
struct Parts {
    // Held as plain Components and cast back where they are read; the casts hold because parts_of
    // fills a slot by the component's type name. A null slot means the object has no such
    // component.
    std::shared_ptr<Component> rect, canvas, image, text, text_layout, hold;
    bool safe_area = false;
    bool control = false;
    Where where;  // where the object's layout is written

    [[nodiscard]] const RectTransform* rect_transform() const { return static_cast<const RectTransform*>(rect.get()); }
};

// Creates a component with its defaults and sets the fields the data gives as plain values. A
// field with no setter, or with another kind of value, keeps its default, and a setter's result is
// dropped, so nothing is reported from here.
std::shared_ptr<Component> made(const ComponentData& data) {
    auto component = data.type->create();
    for (const auto& f : data.fields) {
        if (f.field->set && f.value.kind == scene_data::DataValue::Kind::plain) {
            (void)f.field->set(component.get(), f.value.plain);
        }
    }
    return component;
}

Parts parts_of(const SceneModel& scene, const Node& node) {
    Parts parts;
    // The fallback when no component gives a better place: the scene's file, with no position in
    // it.
    parts.where = Where{fmt::format("scene{}.json", scene.index), ""};
    bool placed = false;
    for (const ComponentData& c : node.components) {
        const std::string& type = c.type->name;
        // Other types get no slot and are not built; a button, for one, counts through its name
        // below. If a type occurs twice, the later component replaces the earlier.
        std::shared_ptr<Component>* slot = type == RectTransform::type_name ? &parts.rect
                                           : type == Canvas::type_name      ? &parts.canvas
                                           : type == Image::type_name       ? &parts.image
                                           : type == Text::type_name        ? &parts.text
                                           : type == TextLayout::type_name  ? &parts.text_layout
                                           : type == HoldControl::type_name ? &parts.hold
                                                                            : nullptr;
        if (slot != nullptr) {
            *slot = made(c);
        }
        parts.safe_area = parts.safe_area || type == SafeArea::type_name;
        parts.control = parts.control || type == Button::type_name || type == Slider::type_name ||
                        type == InputField::type_name || type == HoldControl::type_name;
        // A RectTransform's place wins and ends the search. Until one is met, the latest component
        // with fields is used: for Image, RectTransform, Button the place is first the Image's,
        // then the RectTransform's, and the Button no longer changes it.
        if (!placed && (type == RectTransform::type_name || !c.fields.empty())) {
            parts.where = scene_data::place_of(scene, c);
            placed = type == RectTransform::type_name;
        }
    }
    return parts;
}

NodeId root_of(const SceneModel& scene, NodeId id) {
    while (scene.nodes[id].parent != no_node) {
        id = scene.nodes[id].parent;
    }
    return id;
}

// Writes a box by its edges for messages: x 100 with width 48 reads "x 100 to 148".
std::string box_text(const Box& b) {
    return fmt::format("x {:.0f} to {:.0f}, y {:.0f} to {:.0f}", b.x, b.x + b.width, b.y, b.y + b.height);
}

class SceneCheck {
public:
    SceneCheck(const SceneModel& scene, const scene_data::Library& library, Errors& errors, const text::FontSet* fonts)
        : scene_(scene), library_(library), errors_(errors), fonts_(fonts) {
        // Parts are gathered for the whole scene first, because holds_screen below looks through a
        // root's entire tree.
        parts_.reserve(scene.nodes.size());
        for (const Node& node : scene.nodes) {
            parts_.push_back(parts_of(scene, node));
        }
        for (NodeId id = 0; id < scene.nodes.size(); ++id) {
            // Templates and copied nodes are left out of the reports, as are trees with neither a
            // control nor a RectTransform. They are still placed, so the indexes keep matching.
            on_screen_.push_back(!scene.nodes[id].is_template && !scene.nodes[id].copied && holds_screen(root_of(scene, id)));
        }
    }

    void run() {
        // Remembers controls already found outside the safe area, so one that fails on several
        // surfaces is reported for the first of them and not again.
        std::vector<bool> reported(scene_.nodes.size(), false);
        for (const NamedSurface& s : surfaces()) {
            const std::vector<Placed> placed = place_all(s.surface);
            for (NodeId id = 0; id < scene_.nodes.size(); ++id) {
                if (on_screen_[id] && parts_[id].control && !reported[id]) {
                    reported[id] = !inside_safe_area(id, placed[id].box, s);
                }
            }
            overlaps(placed, s);
            // Sizes and texts are measured on the first surface alone, which also keeps their
            // errors from repeating four times.
            if (&s == &surfaces().front()) {
                sizes(placed);
                texts(placed);
            }
        }
    }

private:
    bool holds_screen(NodeId root) {
        // The search can start at the root's own index because a parent comes before its children
        // in the node list.
        for (NodeId id = root; id < scene_.nodes.size(); ++id) {
            if ((id == root || scene_data::is_below(scene_, id, root)) && (parts_[id].control || parts_[id].rect)) {
                return true;
            }
        }
        return false;
    }

    // Places the nodes in one pass. A child reads its parent's finished box, so parents must have
    // lower indexes than their children; otherwise the child would be placed in a still empty box.
    std::vector<Placed> place_all(const Surface& surface) const {
        std::vector<Placed> placed(scene_.nodes.size());
        for (NodeId id = 0; id < scene_.nodes.size(); ++id) {
            const Parts& p = parts_[id];
            const NodeId parent = scene_.nodes[id].parent;
            // A root is fitted to the surface by its Canvas, passed as null if it has none; its
            // own RectTransform is not used.
            placed[id] = parent == no_node
                             ? place_on_surface(static_cast<const Canvas*>(p.canvas.get()), surface)
                             : place_within(p.rect_transform(), p.safe_area, placed[parent], surface);
        }
        return placed;
    }

    std::string path(NodeId id) const { return scene_data::path_of(scene_, id); }

    void sizes(const std::vector<Placed>& placed) {
        for (NodeId id = 0; id < scene_.nodes.size(); ++id) {
            const Box& b = placed[id].box;
            // Dividing by the scale turns surface pixels back into reference pixels: 96 pixels at
            // scale 2 are 48.
            const float width = b.width / placed[id].scale;
            const float height = b.height / placed[id].scale;
            if (on_screen_[id] && parts_[id].control &&
                (width + slack < min_control_size || height + slack < min_control_size)) {
                errors_.add(parts_[id].where,
                            fmt::format("{} is {:.0f} by {:.0f} reference pixels; a control takes at least {:.0f} each way",
                                        path(id), width, height, min_control_size));
            }
        }
    }

    bool inside_safe_area(NodeId id, const Box& b, const NamedSurface& s) {
        const Surface& f = s.surface;
        // On the 2340-pixel surface the safe area runs from x 110 to 2230, so with the slack a
        // left edge down to 109.5 and a right edge up to 2230.5 are inside.
        const bool inside = b.x + slack >= f.safe.left && b.y + slack >= f.safe.top &&
                            b.x + b.width <= f.width - f.safe.right + slack &&
                            b.y + b.height <= f.height - f.safe.bottom + slack;
        if (!inside) {
            errors_.add(parts_[id].where,
                        fmt::format("{} stands outside the safe area of a {} screen ({})", path(id), s.name, box_text(b)));
        }
        return inside;
    }

    // The panel or dialog a control is seen on.
    NodeId screen_of(NodeId id) const {
        // Climbs from the parent, so the control itself is not tested as a backdrop. It stops at
        // the root, at a child of the root, or at a backdrop on the way. For root/Panel/Row/Button
        // it passes Row, whose parent is not the root, and returns Panel. A control that is itself
        // a root is its own screen.
        for (NodeId at = scene_.nodes[id].parent; at != no_node; at = scene_.nodes[at].parent) {
            const Parts& p = parts_[at];
            const NodeId up = scene_.nodes[at].parent;
            const auto* image = static_cast<const Image*>(p.image.get());
            if (up == no_node || scene_.nodes[up].parent == no_node || (image != nullptr && image->blocks_taps && !p.control)) {
                return at;
            }
        }
        return id;
    }

    // Sibling controls that code shows one at a time: the data hides at least one of them itself.
    // Held controls of two input modes are never shown together either.
    bool swapped(NodeId a, NodeId b) const {
        const Node& x = scene_.nodes[a];
        const Node& y = scene_.nodes[b];
        // Only the two nodes' own active flags count, and only between siblings; a hidden parent
        // excuses nothing.
        return (x.parent == y.parent && (!x.active || !y.active)) || other_modes(parts_[a], parts_[b]);
    }

    // Both controls must name a mode and the names must differ. A control with an empty mode is
    // still checked against the others.
    static bool other_modes(const Parts& a, const Parts& b) {
        const auto* x = static_cast<const HoldControl*>(a.hold.get());
        const auto* y = static_cast<const HoldControl*>(b.hold.get());
        return x != nullptr && y != nullptr && !x->input_mode.empty() && !y->input_mode.empty() &&
               x->input_mode != y->input_mode;
    }

    void overlaps(const std::vector<Placed>& placed, const NamedSurface& s) {
        // Collected in index order, so in each pair below a comes before b and the pair has one
        // form in reported_overlaps_.
        std::vector<NodeId> controls;
        for (NodeId id = 0; id < scene_.nodes.size(); ++id) {
            if (on_screen_[id] && parts_[id].control) {
                controls.push_back(id);
            }
        }
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const NodeId a = controls[i];
                const NodeId b = controls[j];
                // A control nested in another may lie over it. Testing b below a is enough, since
                // a descendant has the higher index.
                if (screen_of(a) != screen_of(b) || scene_data::is_below(scene_, b, a) || swapped(a, b)) {
                    continue;
                }
                const Box& p = placed[a].box;
                const Box& q = placed[b].box;
                // The shared stretch on each axis: x 100 to 200 against 190 to 240 gives 200 - 190
                // = 10. Boxes that just touch give 0, and boxes apart give a negative number.
                const float across = std::min(p.x + p.width, q.x + q.width) - std::max(p.x, q.x);
                const float down = std::min(p.y + p.height, q.y + q.height) - std::max(p.y, q.y);
                // The insert stands last so that a pair is marked only when it really overlaps;
                // once marked, it is not reported again on later surfaces.
                if (across > slack && down > slack && reported_overlaps_.insert({a, b}).second) {
                    errors_.add(parts_[b].where, fmt::format("{} overlaps {} on a {} screen ({} and {})", path(b),
                                                             path(a), s.name, box_text(q), box_text(p)));
                }
            }
        }
    }

    void texts(const std::vector<Placed>& placed) {
        if (fonts_ == nullptr) {
            return;
        }
        for (NodeId id = 0; id < scene_.nodes.size(); ++id) {
            const auto* label = static_cast<const Text*>(parts_[id].text.get());
            const auto* layout = static_cast<const TextLayout*>(parts_[id].text_layout.get());
            // A text whose layout allows overflow may leave its box, so it is not measured.
            if (!on_screen_[id] || label == nullptr || label->text().empty() || (layout != nullptr && layout->overflow)) {
                continue;
            }
            fits(id, *label, layout != nullptr && layout->word_wrap, placed[id], "English", label->text(), false);
            for (const auto& [code, table] : library_.languages()) {
                const std::string shown = Localization::translate(table, label->text());
                // A text the language leaves as it is was already measured as English, and
                // measuring it again would repeat the same error.
                if (shown != label->text()) {
                    fits(id, *label, layout != nullptr && layout->word_wrap, placed[id], code, shown, table.right_to_left);
                }
            }
        }
    }

    // Lays the text out in its placed box and reports it if it does not fit. The language goes
    // into the message, while right_to_left affects the alignment.
    void fits(NodeId id, const Text& label, bool wrap, const Placed& placed, const std::string& language,
              const std::string& shown, bool right_to_left) {
        text::TextStyle style;
        // The box is in surface pixels, so the font size is scaled to match it.
        style.size = label.font_size * placed.scale;
        style.weight = label.bold ? text::Weight::bold : text::Weight::regular;
        style.direction = text::Direction::from_text;
        style.align = screen_align(label.alignment, right_to_left);
        style.wrap = wrap;
        const text::TextBlock block = text::layout_text(*fonts_, shown, {placed.box.width, placed.box.height}, style);
        if (!block.fits) {
            errors_.add(parts_[id].where,
                        fmt::format("{}: the text {} ({}) needs {:.0f} by {:.0f} reference pixels at size {:.0f}; its box is {:.0f} by {:.0f}",
                                    path(id), scene_data::quote(shown), language, std::ceil(block.needed.x),
                                    std::ceil(block.needed.y), label.font_size, placed.box.width, placed.box.height));
        }
    }

    // The scene, library and errors are held by reference and must outlive the check; check_layout
    // runs it at once as a temporary.
    const SceneModel& scene_;
    const scene_data::Library& library_;
    Errors& errors_;
    const text::FontSet* fonts_;
    std::vector<Parts> parts_;
    std::vector<bool> on_screen_;
    std::set<std::pair<NodeId, NodeId>> reported_overlaps_;
};

}  // namespace

void check_layout(const scene_data::Library& library, Errors& errors, const text::FontSet* fonts) {
    for (const int index : library.scenes()) {
        // An index for which the library has no model is skipped without an error.
        if (const SceneModel* scene = library.model(index)) {
            SceneCheck(*scene, library, errors, fonts).run();
        }
    }
}

void check_layout(const scene_data::Library& library, Errors& errors) {
    struct Opened {
        std::unique_ptr<text::FontSet> fonts;
        std::string why;
    };
    // The fonts are opened on the first call and kept for the program's life. A failure is kept as
    // well: later calls do not try again, but they still report it to the Errors they were given.
    static const Opened opened = [] {
        try {
            return Opened{std::make_unique<text::FontSet>(), {}};
        } catch (const text::FontError& e) {
            return Opened{nullptr, e.what()};
        }
    }();
    if (!opened.fonts) {
        errors.add_file(text::default_font_folder().string(),
                        fmt::format("cannot measure whether the screens' texts fit their boxes: {}", opened.why));
    }
    // With no fonts a null pointer goes on, so sizes, safe areas and overlaps are still checked.
    check_layout(library, errors, opened.fonts.get());
}

}  // namespace engine::ui
