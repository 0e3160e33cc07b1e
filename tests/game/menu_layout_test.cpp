// The menu scene's screens as a player's thumb meets them, on a 16:9 screen, a 20:9 phone with
// camera cut-outs at its sides and a 4:3 tablet: every control of the screen in front is at least
// 48 reference pixels each way, inside the safe area, clear of every other control it can be seen
// with, reached by a tap at its middle and clear of the menu's banners; a pop-up covers the screen
// it opens from.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/render/extract_frame.h"
#include "engine/render/render_frame.h"
#include "engine/ui/ui_layout.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/network.h"
#include "shell_world.h"

namespace menu_layout_test {

namespace {

struct Device {
    const char* name;
    engine::render::Viewport viewport;
    engine::ui::Insets safe;
};

const std::vector<Device>& devices() {
    static const std::vector<Device> all{{"16:9", {1920, 1080}, {}},
                                         {"20:9 with cut-outs", {2400, 1080}, {110.0F, 0.0F, 110.0F, 0.0F}},
                                         {"4:3", {1440, 1080}, {}}};
    return all;
}

// What is shown for one screen: the objects set active, in order, and the screen's own root, whose
// every control must be in reach.
struct Screen {
    const char* name;
    std::vector<std::pair<std::string, bool>> shown;
    std::string root;
    bool under_banners = true;  // the menu's top and bottom banners show over it
};

const std::string menu = game_test::main_panel;
const std::string garage = "/Canvas/Garage_Panel";

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all{
        {"the control choice", {}, "/Canvas/Control_Panel"},
        {"the player panel", {{"/Canvas/Control_Panel", false}, {"/Canvas/Player_Panel", true}}, "/Canvas/Player_Panel"},
        {"the main menu", {{"/Canvas/Control_Panel", false}, {menu, true}}, menu},
        {"the settings", {{"/Canvas/Control_Panel", false}, {menu, true}, {menu + "/Settings_Panel", true}},
         menu + "/Settings_Panel"},
        {"the exit question", {{"/Canvas/Control_Panel", false}, {menu, true}, {menu + "/Exit_Panel", true}},
         menu + "/Exit_Panel"},
        {"the garage", {{"/Canvas/Control_Panel", false}, {menu, true}, {garage, true}}, garage},
        {"the garage with coins short",
         {{"/Canvas/Control_Panel", false}, {menu, true}, {garage, true}, {garage + "/Not_Enough_Msg", true}},
         garage + "/Not_Enough_Msg"},
        {"the ad test panel", {{"/Canvas/Control_Panel", false}, {menu, true}, {"/Canvas/Ad_Test_Panel", true}},
         "/Canvas/Ad_Test_Panel", false},
        {"the alert", {{"/Alert_Canvas/AlertMessage/AlertPanel", true}}, "/Alert_Canvas/AlertMessage/AlertPanel"},
    };
    return all;
}

using engine::render::UiQuad;
using engine::render::UiRect;

bool overlap(const UiRect& a, const UiRect& b) {
    return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
           std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

std::string describe(const UiRect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " by " + std::to_string(static_cast<int>(r.height)) + ")";
}

// The controls' own faces in the frame, each once.
std::vector<UiQuad> controls(const engine::render::RenderFrame& frame) {
    std::vector<UiQuad> found;
    for (const auto& item : frame.ui) {
        const auto* quad = std::get_if<UiQuad>(&item);
        if (quad != nullptr && quad->widget != "Image" && quad->path == quad->control) {
            found.push_back(*quad);
        }
    }
    return found;
}

// A tap at the middle reaches the control itself: nothing drawn later covers it there.
bool in_reach(const engine::render::RenderFrame& frame, const UiQuad& quad) {
    const auto hit = engine::render::hit_at(frame, quad.rect.x + quad.rect.width / 2, quad.rect.y + quad.rect.height / 2);
    return hit && hit->control == quad.path;
}

void check(const engine::render::RenderFrame& frame, const Device& device, const Screen& screen) {
    const float scale = static_cast<float>(device.viewport.height) / 1080.0F;
    const float least = 48.0F * scale - 0.01F;
    const UiRect safe{device.safe.left, device.safe.top,
                      static_cast<float>(device.viewport.width) - device.safe.left - device.safe.right,
                      static_cast<float>(device.viewport.height) - device.safe.top - device.safe.bottom};
    std::vector<UiQuad> seen;
    bool any_of_the_screen = false;
    for (const UiQuad& quad : controls(frame)) {
        const bool own = quad.path.rfind(screen.root + "/", 0) == 0;
        any_of_the_screen = any_of_the_screen || own;
        if (!in_reach(frame, quad)) {
            EXPECT_FALSE(own) << quad.path << " is not what a tap at its middle reaches";
            continue;
        }
        seen.push_back(quad);
        const UiRect& r = quad.rect;
        EXPECT_GE(std::min(r.width, r.height), least) << quad.path << " is too small for a thumb: " << describe(r);
        EXPECT_TRUE(r.x >= safe.x - 0.01F && r.y >= safe.y - 0.01F && r.x + r.width <= safe.x + safe.width + 0.01F &&
                    r.y + r.height <= safe.y + safe.height + 0.01F)
            << quad.path << " leaves the safe area: " << describe(r);
    }
    EXPECT_TRUE(any_of_the_screen) << "no control of " << screen.root << " is drawn";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            EXPECT_FALSE(overlap(seen[i].rect, seen[j].rect))
                << seen[i].path << " " << describe(seen[i].rect) << " overlaps " << seen[j].path << " "
                << describe(seen[j].rect);
        }
    }
}

