/*
 * Carries out a tap at a point of a drawn frame: finds what was hit there, looks its object up in
 * the world, and presses, slides or clicks it. The outcome pairs the control's path with a
 * refusal, which is empty when the tap worked.
 */
#include "engine/ui/tap.h"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

#include "engine/components/layout.h"
#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine::ui {

namespace {

// Where along its track a tap lands on the slider drawn at `path`, as a fraction of its width.
float along(const render::RenderFrame& frame, const std::string& path, float x) {
    for (const auto& item : frame.ui) {
        if (const auto* quad = std::get_if<render::UiQuad>(&item); quad != nullptr && quad->path == path) {
            // A rectangle at x 100, 200 wide, tapped at 150 gives 0.25. One without width gives 0,
            // which avoids a division by zero.
            return quad->rect.width > 0.0F ? std::clamp((x - quad->rect.x) / quad->rect.width, 0.0F, 1.0F) : 0.0F;
        }
    }
    return 0.0F;
}

}  // namespace

TapOutcome tap(World& world, const render::RenderFrame& frame, float x, float y) {
    const auto hit = render::hit_at(frame, x, y);
    if (!hit) {
        return {{}, "nothing there"};
    }
    if (hit->control.empty()) {
        return {{}, fmt::format("{} there, which is no control", hit->path)};
    }
    SceneObject* object = world.find_path(hit->control);
    if (object == nullptr) {
        return {hit->control, fmt::format("{} there, gone since the frame was read", hit->control)};
    }
    // Puts the control's path before a refusal and lets an empty one through as success.
    const auto because = [&hit](const Refusal& why) -> Refusal {
        return why ? Refusal(fmt::format("{} there, but {}", hit->control, *why)) : std::nullopt;
    };
    Widget w = widget_on(*object, WidgetKind::any);
    if (w.button != nullptr) {
        return {hit->control, because(press(w))};
    }
    if (w.slider != nullptr) {
        // A fraction of 0.25 on a slider from 0 to 10 gives 2.5.
        const float value = w.slider->min_value + along(frame, hit->control, x) * (w.slider->max_value - w.slider->min_value);
        return {hit->control, because(slide_to(w, value))};
    }
    // An input is not changed by the tap; the outcome just tells whether it can be used.
    if (w.input != nullptr) {
        return {hit->control, because(unusable_because(w))};
    }
    // Reached when the object has no button, slider or input.
    if (auto* relay = object->get_component<PointerClickRelay>()) {
        return {hit->control, relay->click() ? std::nullopt : because(Refusal("it hidden or disabled"))};
    }
    return {hit->control, fmt::format("{} there, which is no control", hit->control)};
}

}  // namespace engine::ui
