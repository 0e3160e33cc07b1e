/*
 * Turns the active roots that hold screens into one flat draw list, frame.ui. The roots are sorted
 * by their canvas order, then ScreenDrawer walks each tree from parent to child, because a child
 * is placed against its parent's result. A Context passed down by value carries placement, clip,
 * nearest control and wheel turn, so what one branch changes never reaches its siblings. For an
 * object the list gets its clip rectangle if it has one, then its face, then its words, and after
 * those whatever its children add.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/layout.h"
#include "engine/components/rendering.h"
#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/extract_frame.h"
#include "engine/render/frame_walk.h"
#include "engine/render/material_look.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hold_control.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/ui_layout.h"

namespace engine::render {

namespace {

// A face for a control whose data gives it no Image: plain, so that a screen not yet dressed
// still shows where its controls are.
constexpr Color undressed_face{0.22F, 0.24F, 0.3F, 1.0F};
constexpr float undressed_radius = 12.0F;
// How much of its colour a held control keeps: a pedal pressed down reads darker.
constexpr float held_shade = 0.75F;

// No clip yet means nothing limits the drawing, so the first rectangle becomes the clip; later
// ones can only narrow it.
std::optional<UiRect> intersect(const std::optional<UiRect>& clip, const UiRect& rect) {
    return clip ? clip->intersection(rect) : rect;
}

bool is_control(const SceneObject& object) {
    return object.get_component<Button>() != nullptr || object.get_component<Slider>() != nullptr ||
           object.get_component<InputField>() != nullptr || object.get_component<PointerClickRelay>() != nullptr ||
           object.get_component<HoldControl>() != nullptr;
}

// What a walk down one screen root carries from an object to its children.
struct Context {
    ui::Placed placed;
    std::optional<UiRect> clip;
    std::string control;  // the nearest control's path on the object or above it
    float turn = 0.0F;    // degrees clockwise: a steering wheel turns with what is drawn on it
};

// Holds references to the world, the surface and the output list, so all three must outlive the
// drawer.
class ScreenDrawer {
public:
    ScreenDrawer(const World& world, const ui::Surface& surface, const ui::Localization* language, std::vector<UiItem>& ui)
        : world_(world), surface_(surface), language_(language), ui_(ui) {}

    void draw(const SceneObject& object, const Context& parent) {
        // The controls of another input mode than the player's are not there to see or touch.
        if (const auto* hold = object.get_component<HoldControl>(); hold != nullptr && !hold->in_mode(world_)) {
            // Returning before the children are reached leaves out the whole subtree, not just
            // this object.
            return;
        }
        Context here = parent;
        here.placed = object.parent() == nullptr ? ui::place_root(object, surface_)
                                                 : ui::place_child(object, parent.placed, surface_);
        // A control nested in another replaces the inherited path for itself and its own children;
        // other objects keep the one they were given.
        if (is_control(object)) {
            here.control = object.path();
        }
        if (const auto* hold = shown_hold(object, world_); hold != nullptr && hold->is_wheel()) {
            // Added to the inherited turn, so nested wheels sum. A value of 0.5 with a lock_angle
            // of 90 turns this object and what lies below it by 45 degrees.
            here.turn += hold->value() * hold->lock_angle;
        }
        const UiRect rect = here.placed.box;
        if (const auto* layout = shown<TextLayout>(object); layout != nullptr && !layout->overflow) {
            // The item records the object's own rectangle, while here.clip also keeps the
            // ancestors' limits. It is set before the face and words are drawn, so they are
            // clipped along with the children.
            ui_.emplace_back(UiClipRect{object.path(), rect});
            here.clip = intersect(parent.clip, rect);
        }
        draw_face(object, here, rect);
        draw_words(object, here, rect);
        for (const SceneObject* child : object.children()) {
            if (child->active_in_hierarchy() && !child->is_destroyed()) {
                draw(*child, here);
            }
        }
    }

private:
    // The first match wins, in the order Button, Slider, InputField. "Image" is also the answer
    // for an object with none of these, and draw_face relies on that to tell whether a plain face
    // is due.
    static std::string widget_name(const SceneObject& object) {
        if (shown<Button>(object) != nullptr) {
            return "Button";
        }
        if (shown<Slider>(object) != nullptr) {
            return "Slider";
        }
        if (shown<InputField>(object) != nullptr) {
            return "InputField";
        }
        return "Image";
    }

    // Asks in the same order as widget_name, so the flag comes from the component that gave the
    // widget its name. Anything else counts as interactable.
    static bool interactable(const SceneObject& object) {
        if (const auto* b = shown<Button>(object)) {
            return b->interactable;
        }
        if (const auto* s = shown<Slider>(object)) {
            return s->interactable;
        }
        if (const auto* i = shown<InputField>(object)) {
            return i->interactable;
        }
        return true;
    }

    // The object's face: its Image, else its picture (a Renderer's material), else, for a control,
    // a plain one. One quad at most for each object.
    void draw_face(const SceneObject& object, const Context& here, const UiRect& rect) {
        const auto* image = shown<Image>(object);
        const auto* renderer = shown<Renderer>(object);
        const std::string widget = widget_name(object);
        const bool control = widget != "Image";
        if (image == nullptr && renderer == nullptr && !control) {
            return;
        }
        // Only the first material counts. With no renderer, an empty list or an empty first entry
        // this stays unset, and the colour must come from the image or the plain face.
        std::optional<MaterialLook> material;
        if (renderer != nullptr && !renderer->materials.empty() && renderer->materials.front()) {
            material = look_of(*renderer->materials.front());
        }
        const float scale = here.placed.scale;
        // A border above zero makes a nine-slice in place of the quad, so the turn, icon, corner
        // radius, slider and hold values set further down do not apply. The border grows with the
        // placement: 8 at a scale of 1.5 becomes 12.
        if (image != nullptr && image->nine_slice_border > 0.0F) {
            ui_.emplace_back(UiNineSlice{object.path(), rect, material.value_or(MaterialLook{}),
                                         image->nine_slice_border * scale, image->color, here.control,
                                         image->blocks_taps, here.clip});
            return;
        }
        UiQuad quad;
        quad.path = object.path();
        quad.widget = widget;
        quad.rect = rect;
        quad.material = std::move(material);
        quad.interactable = interactable(object);
        quad.control = here.control;
        quad.clip = here.clip;
        // The image's colour wins over the material's, though the material still travels with the
        // quad. Corner radii are scaled like the rectangle's other measures; the turn is added to
        // the image's own rotation.
        if (image != nullptr) {
            quad.color = image->color;
            quad.corner_radius = image->corner_radius * scale;
            quad.icon = image->icon;
            quad.rotation = image->rotation + here.turn;
            quad.blocks_taps = image->blocks_taps;
        } else if (quad.material) {
            quad.color = quad.material->color;
        } else {
            quad.color = undressed_face;
            quad.corner_radius = undressed_radius * scale;
        }
        if (const auto* b = shown<Button>(object)) {
            quad.answers_back = b->answers_back;
        }
        if (const auto* hold = shown_hold(object, world_)) {
            quad.hold = hold->kind;
            quad.held = hold->held();
            // A wheel shows its state by turning, so only other held controls darken. Alpha is
            // left alone: a red of 0.8 becomes 0.6 while the opacity stays the same.
            if (!hold->is_wheel() && hold->held()) {
                quad.color = Color{quad.color.r * held_shade, quad.color.g * held_shade, quad.color.b * held_shade, quad.color.a};
            }
        }
        if (const auto* slider = shown<Slider>(object)) {
            quad.value = slider->value();
            const float range = slider->max_value - slider->min_value;
            // The share of the range covered, kept within 0 to 1: a value of 15 between 10 and 30
            // gives 0.25. Equal ends give 0 rather than a division by zero.
            quad.fill = range != 0.0F ? std::clamp((slider->value() - slider->min_value) / range, 0.0F, 1.0F) : 0.0F;
        }
        ui_.emplace_back(std::move(quad));
    }

    void draw_words(const SceneObject& object, const Context& here, const UiRect& rect) {
        const auto* layout = object.get_component<TextLayout>();
        // Builds what typed text and labels share. The size here is UiTextRun's default times the
        // scale; typed text keeps it, while a label replaces it with its own font size.
        const auto run = [&](std::string text) {
            UiTextRun r;
            r.path = object.path();
            r.rect = rect;
            r.text = std::move(text);
            r.word_wrap = layout != nullptr && layout->word_wrap;
            r.size *= here.placed.scale;
            r.clip = here.clip;
            r.right_to_left = surface_.mirrored;
            return r;
        };
        if (const auto* input = shown<InputField>(object)) {
            // What the player typed is passed on as it is, never through the translation a label
            // gets.
            UiTextRun typed = run(input->text());
            typed.alignment = -1;
            ui_.emplace_back(std::move(typed));
        }
        if (const auto* text = shown<Text>(object)) {
            // Without a localization service the label shows its text untranslated.
            UiTextRun label = run(language_ != nullptr ? language_->translate(text->text()) : text->text());
            label.size = text->font_size * here.placed.scale;
            label.color = text->color;
            label.alignment = text->alignment;
            label.bold = text->bold;
            ui_.emplace_back(std::move(label));
        }
    }

    const World& world_;
    const ui::Surface& surface_;
    const ui::Localization* language_;
    std::vector<UiItem>& ui_;
};

// A root without a Canvas counts as 0, so it comes after negative orders and before positive ones.
int sort_order(const SceneObject& root) {
    const auto* canvas = root.get_component<Canvas>();
    return canvas != nullptr ? canvas->sort_order : 0;
}

}  // namespace

void extract_ui_part(const World& world, RenderFrame& frame, const ui::Insets& safe) {
    std::vector<const SceneObject*> screens;
    for (const SceneObject* root : active_roots(world)) {
        if (holds_screens(*root)) {
            screens.push_back(root);
        }
    }
    // The sort is stable so that screens of equal order keep the order active_roots gave them:
    // orders 1, 0, 0 come out as second, third, first.
    std::stable_sort(screens.begin(), screens.end(),
                     [](const SceneObject* a, const SceneObject* b) { return sort_order(*a) < sort_order(*b); });
    const auto* language = world.find_service<ui::Localization>();
    // A missing language service means a surface that is not mirrored.
    const ui::Surface surface{static_cast<float>(frame.viewport.width), static_cast<float>(frame.viewport.height),
                              safe, language != nullptr && language->right_to_left()};
    ScreenDrawer drawer(world, surface, language, frame.ui);
    for (const SceneObject* root : screens) {
        // Each root starts from an empty Context, so no clip, control or turn carries over from
        // the screen before.
        drawer.draw(*root, Context{});
    }
}

}  // namespace engine::render
