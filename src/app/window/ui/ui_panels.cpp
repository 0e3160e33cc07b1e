/*
 * Shows the world's screens as ImGui windows. active_panels() picks the objects that get a window
 * each, PanelView::draw() sets the windows out in columns inside the free band, and draw_object()
 * walks down each tree, handing every widget to draw_component(). The walk itself changes nothing
 * in the world: a click, a slide or a confirmed text is queued as a closure for the caller to run
 * afterwards. Half-typed text is carried from one frame to the next in edits_.
 */
#include "app/window/ui/ui_panels.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/console/widgets.h"
#include "app/window/view/view_figure.h"
#include "engine/components/layout.h"
#include "engine/components/rendering.h"
#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/frame_walk.h"

namespace app::window {

namespace {

namespace widgets = app::console;

bool is_widget(engine::Component& c) { return !c.is_destroyed() && static_cast<bool>(widgets::widget_of(c)); }

bool own_widgets(const engine::SceneObject& object) {
    const auto& components = object.components();
    return std::any_of(components.begin(), components.end(), [](const auto& c) { return is_widget(*c); });
}

// A Renderer on a screen's object with no widget of its own is one of its pictures.
bool is_image(const engine::SceneObject& object) {
    return object.get_component<engine::Renderer>() != nullptr && !own_widgets(object);
}

// Something a player would see on a screen here or below, shown now.
bool shows_something(const engine::SceneObject& object) {
    if (!object.active_in_hierarchy() || object.is_destroyed()) {
        return false;
    }
    if (own_widgets(object) || is_image(object)) {
        return true;
    }
    // A container with nothing of its own counts when something below it does; an inactive one was
    // already turned away above with its whole branch.
    const auto& children = object.children();
    return std::any_of(children.begin(), children.end(), [](const auto* child) { return shows_something(*child); });
}

constexpr float image_width = 72.0F;
constexpr float image_height = 48.0F;
constexpr float panel_width = 300.0F;
constexpr float panel_gap = 12.0F;

void draw_image(const engine::SceneObject& object, DrawnLayout& drawn) {
    // The position is read before Dummy moves the cursor on. Dummy reserves the space and is the
    // item last_item_rect() measures, since shapes put straight into the draw list are not items.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(image_width, image_height));
    auto* list = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + image_width, at.y + image_height);
    list->AddRectFilled(at, end, IM_COL32(70, 80, 95, 255));
    list->AddRect(at, end, IM_COL32(160, 170, 190, 255));
    list->AddText(ImVec2(at.x + 4.0F, at.y + 4.0F), IM_COL32(220, 225, 235, 255), object.name().c_str());
    drawn.add(object.path(), last_item_rect(), object.name());
}

}  // namespace

std::vector<engine::SceneObject*> active_panels(const engine::World& world) {
    std::vector<engine::SceneObject*> panels;
    for (const auto& object : world.objects()) {
        if (object->parent() != nullptr || !shows_something(*object) || !engine::render::holds_screens(*object)) {
            continue;
        }
        // A root with a widget or picture of its own is one panel, children included. Otherwise
        // each child that shows something is a panel: a bare root with three such children, one of
        // them then hidden, gives two.
        if (own_widgets(*object) || is_image(*object)) {
            panels.push_back(object.get());
            continue;
        }
        for (auto* child : object->children()) {
            if (shows_something(*child)) {
                panels.push_back(child);
            }
        }
    }
    return panels;
}

void PanelView::draw(engine::World& world, FreeBand band, DrawnLayout& drawn, Uses& uses) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // A column takes 312 pixels after the first gap of 12, so a display 1280 wide has 1268 / 312,
    // cut down to 4. At least one is kept, as the divisions by columns below need.
    const int columns = std::max(1, static_cast<int>((display.x - panel_gap) / (panel_width + panel_gap)));
    // A band lower than its two gaps gives 0 here, and the window may then still grow to 80
    // pixels.
    const float height = std::max(band.bottom - band.top - 2.0F * panel_gap, 0.0F);
    int index = 0;
    kept_edits_.clear();
    for (auto* panel : active_panels(world)) {
        const std::string path = panel->path();
        // Side by side as a phone's screens stack up, a later one a little lower, so every title shows.
        const float x = panel_gap + static_cast<float>(index % columns) * (panel_width + panel_gap);
        // With 4 columns the sixth panel (index 5) stands in column 1, row 1: x is 12 + 312 = 324,
        // and y is 32 below the first row.
        const int row = index / columns;
        const float y = band.top + panel_gap + static_cast<float>(row) * 32.0F;
        ++index;
        ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
        ImGui::SetNextWindowSizeConstraints(ImVec2(panel_width, 0.0F), ImVec2(panel_width, std::max(height, 80.0F)));
        // ImGui shows only what stands before the ### and takes the window's identity from the
        // path after it, so panels that share a name but not a path stay separate windows.
        if (ImGui::Begin((panel->name() + "###" + path).c_str(), nullptr,
                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings)) {
            draw_object(*panel, drawn, uses);
        }
        // Begin() needs its End() whatever it returned, so only the contents depend on the result,
        // and the panel is recorded even when they were skipped.
        const ImVec2 at = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        drawn.add("panel:" + path, DrawnRect{at.x, at.y, size.x, size.y}, panel->name());
        ImGui::End();
    }
    // Only fields still being edited in this pass are in kept_edits_, so the text of a field that
    // was confirmed or is no longer drawn is dropped here.
    edits_ = std::move(kept_edits_);
}

