#include "app/window/ui/ui_subtitles.h"

#include <algorithm>
#include <string>

#include <imgui.h>

#include "engine/components/subtitle.h"
#include "engine/core/world.h"
#include "game/common/text_size.h"

namespace app::window {

namespace {
constexpr float readable_scale = 1.4F;
}  // namespace

float draw_subtitles(engine::World& world, FreeBand band, DrawnLayout& drawn) {
    const auto lines = engine::active_subtitles(world);
    if (lines.empty()) {
        return band.bottom;
    }
    // The menu's sizes scale the window's text, which is small for reading over a moving scene.
    const float scale = readable_scale * game::text_scale(game::saved_text_size(world.settings()));
    const ImGuiStyle& style = ImGui::GetStyle();
    const float line_height = ImGui::GetFontSize() * scale + style.ItemSpacing.y;
    const float height = static_cast<float>(lines.size()) * line_height + style.WindowPadding.y * 2.0F;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float top = band.bottom - height;
    ImGui::SetNextWindowPos(ImVec2(0.0F, top));
    ImGui::SetNextWindowSize(ImVec2(display.x, height));
    ImGui::SetNextWindowBgAlpha(0.85F);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 255));
    ImGui::Begin("##subtitles", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::SetWindowFontScale(scale);
    std::string all;
    for (const auto& line : lines) {
        const float width = ImGui::CalcTextSize(line.c_str()).x;
        ImGui::SetCursorPosX(std::max(style.WindowPadding.x, (display.x - width) / 2.0F));
        ImGui::TextUnformatted(line.c_str());
        all += (all.empty() ? "" : "\n") + line;
    }
    drawn.add("subtitles", DrawnRect{0.0F, top, display.x, height}, all);
    ImGui::End();
    ImGui::PopStyleColor();
    return top;
}

}  // namespace app::window
