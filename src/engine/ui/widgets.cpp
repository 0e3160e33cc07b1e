/*
 * Finds which widget a component is and does to it what a hand would. take_widget sets one pointer
 * of a Widget, and widget_of and widget_on build on it, the latter leaving a reason in `missing`
 * when nothing fits. press, slide_to and type_into first look for their own kind of widget, then
 * ask unusable_because, and touch the component last. An empty Refusal means the act went through;
 * otherwise it holds the reason.
 */
#include "engine/ui/widgets.h"

#include <string_view>

#include <fmt/format.h>

#include "engine/components/ui.h"
#include "engine/core/scene_object.h"

namespace engine::ui {

namespace {

std::string wanted(WidgetKind kind, bool text) {
    // `text` overrides `kind` here just as it does in take_widget, so the message names what was
    // really looked for.
    if (text) {
        return "Text or InputField";
    }
    switch (kind) {
        case WidgetKind::button: return "Button";
        case WidgetKind::slider: return "Slider";
        case WidgetKind::input_field: return "InputField";
        case WidgetKind::any: return "Button, Slider or InputField";
    }
    return "widget";
}

// Why there is no widget of the kind a hand reaches for.
std::string missing(const Widget& w, std::string_view otherwise) {
    return w.missing.empty() ? std::string(otherwise) : w.missing;
}

}  // namespace

// With `text` set, `kind` no longer matters: buttons and sliders are passed over and an InputField
// or a Text is taken. Without it a Text never matches, not even for WidgetKind::any.
bool take_widget(Widget& w, Component* c, WidgetKind kind, bool text) {
    if (c == nullptr || c->is_destroyed()) {
        return false;
    }
    const bool any = kind == WidgetKind::any;
    if (!text && (any || kind == WidgetKind::button)) {
        if (auto* b = dynamic_cast<Button*>(c)) {
            w.button = b;
            return true;
        }
    }
    if (!text && (any || kind == WidgetKind::slider)) {
        if (auto* s = dynamic_cast<Slider*>(c)) {
            w.slider = s;
            return true;
        }
    }
    if (text || any || kind == WidgetKind::input_field) {
        if (auto* i = dynamic_cast<InputField*>(c)) {
            w.input = i;
            return true;
        }
    }
    if (text) {
        if (auto* t = dynamic_cast<Text*>(c)) {
            w.label = t;
            return true;
        }
    }
    return false;
}

Widget widget_on(SceneObject& object, WidgetKind kind, bool text) {
    Widget w;
    for (const auto& c : object.components()) {
        if (take_widget(w, c.get(), kind, text)) {
            return w;
        }
    }
    // Reached when no live component matched, so the pointers are all null and press and the
    // others can hand this reason on.
    w.missing = fmt::format("no {} on {}", wanted(kind, text), object.path());
    return w;
}

Component* Widget::component() const {
    if (button != nullptr) {
        return button;
    }
    if (slider != nullptr) {
        return slider;
    }
    if (input != nullptr) {
        return input;
    }
    // Null when the Widget is empty, which unusable_because relies on to tell that there is no
    // widget.
    return label;
}

bool Widget::interactable() const {
    if (button != nullptr) {
        return button->interactable;
    }
    if (slider != nullptr) {
        return slider->interactable;
    }
    return input != nullptr && input->interactable;
}

std::string Widget::text() const {
    if (input != nullptr) {
        return input->text();
    }
    return label != nullptr ? label->text() : std::string{};
}

Widget widget_of(Component& component) {
    Widget w;
    if (!take_widget(w, &component, WidgetKind::any, false)) {
        // The first pass cannot match a Text, so this second one is what lets a label be found; if
        // it fails too, the Widget stays empty with no reason in `missing`.
        take_widget(w, &component, WidgetKind::any, true);
    }
    return w;
}

// The first reason found wins, in the order missing, hidden, not interactable, disabled. The null
// check must stay first because the later ones dereference the component. A visible label is
// refused as not interactable, since it has no such flag.
Refusal unusable_because(const Widget& w) {
    const Component* c = w.component();
    if (c == nullptr) {
        return missing(w, "no widget");
    }
    if (!c->object().active_in_hierarchy()) {
        return "it hidden";
    }
    if (!w.interactable()) {
        return "it not interactable";
    }
    if (!c->enabled()) {
        return fmt::format("the {} disabled", c->type().name);
    }
    return std::nullopt;
}

Refusal press(const Widget& w) {
    if (w.button == nullptr) {
        return missing(w, "no Button");
    }
    if (auto why = unusable_because(w)) {
        return why;
    }
    // The button can still decline after the checks above, and that too is reported as a refusal.
    if (!w.button->click()) {
        return "the click refused";
    }
    return std::nullopt;
}

Refusal slide_to(const Widget& w, float value) {
    if (w.slider == nullptr) {
        return missing(w, "no Slider");
    }
    if (auto why = unusable_because(w)) {
        return why;
    }
    // The value goes to the slider as given; no range is checked here.
    w.slider->set_value(value);
    return std::nullopt;
}

Refusal type_into(const Widget& w, const std::string& text) {
    if (w.input == nullptr) {
        return missing(w, "no InputField");
    }
    if (auto why = unusable_because(w)) {
        return why;
    }
    w.input->set_text(text);
    return std::nullopt;
}

}  // namespace engine::ui
