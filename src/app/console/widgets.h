#pragma once
// Finding the widget a script line means: the component itself when the target names one, or the
// first fitting component (in component order) of the target's object.

#include <optional>
#include <string>

#include "app/console/resolver.h"

namespace engine {
class Button;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace app::console {

enum class WidgetKind { button, slider, input_field, any };

struct Widget {
    engine::Button* button = nullptr;
    engine::Slider* slider = nullptr;
    engine::InputField* input = nullptr;
    engine::Text* label = nullptr;
    std::string missing;  // what a FAIL line says when there is none

    explicit operator bool() const {
        return button != nullptr || slider != nullptr || input != nullptr || label != nullptr;
    }
    [[nodiscard]] engine::Component* component() const;
    [[nodiscard]] bool interactable() const;  // a text label has no such flag: false
    [[nodiscard]] std::string text() const;
};

// The widget that is this component, if it is one.
[[nodiscard]] Widget widget_of(engine::Component& component);

// What a player's hand does to a widget (the console's click, slide and type, and the window's
// mouse and keys): nothing, with the reason, while the widget is hidden, not interactable or
// disabled, or when the widget refuses.
using Refusal = std::optional<std::string>;
[[nodiscard]] Refusal unusable_because(const Widget& w);
Refusal press(const Widget& w);
Refusal slide_to(const Widget& w, float value);
Refusal type_into(const Widget& w, const std::string& text);

// A Button, Slider or InputField, as `kind` asks.
[[nodiscard]] Widget find_widget(const Place& place, WidgetKind kind);
// A Text label or an InputField.
[[nodiscard]] Widget find_text(const Place& place);

}  // namespace app::console
