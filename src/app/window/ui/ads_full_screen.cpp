#include "app/window/ui/ads_full_screen.h"

#include <cmath>

#include <fmt/format.h>
#include <imgui.h>

#include "app/window/ui/ads_banners.h"
#include "engine/core/world.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/network.h"

namespace app::window {

namespace {

bool earns_reward(const std::string& kind) {
    const auto format = platform::ads::parse_ad_format(kind);
    return format == platform::ads::AdFormat::rewarded || format == platform::ads::AdFormat::rewarded_interstitial;
}

}  // namespace

int countdown_seconds(double watch_seconds, double watched) {
    const double left = watch_seconds - watched;
    return left <= 0.0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

void FullScreenAdView::draw(engine::World& world, const engine::Json& snapshot, bool person_views, DrawnLayout& drawn,
                            Uses& uses) {
    const auto& screen = snapshot.at("screen");
    if (screen.empty()) {
        serial_.reset();
        return;
    }
    const auto& ad = screen.back();  // the last one shown is on top
    const auto serial = ad.value("serial", std::uint64_t{0});
    const bool opened = ad.value("opened", false);
    const double now = world.clock().real_time();
    if (serial_ != serial) {
        serial_ = serial;
        seen_open_ = false;
        reward_asked_ = false;
    }
    if (opened && !seen_open_) {
        seen_open_ = true;
        opened_at_ = now;
    }
    auto& network = world.service<platform::ads::MobileAds>().network();
    const auto& config = network.config();
    const int left = opened ? countdown_seconds(config.watch_seconds, now - opened_at_) : -1;
    const std::string kind = ad.value("kind", "");
    const bool rewarded = ad.value("rewarded", false);
    if (person_views && left == 0 && earns_reward(kind) && !rewarded && !reward_asked_ &&
        config.reward_timing != platform::ads::RewardTiming::never) {
        reward_asked_ = true;
        uses.emplace_back([&network] { static_cast<void>(network.reward()); });
    }

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0.0F, 0.0F));
    ImGui::SetNextWindowSize(display);
    ImGui::SetNextWindowBgAlpha(0.96F);
    ImGui::SetNextWindowFocus();
    ImGui::Begin("##full_screen_ad", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    drawn.add("ad", DrawnRect{0.0F, 0.0F, display.x, display.y}, kind);
    ImGui::SetWindowFontScale(1.6F);
    const std::string unit = ad.value("unit", "");
    ImGui::TextUnformatted(fmt::format("{}: {}", unit_kind_label(unit), kind).c_str());
    ImGui::SetWindowFontScale(1.0F);
    ImGui::TextUnformatted(unit.c_str());
    ImGui::Separator();
    if (!opened) {
        ImGui::TextUnformatted("Opening...");
    } else if (left > 0) {
        ImGui::TextUnformatted(fmt::format("Ad closes in {} s", left).c_str());
        drawn.add("ad:countdown", last_item_rect(), std::to_string(left));
    }
    if (rewarded) {
        ImGui::TextUnformatted("Reward earned");
        drawn.add("ad:reward", last_item_rect(), "Reward earned");
    }
    if (person_views && left == 0) {
        if (ImGui::Button("Close")) {
            uses.emplace_back([&network] { static_cast<void>(network.close()); });
        }
        drawn.add("ad:close", last_item_rect(), "Close");
    }
    ImGui::End();
}

}  // namespace app::window
