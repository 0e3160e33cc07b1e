#include "app/window/ui/ads_banners.h"

#include <algorithm>

#include <fmt/format.h>
#include <imgui.h>

#include "platform/ads/unit_ids.h"

namespace app::window {

namespace {

// Where a box of `w` x `h` sits for an anchor's name, in a `width` x `height` window.
DrawnRect anchored(const std::string& position, float w, float h, float width, float height) {
    const float left = 0.0F;
    const float middle = (width - w) / 2.0F;
    const float right = width - w;
    const float top = 0.0F;
    const float bottom = height - h;
    if (position == "Top") {
        return {middle, top, w, h};
    }
    if (position == "TopLeft") {
        return {left, top, w, h};
    }
    if (position == "TopRight") {
        return {right, top, w, h};
    }
    if (position == "BottomLeft") {
        return {left, bottom, w, h};
    }
    if (position == "BottomRight") {
        return {right, bottom, w, h};
    }
    if (position == "Center") {
        return {middle, (height - h) / 2.0F, w, h};
    }
    return {middle, bottom, w, h};  // Bottom, the SDK's default
}

}  // namespace

std::string unit_kind_label(const std::string& unit_id) {
    return platform::ads::test_unit_format(unit_id).has_value() ? "Test Ad" : "Ad";
}

std::vector<BannerBox> banner_boxes(const engine::Json& snapshot, float width, float height) {
    std::vector<BannerBox> boxes;
    const int screen_dp = snapshot.at("network").value("screen_width_dp", 0);
    if (screen_dp <= 0 || !snapshot.contains("banners")) {
        return boxes;
    }
    const float scale = std::min(width, height) / static_cast<float>(screen_dp);
    for (const auto& banner : snapshot.at("banners")) {
        if (!banner.value("visible", false)) {
            continue;
        }
        const int w = banner.value("width", 0);
        const int h = banner.value("height", 0);
        boxes.push_back(BannerBox{banner.value("serial", std::uint64_t{0}),
                                  fmt::format("{} {}x{}", unit_kind_label(banner.value("unit", "")), w, h),
                                  anchored(banner.value("position", "Bottom"), static_cast<float>(w) * scale,
                                           static_cast<float>(h) * scale, width, height)});
    }
    return boxes;
}

FreeBand free_band(const std::vector<BannerBox>& boxes, float height) {
    FreeBand band{0.0F, height};
    for (const auto& box : boxes) {
        const bool at_top = box.rect.y <= 0.0F;
        const bool at_bottom = box.rect.y + box.rect.height >= height;
        if (at_top && !at_bottom) {
            band.top = std::max(band.top, box.rect.height);
        } else if (at_bottom && !at_top) {
            band.bottom = std::min(band.bottom, box.rect.y);
        }
    }
    return band;
}

void draw_banners(const std::vector<BannerBox>& boxes, DrawnLayout& drawn) {
    auto* list = ImGui::GetForegroundDrawList();
    for (const auto& box : boxes) {
        const ImVec2 min(box.rect.x, box.rect.y);
        const ImVec2 max(box.rect.x + box.rect.width, box.rect.y + box.rect.height);
        list->AddRectFilled(min, max, IM_COL32(245, 245, 245, 255));
        list->AddRect(min, max, IM_COL32(66, 133, 244, 255), 0.0F, 0, 2.0F);
        const ImVec2 text = ImGui::CalcTextSize(box.label.c_str());
        list->AddText(ImVec2(box.rect.center_x() - text.x / 2.0F, box.rect.center_y() - text.y / 2.0F),
                      IM_COL32(30, 30, 30, 255), box.label.c_str());
        drawn.add(fmt::format("banner:{}", box.serial), box.rect, box.label);
    }
}

}  // namespace app::window
