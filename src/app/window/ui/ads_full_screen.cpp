/*
 * Draws the topmost full-screen ad of a snapshot and, when a person views it, lets that person
 * earn its reward and close it. On each call draw() matches the ad by serial, works out the
 * seconds left since it first saw the ad open, queues the reward when they run out, and passes the
 * settled values to lay_out_ad(). Between frames the view keeps just the serial, the opening time
 * and two flags; whether the reward has come is read back from the snapshot.
 */
#include "app/window/ui/ads_full_screen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <fmt/format.h>

#include "app/window/ui/ads_banners.h"
#include "engine/core/world.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/network.h"

namespace app::window {

namespace {

using overlay_palette::accent;
using overlay_palette::ink;
using overlay_palette::light;
using overlay_palette::soft_ink;

// A kind that parses to neither rewarded format earns nothing, so its countdown leads only to the
// close button.
bool earns_reward(const std::string& kind) {
    const auto format = platform::ads::parse_ad_format(kind);
    return format == platform::ads::AdFormat::rewarded || format == platform::ads::AdFormat::rewarded_interstitial;
}

// What one frame shows of the ad, settled by draw() beforehand so that lay_out_ad() needs neither
// the clock nor the network.
struct AdOnScreen {
    std::string kind;
    std::string unit;
    bool opened = false;
    int left = -1;  // whole seconds of the countdown; none before it opens
    bool rewarded = false;
    bool closable = false;
};

constexpr engine::Color backdrop_colour{0.06F, 0.07F, 0.09F, 1.0F};
constexpr engine::Color badge_colour{0.24F, 0.26F, 0.30F, 1.0F};
constexpr engine::Color chip_colour{1.0F, 0.80F, 0.22F, 1.0F};
// A thumb's target, whatever the window's size.
constexpr float least_control = 48.0F;

// The top corner that a close button stands in: the right, or the left in a language read right
// to left.
engine::render::UiRect corner(const OverlayMetrics& m, float side) {
    const float top = m.px(32.0F);
    return {m.right_to_left ? m.margin : m.width - m.margin - side, top, side, side};
}

// The ad as the stand-in's test creative shows it, over a backdrop that hides the game and takes
// every tap; its countdown, then its close button, in the top corner.
void lay_out_ad(const engine::World& world, const AdOnScreen& ad, const OverlayMetrics& m, OverlayScreen& screen,
                DrawnLayout& drawn, std::function<void()> close) {
    const engine::render::UiRect whole{0.0F, 0.0F, m.width, m.height};
    screen.add_face("ad", whole, backdrop_colour, 0.0F);
    drawn.add("ad", drawn_rect(whole), ad.kind);

    const float card_width = std::min(m.px(1000.0F), m.width - 2.0F * m.margin);
    const float card_height = m.px(560.0F);
    const engine::render::UiRect card{(m.width - card_width) / 2.0F, (m.height - card_height) / 2.0F, card_width,
                                      card_height};
    screen.add_face("ad", card, overlay_palette::card, m.px(28.0F));
    const float icon = m.px(150.0F);
    screen.add_icon("ad", {card.x + (card.width - icon) / 2.0F, card.y + m.px(56.0F), icon, icon}, "ad", accent);
    const float inset = m.px(40.0F);
    screen.add_text("ad", {card.x + inset, card.y + m.px(240.0F), card.width - 2.0F * inset, m.px(100.0F)},
                    fmt::format("{}: {}", unit_kind_label(ad.unit), ad.kind), m.px(64.0F), ink)
        .bold = true;
    screen.add_text("ad", {card.x + inset, card.y + m.px(350.0F), card.width - 2.0F * inset, m.px(60.0F)}, ad.unit,
                    m.px(34.0F), soft_ink);
    // Three stages: the notice before the ad opens, the badge while seconds are left, and neither
    // at 0. The badge and the close button share a corner but do not meet, since draw() sets
    // closable only when left is 0.
    if (!ad.opened) {
        screen.add_text("ad", {card.x + inset, card.y + m.px(440.0F), card.width - 2.0F * inset, m.px(60.0F)},
                        shown_text(world, "Opening..."), m.px(40.0F), soft_ink);
    } else if (ad.left > 0) {
        const engine::render::UiRect badge = corner(m, m.px(104.0F));
        screen.add_face("ad:countdown", badge, badge_colour, badge.width / 2.0F);
        screen.add_text("ad:countdown", badge, std::to_string(ad.left), m.px(52.0F), light).bold = true;
        drawn.add("ad:countdown", drawn_rect(badge), std::to_string(ad.left));
    }
    if (ad.rewarded) {
        const std::string earned = shown_text(world, "Reward earned");
        // The chip's middle is at 42 + 84 / 2 = 84, level with the badge's at 32 + 104 / 2 = 84,
        // before m.px.
        const engine::render::UiRect chip{(m.width - m.px(460.0F)) / 2.0F, m.px(42.0F), m.px(460.0F), m.px(84.0F)};
        screen.add_face("ad:reward", chip, chip_colour, chip.height / 2.0F);
        const float mark = m.px(48.0F);
        const float mark_x = m.right_to_left ? chip.x + chip.width - m.px(26.0F) - mark : chip.x + m.px(26.0F);
        screen.add_icon("ad:reward", {mark_x, chip.y + (chip.height - mark) / 2.0F, mark, mark}, "check", ink);
        // Room for the mark and its gaps: 26 + 48 + 12 = 86, which leaves 460 - 86 - 20 = 354 for
        // the text. Read right to left the text starts at 20 and ends at 374, 12 short of the mark
        // at 386.
        const float text_from = m.px(26.0F) + mark + m.px(12.0F);
        screen.add_text("ad:reward",
                        {m.right_to_left ? chip.x + m.px(20.0F) : chip.x + text_from, chip.y,
                         chip.width - text_from - m.px(20.0F), chip.height},
                        earned, m.px(38.0F), ink)
            .bold = true;
        drawn.add("ad:reward", drawn_rect(chip), earned);
    }
    if (ad.closable) {
        // The floor matters in a small window: where m.px(120) comes to 36, the button is still 48
        // wide.
        const engine::render::UiRect button = corner(m, std::max(m.px(120.0F), least_control));
        screen.add_control("ad:close", button, light, button.width / 2.0F, std::move(close), true);
        const float cross = button.width * 0.46F;
        screen.add_icon("ad:close",
                        {button.x + (button.width - cross) / 2.0F, button.y + (button.height - cross) / 2.0F, cross,
                         cross},
                        "close", ink);
        drawn.add("ad:close", drawn_rect(button), shown_text(world, "Close"));
    }
}

}  // namespace

// Rounds up, so a watch not yet over reads at least 1: of 5 s, 4.6 s watched gives 1 and 5 s gives
// 0. The 1e-9 absorbs floating-point residue, which could otherwise turn 3.0000000001 s left into
// 4.
int countdown_seconds(double watch_seconds, double watched) {
    const double left = watch_seconds - watched;
    return left <= 0.0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

void FullScreenAdView::draw(engine::World& world, const engine::Json& snapshot, bool person_views,
                            const OverlayMetrics& metrics, OverlayScreen& screen, DrawnLayout& drawn, Uses& uses) {
    const auto& on_screen = snapshot.at("screen");
    if (on_screen.empty()) {
        // Forgetting the ad makes the next one start over, even if it came with the same serial.
        serial_.reset();
        return;
    }
    const auto& ad = on_screen.back();  // the last one shown is on top
    const auto serial = ad.value("serial", std::uint64_t{0});
    const bool opened = ad.value("opened", false);
    const double now = world.clock().real_time();
    // An empty serial_ differs from any serial, so the first ad, like each change of the ad on
    // top, starts with a new countdown and its reward not yet asked for.
    if (serial_ != serial) {
        serial_ = serial;
        seen_open_ = false;
        reward_asked_ = false;
    }
    // The time is taken once, in the first frame that finds the ad open; taking it every frame
    // would hold the countdown at its full length.
    if (opened && !seen_open_) {
        seen_open_ = true;
        opened_at_ = now;
    }
    auto& network = world.service<platform::ads::MobileAds>().network();
    const auto& config = network.config();
    // The -1 of an unopened ad must stay apart from 0, which below allows both the reward and the
    // close button.
    const int left = opened ? countdown_seconds(config.watch_seconds, now - opened_at_) : -1;
    const std::string kind = ad.value("kind", "");
    const bool rewarded = ad.value("rewarded", false);
    // reward_asked_ covers the frames between queuing the reward and the snapshot reporting it;
    // without it each of them would queue another.
    if (person_views && left == 0 && earns_reward(kind) && !rewarded && !reward_asked_ &&
        config.reward_timing != platform::ads::RewardTiming::never) {
        reward_asked_ = true;
        uses.emplace_back([&network] { static_cast<void>(network.reward()); });
    }

    const AdOnScreen shown{kind, ad.value("unit", ""), opened, left, rewarded, person_views && left == 0};
    // lay_out_ad() attaches this action only to a closable ad's button. It holds the network by
    // reference, as the queued reward does, so the network has to outlive both.
    lay_out_ad(world, shown, metrics, screen, drawn, [&network] { static_cast<void>(network.close()); });
}

}  // namespace app::window
