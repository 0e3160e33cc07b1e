/*
 * Turns the banners of an SDK snapshot into boxes in window pixels and hands those boxes on to a
 * frame. banner_boxes() scales and anchors the visible banners; free_band(), note_banners() and
 * add_banners() then work from such a list, so the room left, the noted layout and the drawn views
 * agree as long as one frame gives them the same list. Nothing is kept between calls.
 */
#include "app/window/ui/ads_banners.h"

#include <algorithm>

#include <fmt/format.h>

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
    // Without a positive screen width there is nothing to divide by for the scale, so such a
    // snapshot yields no boxes, as does one with no banner list.
    if (screen_dp <= 0 || !snapshot.contains("banners")) {
        return boxes;
    }
    // Window pixels per density-independent unit: a 1080 x 1920 window over a 360 wide screen
    // gives 3, so a 320 x 50 banner takes 960 x 150. Taking the shorter side keeps the banner's
    // size when the window is turned.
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
        // A box touching just one edge narrows the band from that side; one at neither edge, such
        // as a small centred banner, or at both leaves it alone. Of several at the top the tallest
        // counts.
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

void note_banners(const std::vector<BannerBox>& boxes, DrawnLayout& drawn) {
    for (const auto& box : boxes) {
        drawn.add(fmt::format("banner:{}", box.serial), box.rect, box.label);
    }
}

void add_banners(const std::vector<BannerBox>& boxes, engine::render::RenderFrame& frame) {
    constexpr float edge = 2.0F;
    for (const auto& box : boxes) {
        const std::string path = fmt::format("banner:{}", box.serial);
        engine::render::UiQuad border;
        border.path = path;
        border.widget = "Image";
        border.rect = {box.rect.x, box.rect.y, box.rect.width, box.rect.height};
        border.color = engine::Color{66.0F / 255.0F, 133.0F / 255.0F, 244.0F / 255.0F, 1.0F};
        frame.ui.emplace_back(border);
        // The face is a copy laid over the border and inset by 2 on each side, so the border shows
        // as a rim. It keeps the border's path, the name that note_banners() uses too.
        engine::render::UiQuad face = border;
        face.rect = {box.rect.x + edge, box.rect.y + edge, box.rect.width - 2.0F * edge, box.rect.height - 2.0F * edge};
        face.color = engine::Color{245.0F / 255.0F, 245.0F / 255.0F, 245.0F / 255.0F, 1.0F};
        frame.ui.emplace_back(face);
        engine::render::UiTextRun label;
        label.path = path;
        label.rect = face.rect;
        label.text = box.label;
        // A box 150 high gets 24, one 50 high would get 8 and is held at 12, and one 750 high
        // stops at 40.
        label.size = std::clamp(box.rect.height * 0.16F, 12.0F, 40.0F);  // small print, as a test ad writes it
        label.color = engine::Color{30.0F / 255.0F, 30.0F / 255.0F, 30.0F / 255.0F, 1.0F};
        frame.ui.emplace_back(label);
    }
}

}  // namespace app::window
