#include "app/window/ui/ads_consent.h"

#include <imgui.h>

#include "engine/core/world.h"
#include "platform/consent/consent_platform.h"

namespace app::window {

void draw_consent_form(engine::World& world, DrawnLayout& drawn, Uses& uses) {
    auto& consent = world.service<platform::consent::ConsentPlatform>();
    if (!consent.form_waiting()) {
        return;
    }
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x / 2.0F, display.y / 2.0F), ImGuiCond_Always, ImVec2(0.5F, 0.5F));
    ImGui::SetNextWindowSize(ImVec2(display.x * 0.8F, 0.0F));
    ImGui::SetNextWindowFocus();
    ImGui::Begin("Your privacy###consent_form", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextWrapped(
        "This app asks for your consent to use your personal data to show you personalised ads.");
    ImGui::Spacing();
    struct Choice {
        const char* label;
        bool consents;
    };
    for (const Choice choice : {Choice{"Consent", true}, Choice{"Do not consent", false}}) {
        if (ImGui::Button(choice.label)) {
            uses.emplace_back([&consent, consents = choice.consents] { consent.answer_form(consents); });
        }
        drawn.add(std::string("consent:") + choice.label, last_item_rect(), choice.label);
        ImGui::SameLine();
    }
    ImGui::NewLine();
    const ImVec2 at = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    drawn.add("consent", DrawnRect{at.x, at.y, size.x, size.y});
    ImGui::End();
}

}  // namespace app::window
