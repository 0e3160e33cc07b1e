// A cut-scene's framing: while a cut-scene director plays, the view is letterboxed, and the bars
// carry the cut-scene's name and the time it has left.

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "app/window/view/view_world.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "platform/cutscene/cut_scene_director.h"

namespace app::window {

namespace {

constexpr float bar_share = 0.12F;  // of the height, top and bottom

std::string spoken_name(const platform::CutSceneDirector& director) {
    std::string name = director.object().name();
    for (char& c : name) {
        c = c == '_' ? ' ' : c;
    }
    return name;
}

}  // namespace

void draw_cut_scene(const engine::World& world, ImDrawList& draw, ImVec2 size) {
    const engine::TypeInfo* type = world.registry().find<platform::CutSceneDirector>();
    if (type == nullptr) {
        return;
    }
    for (const engine::Component* c : world.components_of(*type)) {
        const auto& director = static_cast<const platform::CutSceneDirector&>(*c);
        if (!director.playing() || !director.object().active_in_hierarchy()) {
            continue;
        }
        const float bar = size.y * bar_share;
        draw.AddRectFilled({0.0F, 0.0F}, {size.x, bar}, IM_COL32(0, 0, 0, 255));
        draw.AddRectFilled({0.0F, size.y - bar}, size, IM_COL32(0, 0, 0, 255));
        const std::string left = director.length > 0.0F
                                     ? fmt::format("{:.1f} s left", std::max(0.0F, director.length - director.time()))
                                     : std::string("holding its last frame");
        const std::string caption = fmt::format("{}  ({})", spoken_name(director), left);
        // At the top bar's right end: the scene's panels are laid out from its left, and the
        // subtitles take the bottom.
        const float font_size = ImGui::GetFontSize() * 1.4F;
        const float width = ImGui::GetFont()->CalcTextSizeA(font_size, size.x, 0.0F, caption.c_str()).x;
        draw.AddText(ImGui::GetFont(), font_size, {std::max(24.0F, size.x - width - 24.0F), bar * 0.5F - font_size * 0.5F},
                     IM_COL32(255, 255, 255, 255), caption.c_str());
        return;  // one framing, for the first that plays
    }
}

}  // namespace app::window
