#include "app/window/ui/driving_controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <imgui.h>

#include "engine/core/world.h"
#include "platform/vehicle/vehicle_controller.h"

namespace app::window {

namespace {

constexpr float wheel_size = 120.0F;
constexpr float pedal_width = 64.0F;
constexpr float pedal_height = 80.0F;
// The mouse travel, in pixels, that turns the wheel to full lock.
constexpr float wheel_travel = 80.0F;
constexpr float pi = std::numbers::pi_v<float>;

platform::VehicleController* driven_bus(const engine::World& world) {
    const engine::TypeInfo* type = world.registry().find<platform::VehicleController>();
    if (type == nullptr) {
        return nullptr;
    }
    for (auto* component : world.components_of(*type)) {
        if (component->active_and_enabled()) {
            return static_cast<platform::VehicleController*>(component);
        }
    }
    return nullptr;
}

// A button that counts while the mouse holds it down, as a finger on a phone's touch button.
bool held_button(const char* label, const char* name, ImVec2 size, DrawnLayout& drawn) {
    ImGui::Button(label, size);
    drawn.add(std::string("driving:") + name, last_item_rect(), label);
    return ImGui::IsItemActive();
}

float steering_wheel(DrawnLayout& drawn) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("wheel", ImVec2(wheel_size, wheel_size));
    drawn.add("driving:wheel", last_item_rect(), "wheel");
    const float turn =
        ImGui::IsItemActive() ? std::clamp(ImGui::GetMouseDragDelta(ImGuiMouseButton_Left, 0.0F).x / wheel_travel, -1.0F, 1.0F)
                              : 0.0F;
    auto* list = ImGui::GetWindowDrawList();
    const ImVec2 center(at.x + wheel_size / 2.0F, at.y + wheel_size / 2.0F);
    const float radius = wheel_size / 2.0F - 4.0F;
    list->AddCircle(center, radius, IM_COL32(220, 220, 220, 255), 32, 6.0F);
    const float angle = turn * pi / 2.0F;  // full lock: a quarter turn
    for (const float spoke : {0.0F, 2.0F * pi / 3.0F, -2.0F * pi / 3.0F}) {
        const float a = angle + spoke - pi / 2.0F;
        list->AddLine(center, ImVec2(center.x + std::cos(a) * radius, center.y + std::sin(a) * radius),
                      IM_COL32(220, 220, 220, 255), 4.0F);
    }
    return turn;
}

}  // namespace

void DrivingControls::draw(engine::World& world, float bottom, DrawnLayout& drawn) {
    platform::VehicleController* bus = driven_bus(world);
    const float seconds = ImGui::GetIO().DeltaTime;
    const auto mode = platform::mobile_input_mode_from(world.state().input_mode)
                          .value_or(platform::MobileInputMode::steering_wheel);
    ScreenHands hands;
    if (bus != nullptr && bus->has_control()) {
        ImGui::SetNextWindowPos(ImVec2(8.0F, bottom - 8.0F), ImGuiCond_Always, ImVec2(0.0F, 1.0F));
        ImGui::SetNextWindowBgAlpha(0.3F);
        ImGui::Begin("##driving", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
        switch (mode) {
            case platform::MobileInputMode::steering_wheel: hands.wheel = steering_wheel(drawn); break;
            case platform::MobileInputMode::buttons:
                hands.left = held_button("<", "left", ImVec2(pedal_width, pedal_height), drawn);
                ImGui::SameLine();
                hands.right = held_button(">", "right", ImVec2(pedal_width, pedal_height), drawn);
                break;
            case platform::MobileInputMode::tilt:
                ImGui::TextUnformatted("Tilt: Q / E");
                ImGui::ProgressBar((input_.tilt() + 1.0F) / 2.0F, ImVec2(wheel_size, 0.0F), "");
                drawn.add("driving:tilt", last_item_rect(), std::to_string(input_.tilt()));
                break;
        }
        ImGui::SameLine(0.0F, 40.0F);
        hands.brake = held_button("Brake", "brake", ImVec2(pedal_width, pedal_height), drawn);
        ImGui::SameLine();
        hands.gas = held_button("Gas", "gas", ImVec2(pedal_width, pedal_height), drawn);
        ImGui::End();
    }
    const DriverCommand command = input_.step(seconds, hands, mode);
    if (bus == nullptr || (command.idle() && !commanding_)) {
        commanding_ = false;
        return;
    }
    bus->throttle = command.throttle;
    bus->brake = command.brake;
    bus->steer = command.steer;
    commanding_ = !command.idle();
}

}  // namespace app::window
