#pragma once
// The widgets of the game's screens. A player (or a runner script) uses them through click(),
// set_value() and set_text(), which run the operations that scene data bound to them.

#include <cstdint>
#include <string>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

class Button : public Component {
public:
    static constexpr const char* type_name = "Button";
    static void describe(TypeBuilder<Button>& t) {
        t.field("interactable", &Button::interactable)
            .about("a click does something only while this is on")
            .field("answers_back", &Button::answers_back)
            .about("Escape, or a phone's Back, presses it while it is shown (the topmost such button)")
            .event("on_click", &Button::on_click);
    }
    bool interactable = true;
    bool answers_back = false;
    Bindings on_click;

    // Returns false, doing nothing, when the button is hidden, disabled or not interactable.
    bool click();
};

class Slider : public Component {
public:
    static constexpr const char* type_name = "Slider";
    static void describe(TypeBuilder<Slider>& t);
    float min_value = 0.0F;
    float max_value = 1.0F;
    bool whole_numbers = false;
    bool interactable = true;
    Bindings on_value_changed;

    [[nodiscard]] float value() const { return value_; }
    // Clamps to the range; a change runs the bindings with the new value.
    void set_value(float v);
    // Sets the value without running the bindings.
    void set_value_without_notify(float v);

private:
    [[nodiscard]] float clamp(float v) const;
    float value_ = 0.0F;
};

class Text : public Component {
public:
    static constexpr const char* type_name = "Text";
    static void describe(TypeBuilder<Text>& t);
    [[nodiscard]] const std::string& text() const { return text_; }
    void set_text(const std::string& text);
    // Sets a readout that changes with nearly every frame (a speedometer, a distance) without an
    // event: the log keeps what the game decides, not each figure a gauge passes through.
    void show(const std::string& text) { text_ = text; }

    float font_size = 36.0F;  // reference pixels
    Color color;
    // -1 at the reading direction's start (the left in English, the right in Arabic), 0 centred,
    // 1 at its end.
    std::int32_t alignment = 0;
    bool bold = false;

private:
    std::string text_;
};

class InputField : public Component {
public:
    static constexpr const char* type_name = "InputField";
    static void describe(TypeBuilder<InputField>& t);
    bool interactable = true;
    Bindings on_value_changed;
    Bindings on_end_edit;

    [[nodiscard]] const std::string& text() const { return text_; }
    // Replaces the whole text, as a player typing and confirming would.
    void set_text(const std::string& text);

private:
    std::string text_;
};

}  // namespace engine