// The menu scene from a first launch, with the screen's objects shown or hidden and a frame run.
void show(game_test::ShellWorld& w, const Screen& screen) {
    w.start_scene(game::scene_index::menu);
    for (const auto& [path, active] : screen.shown) {
        w.at(path).set_active(active);
    }
    w.step();
}

// Where the menu's two banners (slot 0 at the top, 1 at the bottom) stand: a standard banner,
// centred, in the pixels the ads stand-in's screen density gives it.
std::vector<UiRect> banners(const engine::render::Viewport& viewport) {
    const platform::ads::AdSize size = platform::ads::AdSize::banner();
    const auto density = static_cast<float>(platform::ads::NetworkConfig{}.screen_density);
    const float width = static_cast<float>(size.width) * density;
    const float height = static_cast<float>(size.height) * density;
    const float x = (static_cast<float>(viewport.width) - width) / 2.0F;
    return {UiRect{x, 0.0F, width, height}, UiRect{x, static_cast<float>(viewport.height) - height, width, height}};
}

}  // namespace

TEST(MenuLayout, EveryScreenKeepsItsControlsApartInsideTheSafeAreaAndInReach) {
    for (const Screen& screen : screens()) {
        game_test::ShellWorld w;
        show(w, screen);
        for (const Device& device : devices()) {
            SCOPED_TRACE(std::string(screen.name) + " on " + device.name);
            check(engine::render::extract_frame(w.world, device.viewport, device.safe), device, screen);
        }
    }
}