void PanelView::draw_object(engine::SceneObject& object, DrawnLayout& drawn, Uses& uses) {
    // A model on show is the view's to draw, as the bus it is, not a picture on the panel.
    if (!object.active_in_hierarchy() || object.is_destroyed() || is_figure(object)) {
        return;
    }
    // Objects may share a name, and ImGui tells widgets apart by label within the ID scope, so the
    // address opens a scope of its own. The early return above comes before the push, which keeps
    // push and pop paired.
    ImGui::PushID(&object);
    if (is_image(object)) {
        draw_image(object, drawn);
    }
    for (const auto& component : object.components()) {
        if (is_widget(*component)) {
            draw_component(*component, drawn, uses);
        }
    }
    // Worked out once, so that the indent and the unindent after the children agree. A root's
    // children are not indented.
    const bool nested = object.parent() != nullptr && !object.children().empty() && shows_something(object);
    if (nested) {
        ImGui::Indent(8.0F);
    }
    for (auto* child : object.children()) {
        draw_object(*child, drawn, uses);
    }
    if (nested) {
        ImGui::Unindent(8.0F);
    }
    ImGui::PopID();
}

void PanelView::draw_component(engine::Component& component, DrawnLayout& drawn, Uses& uses) {
    const widgets::Widget w = widgets::widget_of(component);
    const std::string path = component.object().path();
    const std::string& name = component.object().name();
    const bool usable = !widgets::unusable_because(w).has_value();
    ImGui::PushID(&component);
    // The text is passed as an argument to the format, so a percent sign in it is printed as it
    // is.
    if (w.label != nullptr) {
        // The window is narrower than the phone's canvas, so every label wraps to stay whole.
        ImGui::TextWrapped("%s", w.label->text().c_str());
        drawn.add(path, last_item_rect(), w.label->text());
        ImGui::PopID();
        return;
    }
    // Labels have returned by now, so every BeginDisabled meets its EndDisabled below. An unusable
    // widget is still drawn and recorded, but greyed and deaf to input, so it queues no use.
    ImGui::BeginDisabled(!usable);
    if (w.button != nullptr) {
        if (ImGui::Button(name.c_str())) {
            // Captured by copy, as the closure runs after this call's locals are gone.
            uses.emplace_back([w] { static_cast<void>(widgets::press(w)); });
        }
        drawn.add(path, last_item_rect(), name);
    } else if (w.slider != nullptr) {
        const engine::Slider& slider = *w.slider;
        float value = slider.value();
        bool changed = false;
        // SliderInt works on whole numbers, so the value and both ends are rounded. A value of 2.6
        // is shown as 3, but nothing is written back until a hand moves the slider.
        if (slider.whole_numbers) {
            int whole = static_cast<int>(std::lround(value));
            ImGui::SetNextItemWidth(panel_width / 2.0F);
            changed = ImGui::SliderInt(name.c_str(), &whole, static_cast<int>(std::lround(slider.min_value)),
                                       static_cast<int>(std::lround(slider.max_value)));
            value = static_cast<float>(whole);
        } else {
            ImGui::SetNextItemWidth(panel_width / 2.0F);
            changed = ImGui::SliderFloat(name.c_str(), &value, slider.min_value, slider.max_value);
        }
        if (changed) {
            uses.emplace_back([w, value] { static_cast<void>(widgets::slide_to(w, value)); });
        }
        drawn.add(path, last_item_rect(), name);
    } else if (w.input != nullptr) {
        // The component keeps its old text until a queued use runs, so typing in progress is taken
        // from edits_ first; it is then also at hand in the frame the field is left.
        auto found = edits_.find(&component);
        std::string text = found != edits_.end() ? found->second : w.input->text();
        ImGui::SetNextItemWidth(panel_width / 2.0F);
        const bool confirmed = ImGui::InputText(name.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue);
        const bool editing = ImGui::IsItemActive();
        // Enter and leaving the field after a change both confirm. The text is not kept then, so
        // the next frame shows what the component holds, whether or not it accepted the text.
        if (confirmed || ImGui::IsItemDeactivatedAfterEdit()) {
            uses.emplace_back([w, text] { static_cast<void>(widgets::type_into(w, text)); });
        } else if (editing) {
            kept_edits_[&component] = text;
        }
        drawn.add(path, last_item_rect(), text);
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

}  // namespace app::window
