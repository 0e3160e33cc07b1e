/*
 * Keeps named rectangles in the order they were added and looks them up by a linear search from
 * the front.
 */
#include "app/window/ui/ui_drawn.h"

#include <algorithm>
#include <utility>

#include <imgui.h>

namespace app::window {

void DrawnLayout::add(std::string name, DrawnRect rect, std::string label) {
    items_.push_back(DrawnItem{std::move(name), rect, std::move(label)});
}

const DrawnItem* DrawnLayout::find(std::string_view name) const {
    const auto it = std::find_if(items_.begin(), items_.end(), [name](const DrawnItem& i) { return i.name == name; });
    // The pointer leads into items_, so it must not be kept past the next add() or clear().
    return it == items_.end() ? nullptr : &*it;
}

DrawnRect last_item_rect() {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    return DrawnRect{min.x, min.y, max.x - min.x, max.y - min.y};
}

}  // namespace app::window