// On every screen, 4:3 tablets as much as wide phones, the banners cover no control the screen
// shows and none of its words.
TEST(MenuLayout, TheBannersCoverNoControlAndNoTextOnAnyScreen) {
    for (const Screen& screen : screens()) {
        if (!screen.under_banners) {
            continue;
        }
        game_test::ShellWorld w;
        show(w, screen);
        for (const Device& device : devices()) {
            SCOPED_TRACE(std::string(screen.name) + " on " + device.name);
            const auto frame = engine::render::extract_frame(w.world, device.viewport, device.safe);
            for (const UiRect& banner : banners(device.viewport)) {
                for (const UiQuad& quad : controls(frame)) {
                    EXPECT_FALSE(in_reach(frame, quad) && overlap(quad.rect, banner))
                        << quad.path << " " << describe(quad.rect) << " is under a banner " << describe(banner);
                }
                for (const auto& item : frame.ui) {
                    const auto* text = std::get_if<engine::render::UiTextRun>(&item);
                    EXPECT_FALSE(text != nullptr && !text->text.empty() && text->path.rfind(screen.root + "/", 0) == 0 &&
                                 overlap(text->rect, banner))
                        << text->path << " " << describe(text->rect) << " is under a banner " << describe(banner);
                }
            }
        }
    }
}

// A pop-up lies over the whole screen it opens from: drawn after every control of it, its dim
// backdrop takes the taps that would reach them.
TEST(MenuLayout, APopUpCoversEveryControlOfTheScreenBelowIt) {
    for (const Screen& screen : screens()) {
        if (screen.shown.size() < 3 && screen.root.find("Alert") == std::string::npos) {
            continue;  // a screen of its own, not one over another
        }
        game_test::ShellWorld w;
        show(w, screen);
        for (const Device& device : devices()) {
            SCOPED_TRACE(std::string(screen.name) + " on " + device.name);
            const auto frame = engine::render::extract_frame(w.world, device.viewport, device.safe);
            for (const UiQuad& quad : controls(frame)) {
                if (quad.path.rfind(screen.root + "/", 0) != 0) {
                    EXPECT_FALSE(in_reach(frame, quad)) << quad.path << " " << describe(quad.rect)
                                                        << " still takes a tap over " << screen.root;
                }
            }
        }
    }
}

// A bus not yet owned shows its price and Buy where Select stood, under the bus, the price as large
// as any label of the garage.
TEST(MenuLayout, TheGaragesPriceTagStandsUnderTheBusClearOfEveryControl) {
    game_test::ShellWorld w;
    w.start_scene(game::scene_index::menu);
    w.at("/Canvas/Control_Panel").set_active(false);
    w.at(menu).set_active(true);
    w.at(garage).set_active(true);
    w.step();
    ASSERT_TRUE(w.click(garage + "/Bus_Buttons/Bus_3"));
    w.step();
    for (const Device& device : devices()) {
        SCOPED_TRACE(device.name);
        const auto frame = engine::render::extract_frame(w.world, device.viewport, device.safe);
        const auto price = std::find_if(frame.ui.begin(), frame.ui.end(), [](const auto& item) {
            const auto* quad = std::get_if<UiQuad>(&item);
            return quad != nullptr && quad->path == garage + "/Price_Tag";
        });
        ASSERT_NE(price, frame.ui.end()) << "the price tag is not drawn";
        const UiRect tag = std::get<UiQuad>(*price).rect;
        // The price, as the game writes it, reads at least as large as every other label of the garage.
        float price_size = 0.0F;
        float largest_label = 0.0F;
        for (const auto& item : frame.ui) {
            const auto* text = std::get_if<engine::render::UiTextRun>(&item);
            if (text == nullptr || text->path.rfind(garage + "/", 0) != 0 || text->path == garage + "/Title") {
                continue;
            }
            if (text->path == garage + "/Price_Tag/Price_Text") {
                EXPECT_EQ(text->text, "3K$");
                price_size = text->size;
            } else {
                largest_label = std::max(largest_label, text->size);
            }
        }
        EXPECT_GE(price_size, largest_label) << "the price reads smaller than the garage's other labels";
        for (const UiQuad& quad : controls(frame)) {
            if (quad.path.rfind(garage + "/", 0) == 0) {
                EXPECT_FALSE(overlap(tag, quad.rect)) << quad.path << " is under the price tag";
            }
        }
        check(frame, device, Screen{"the garage, a bus for sale", {}, garage});
    }
}

}  // namespace menu_layout_test
