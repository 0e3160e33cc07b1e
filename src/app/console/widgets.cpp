/*
 * Both lookups go through one search, differing only in the kind and text flag they pass. It tries
 * the named component first, then the place's scene object.
 */
#include "app/console/widgets.h"

#include <fmt/format.h>

#include "engine/core/scene_object.h"

namespace app::console {

namespace {

Widget find(const Place& place, WidgetKind kind, bool text) {
    Widget w;
    if (place.kind == Place::Kind::component && engine::ui::take_widget(w, place.component, kind, text)) {
        return w;
    }
    engine::SceneObject* object = place.scene_object();
    if (object == nullptr) {
        // No object to search: a gone place gives its own reason, others are described.
        w.missing =
            place.kind == Place::Kind::gone ? place.reason : fmt::format("{}, not a scene object", place.describe());
        return w;
    }
    return engine::ui::widget_on(*object, kind, text);
}

}  // namespace

Widget find_widget(const Place& place, WidgetKind kind) { return find(place, kind, false); }

Widget find_text(const Place& place) { return find(place, WidgetKind::any, true); }

}  // namespace app::console
