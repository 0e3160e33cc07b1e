/*
 * Runs what a player does to the widgets and registers the fields scene data may set on them. A
 * change through set_value() or set_text() is stored, then logged, then handed to the bindings of
 * a Slider or InputField, so an operation that reads the widget back finds the new value. A call
 * that changes nothing ends before all three. The property setters write the value alone, with no
 * log line and no binding run.
 */
#include "engine/components/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

bool Button::click() {
    if (!interactable || !active_and_enabled()) {
        return false;
    }
    // Logged ahead of the bindings, so whatever their operations log comes after the click that
    // caused it.
    world().log().emit("click", Json{{"obj", object().path()}});
    invoke(world(), on_click);
    return true;
}

void Slider::describe(TypeBuilder<Slider>& t) {
    // The value's setter clamps to the limits standing at that moment, so they have to be set
    // first: 5 written while the range is still 0 to 1 is kept as 1.
    t.field("min_value", &Slider::min_value)
        .about("the value at the left end")
        .field("max_value", &Slider::max_value)
        .about("the value at the right end")
        .field("whole_numbers", &Slider::whole_numbers)
        .about("the value is rounded to a whole number")
        .field("interactable", &Slider::interactable)
        .about("the player can move it only while this is on")
        .property<float>("value", [](const Slider& s) { return s.value(); },
                         [](Slider& s, const float& v) { s.set_value_without_notify(v); }, FieldRole::designer)
        .about("where it stands, kept within its range")
        .event("on_value_changed", &Slider::on_value_changed, ArgKind::number);
}

float Slider::clamp(float v) const {
    // std::clamp needs its low bound first, so the ends are sorted: a slider running from 10 down
    // to 0 still holds 12 to 10.
    const float c = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    return whole_numbers ? std::round(c) : c;
}

void Slider::set_value_without_notify(float v) { value_ = clamp(v); }

void Slider::set_value(float v) {
    // Compared after clamping: pushing a slider that stands at its maximum further up is no
    // change.
    const float next = clamp(v);
    if (next == value_) {
        return;
    }
    value_ = next;
    world().log().emit("slider", Json{{"obj", object().path()}, {"value", value_}});
    invoke(world(), on_value_changed, Value(value_));
}

void Text::describe(TypeBuilder<Text>& t) {
    t.property<std::string>("text", [](const Text& x) { return x.text(); },
                            [](Text& x, const std::string& v) { x.text_ = v; }, FieldRole::designer)
        .about("the text it shows")
        .field("font_size", &Text::font_size)
        .range(1.0, 1000.0)
        .about("the height of its letters", "reference pixels")
        .field("color", &Text::color)
        .about("the colour of its letters")
        .field("alignment", &Text::alignment)
        .range(-1, 1)
        .about("-1 at the reading direction's start, 0 centred, 1 at its end")
        .field("bold", &Text::bold)
        .about("drawn in the bold face");
}

void Text::set_text(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    world().log().emit("text", Json{{"obj", object().path()}, {"text", text_}});
}

void InputField::describe(TypeBuilder<InputField>& t) {
    t.field("interactable", &InputField::interactable)
        .about("the player can type into it only while this is on")
        .property<std::string>("text", [](const InputField& x) { return x.text(); },
                               [](InputField& x, const std::string& v) { x.text_ = v; }, FieldRole::designer)
        .about("the text typed so far")
        .event("on_value_changed", &InputField::on_value_changed, ArgKind::text)
        .event("on_end_edit", &InputField::on_end_edit, ArgKind::text);
}

void InputField::set_text(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    world().log().emit("input", Json{{"obj", object().path()}, {"text", text_}});
    invoke(world(), on_value_changed, Value(text_));
    // text_ is read again here, so if an operation run above replaced the text, this event carries
    // the newer one.
    invoke(world(), on_end_edit, Value(text_));
}

}  // namespace engine
