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

namespace engine::render {

namespace {

UiRect rect_of(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (const auto* rect = o->get_component<RectTransform>()) {
            return UiRect{0.0F, 0.0F, rect->size.x, rect->size.y};
        }
    }
    return UiRect{};
}

UiQuad ui_quad(const SceneObject& object, std::string widget, bool interactable) {
    return UiQuad{object.path(), std::move(widget), rect_of(object), std::nullopt, interactable, std::nullopt};
}

UiTextRun text_run(const SceneObject& object, std::string text, float height) {
    const auto* layout = object.get_component<TextLayout>();
    UiRect rect = rect_of(object);
    rect.height = height;
    return UiTextRun{object.path(), rect, std::move(text), layout != nullptr && layout->word_wrap};
}

// What one object of a screen draws: its clip first, then its face, then its words.
void draw_object(const SceneObject& object, std::vector<UiItem>& ui) {
    if (const auto* layout = shown<TextLayout>(object); layout != nullptr && !layout->overflow) {
        ui.emplace_back(UiClipRect{object.path(), rect_of(object)});
    }
    const auto* button = shown<Button>(object);
    const auto* slider = shown<Slider>(object);
    const auto* input = shown<InputField>(object);
    if (const auto* renderer = shown<Renderer>(object);
        renderer != nullptr && button == nullptr && slider == nullptr && input == nullptr) {
        UiQuad image = ui_quad(object, "Image", true);
        if (!renderer->materials.empty() && renderer->materials.front()) {
            image.material = look_of(*renderer->materials.front());
        }
        ui.emplace_back(std::move(image));
    }
    if (button != nullptr) {
        ui.emplace_back(ui_quad(object, "Button", button->interactable));
    }
    if (slider != nullptr) {
        UiQuad face = ui_quad(object, "Slider", slider->interactable);
        face.value = slider->value();
        ui.emplace_back(std::move(face));
    }
    if (input != nullptr) {
        ui.emplace_back(ui_quad(object, "InputField", input->interactable));
        ui.emplace_back(text_run(object, input->text(), TextLayout::line_height));
    }
    if (const auto* text = shown<Text>(object)) {
        ui.emplace_back(text_run(object, text->text(), preferred_height(*text)));
    }
}

}  // namespace

void extract_ui_part(const World& world, RenderFrame& frame) {
    for (const SceneObject* root : active_roots(world)) {
        if (holds_screens(*root)) {
            walk_active(*root, [&frame](const SceneObject& object) { draw_object(object, frame.ui); });
        }
    }
}

}  // namespace engine::render
