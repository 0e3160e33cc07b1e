#pragma once
// What a player's hand does to a widget, the same whoever's hand it is: the console's click,
// slide, type and tap, and the window's pointer, fingers and keys. A widget that is hidden, not
// interactable or disabled does nothing, and the reason says why.

#include <optional>
#include <string>

namespace engine {
class Button;
class Component;
class InputField;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

namespace engine::ui {

enum class WidgetKind { button, slider, input_field, any };

struct Widget {
    Button* button = nullptr;
    Slider* slider = nullptr;
    InputField* input = nullptr;
    Text* label = nullptr;
    std::string missing;  // why there is none, when there is none

    explicit operator bool() const {
        return button != nullptr || slider != nullptr || input != nullptr || label != nullptr;
    }
    [[nodiscard]] Component* component() const;
    [[nodiscard]] bool interactable() const;  // a text label has no such flag: false
    [[nodiscard]] std::string text() const;
};

// The widget that is this component, if it is one.
[[nodiscard]] Widget widget_of(Component& component);
// Fills `w` from the component when it is a live one of the kind asked (a Text or InputField when
// `text` is set); false leaves `w` as it was.
bool take_widget(Widget& w, Component* c, WidgetKind kind, bool text);
// The first component of the object (in component order) that is a widget of the kind asked; its
// `missing` says so when there is none.
[[nodiscard]] Widget widget_on(SceneObject& object, WidgetKind kind, bool text = false);

using Refusal = std::optional<std::string>;
[[nodiscard]] Refusal unusable_because(const Widget& w);
Refusal press(const Widget& w);
Refusal slide_to(const Widget& w, float value);
Refusal type_into(const Widget& w, const std::string& text);

}  // namespace engine::ui
