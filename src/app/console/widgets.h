#pragma once
// Finding the widget a script line means: the component itself when the target names one, or the
// first fitting component (in component order) of the target's object. What a hand then does to
// it is the engine's rule (engine/ui/widgets.h), shared with the window.

#include "app/console/resolver.h"
#include "engine/ui/widgets.h"

namespace app::console {

using engine::ui::press;
using engine::ui::Refusal;
using engine::ui::slide_to;
using engine::ui::type_into;
using engine::ui::unusable_because;
using engine::ui::Widget;
using engine::ui::widget_of;
using engine::ui::WidgetKind;

// A Button, Slider or InputField, as `kind` asks.
[[nodiscard]] Widget find_widget(const Place& place, WidgetKind kind);
// A Text label or an InputField.
[[nodiscard]] Widget find_text(const Place& place);

}  // namespace app::console
