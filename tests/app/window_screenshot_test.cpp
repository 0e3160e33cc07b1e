// The window played from launch to the first level's win panel by script under a virtual X
// display: each screenshot shows something (not one flat colour), every banner is drawn where the
// SDK's view of it says, and while a voice line plays its subtitle band is drawn where the state
// puts it. The state at each picture comes from the same script played again headless.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>
#include <stb_image.h>

#include "app/console/script.h"
#include "app/run_game.h"
#include "app/window/ui/ads_banners.h"
#include "app/window/ui/overlay.h"
#include "app/window/view/view_bus.h"
#include "app/window/view/view_figure.h"
#include "app/window/view/view_frame.h"
#include "app/window/view/view_world.h"
#include "common/temp_dir.h"
#include "engine/components/rendering.h"
#include "engine/components/subtitle.h"
#include "engine/core/world.h"
#include "engine/render/extract_frame.h"
#include "platform/ads/mobile_ads.h"

namespace window_screenshot_test {
namespace {

namespace fs = std::filesystem;

constexpr int window_width = 1280;
constexpr int window_height = 720;

// The simulated seconds the script marks, and the picture taken at each.
struct ScreenshotShot {
    std::string name;
    double seconds = 0.0;
};

const std::vector<ScreenshotShot>& screenshot_shots() {
    static const std::vector<ScreenshotShot> shots{
        {"splash", 6.3},       {"control_choice", 7.4}, {"player_panel", 7.65}, {"main_menu", 8.15},
        {"garage", 8.7},       {"ad_overlay", 13.5},    {"cut_scene", 16.7},    {"rewarded_ad", 17.2},
        {"driving", 24.0},     {"subtitles", 83.0},     {"win_panel", 146.1}};
    return shots;
}

std::string screenshot_script() { return std::string(BUSGAME_WINDOW_SCRIPTS) + "/from_launch.play"; }

struct ScreenshotPixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    [[nodiscard]] double luminance(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3U;
        return 0.299 * rgb[i] + 0.587 * rgb[i + 1] + 0.114 * rgb[i + 2];
    }
    // Mean and variance of the luminance over a rectangle, and the share of its pixels darker
    // than `dark`.
    struct Stats {
        double mean = 0.0;
        double variance = 0.0;
        double dark_share = 0.0;
    };
    [[nodiscard]] Stats stats(int x0, int y0, int x1, int y1, double dark = 0.0) const {
        double sum = 0.0;
        double squares = 0.0;
        double darker = 0.0;
        double n = 0.0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const double l = luminance(x, y);
                sum += l;
                squares += l * l;
                darker += l < dark ? 1.0 : 0.0;
                n += 1.0;
            }
        }
        if (n == 0.0) {
            return {};
        }
        const double mean = sum / n;
        return {mean, squares / n - mean * mean, darker / n};
    }
};

ScreenshotPixels read_screenshot_png(const fs::path& file) {
    ScreenshotPixels out;
    int channels = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> data(
        stbi_load(file.string().c_str(), &out.width, &out.height, &channels, 3), &stbi_image_free);
    if (data) {
        out.rgb.assign(data.get(), data.get() + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3U);
    }
    return out;
}

bool xvfb_present() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// A Dear ImGui context of the window's size, with the default font the window draws with, so the
// overlay lays out as it does there; nothing is rendered.
class ScreenshotImGui {
public:
    ScreenshotImGui() : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(static_cast<float>(window_width), static_cast<float>(window_height));
        io.DeltaTime = 1.0F / 60.0F;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ScreenshotImGui(const ScreenshotImGui&) = delete;
    ScreenshotImGui& operator=(const ScreenshotImGui&) = delete;
    ~ScreenshotImGui() { ImGui::DestroyContext(context_); }

private:
    ImGuiContext* context_;
};

// A pixel the state says has a colour: where a model's part is, or one of many points on its
// body, of which many must show its paint.
struct ScreenshotSpot {
    ImVec2 at;
    ImU32 colour = 0;
    std::string what;
};

// A screen's model on show (the garage's bus) as the window frames it: its paint and parts.
struct ScreenshotModel {
    std::string path;
    ImU32 paint = 0;
    std::vector<ScreenshotSpot> body;   // points along the middle of its body
    std::vector<ScreenshotSpot> parts;  // the middle of each active part
};

std::vector<ScreenshotModel> screenshot_models(const engine::World& world) {
    const app::window::ViewFrame frame = app::window::follow_camera(
        world, app::window::world_frame(world), {static_cast<float>(window_width), static_cast<float>(window_height)});
    std::vector<ScreenshotModel> models;
    for (const auto& instances : app::window::models_on_show(world)) {
        const app::window::BusLook bus = app::window::bus_look(instances);
        ScreenshotModel model;
        model.path = bus.path;
        model.paint = bus.paint;
        const engine::Vec3 at = bus.placement.position;
        const engine::Vec3 along = bus.placement.heading;
        const engine::Vec3 across{along.z, 0.0F, -along.x};
        for (float l = -5.0F; l <= 5.0F; l += 1.0F) {
            for (float w = -1.0F; w <= 1.0F; w += 0.5F) {
                model.body.push_back({frame.to_screen(at + along * l + across * w), model.paint, "body"});
            }
        }
        for (const app::window::BusPart& part : bus.parts) {
            model.parts.push_back({frame.to_screen(part.position), part.colour, part.path});
        }
        models.push_back(std::move(model));
    }
    return models;
}

// What the state says is on screen at a picture's time.
struct ScreenshotState {
    bool full_screen_ad = false;  // over everything else the overlay draws
    std::vector<app::window::BannerBox> banners;  // empty while a full-screen ad covers them
    std::vector<std::string> subtitles;
    std::optional<app::window::DrawnRect> subtitle_band;
    std::optional<app::window::DrawnRect> ad_countdown;  // a full-screen ad's round badge
    std::vector<ScreenshotModel> models;
    bool model_drawn_as_picture = false;  // by a panel, as a placeholder
    // Where the screens' UI lies opaque over the world, hiding what is below it.
    std::vector<engine::render::UiRect> opaque_ui;

    [[nodiscard]] bool hidden_by_ui(const ImVec2& at) const {
        return std::any_of(opaque_ui.begin(), opaque_ui.end(), [&](const auto& r) { return r.contains(at.x, at.y); });
    }
};

// The script played headless, the overlay laid out over the world at the first frame at or past
// each picture's time, as the window takes its pictures.
std::map<std::string, ScreenshotState> screenshot_states(const fs::path& data_dir) {
    app::RunOptions options;
    options.scenes = BUSGAME_SOURCE_DATA;
    options.data_dir = data_dir;
    options.fresh = true;
    options.script = screenshot_script();
    auto opened = app::GameRun::open(options);
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<app::GameRun>>(opened));
    app::GameRun& run = *std::get<std::unique_ptr<app::GameRun>>(opened);
    const ScreenshotImGui imgui;
    app::window::Overlay overlay(run.world(), false);
    std::map<std::string, ScreenshotState> states;
    const auto note_due = [&]() {
        for (const ScreenshotShot& shot : screenshot_shots()) {
            if (states.contains(shot.name) || run.world().clock().real_time() + 1e-9 < shot.seconds) {
                continue;
            }
            ImGui::NewFrame();
            overlay.draw();
            ImGui::Render();
            ScreenshotState state;
            auto& ads = run.world().service<platform::ads::MobileAds>();
            state.full_screen_ad = ads.full_screen_ad_on_screen();
            if (!state.full_screen_ad) {
                state.banners = app::window::banner_boxes(ads.snapshot(), window_width, window_height);
            }
            state.subtitles = engine::active_subtitles(run.world());
            if (const app::window::DrawnItem* band = overlay.drawn().find("subtitles")) {
                state.subtitle_band = band->rect;
            }
            if (const app::window::DrawnItem* badge = overlay.drawn().find("ad:countdown")) {
                state.ad_countdown = badge->rect;
            }
            state.models = screenshot_models(run.world());
            for (const ScreenshotModel& model : state.models) {
                state.model_drawn_as_picture |= overlay.drawn().find(model.path + "/Body") != nullptr;
            }
            const auto frame = engine::render::extract_frame(run.world(), {window_width, window_height});
            for (const auto& item : frame.ui) {
                const auto* quad = std::get_if<engine::render::UiQuad>(&item);
                if (quad != nullptr && quad->icon.empty() && quad->color.a >= 1.0F && !quad->fill && !quad->clip) {
                    state.opaque_ui.push_back(quad->rect);
                }
            }
            states.emplace(shot.name, std::move(state));
        }
    };
    const std::function<void()> begin = [&]() {
        run.begin();
        note_due();
    };
    const std::function<bool()> step = [&]() {
        const bool more = run.step();
        note_due();
        return more;
    };
    std::ostringstream failures;
    EXPECT_EQ(app::console::run(*run.script(), run.world(), failures, begin, step), 0) << failures.str();
    run.finish();
    return states;
}

struct ScreenshotBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

ScreenshotBox screenshot_box(const app::window::DrawnRect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width), static_cast<int>(r.y + r.height)};
}

// The banner's inside is its own even fill, unlike what lies just past its inner edge (below a
// banner at the top, above one at the bottom).
void expect_banner_drawn(const ScreenshotPixels& shot, const app::window::BannerBox& banner) {
    const ScreenshotBox b = screenshot_box(banner.rect);
    const int x0 = b.x0 + 6;
    const int x1 = b.x1 - 6;
    const int y0 = b.y0 + 6;
    const int y1 = b.y1 - 6;
    const bool at_top = b.y0 < window_height / 2;
    const auto inside = at_top ? shot.stats(x0, y0, x1, (y0 + y1) / 2 - 8) : shot.stats(x0, (y0 + y1) / 2 + 8, x1, y1);
    const auto beyond = at_top ? shot.stats(x0, y1 + 14, x1, y1 + 40) : shot.stats(x0, y0 - 40, x1, y0 - 14);
    const std::string where = fmt::format("banner {} at {},{} {}x{}", banner.serial, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    EXPECT_LT(inside.variance, 25.0) << where << ": its fill is not even";
    EXPECT_GT(std::abs(inside.mean - beyond.mean), 20.0) << where << ": no edge";
}

// The ad's countdown badge is a round grey face on the ad's near-black backdrop: lighter beside
// its number than the backdrop just past its edge.
void expect_countdown_drawn(const ScreenshotPixels& shot, const app::window::DrawnRect& badge) {
    const ScreenshotBox b = screenshot_box(badge);
    const int middle = (b.y0 + b.y1) / 2;
    const int width = b.x1 - b.x0;
    const auto face = shot.stats(b.x0 + width * 18 / 100, middle - 4, b.x0 + width * 30 / 100, middle + 4);
    const auto past = shot.stats(b.x0 - 14, middle - 4, b.x0 - 4, middle + 4);
    EXPECT_GT(face.mean, past.mean + 25.0) << fmt::format("the ad's countdown at {},{} is not drawn", b.x0, b.y0);
}

// The band is a dark background over the whole width: within it nearly every pixel is dark but
// the letters, just above it the scene is not.
void expect_subtitle_band_drawn(const ScreenshotPixels& shot, const app::window::DrawnRect& band) {
    constexpr double dark = 60.0;
    const ScreenshotBox b = screenshot_box(band);
    const auto inside = shot.stats(b.x0, b.y0 + 1, b.x1, b.y1 - 1, dark);
    const auto above = shot.stats(b.x0, b.y0 - 12, b.x1, b.y0 - 2, dark);
    const std::string where = fmt::format("the subtitle band at y {} to {}", b.y0, b.y1);
    EXPECT_GT(inside.dark_share, 0.8) << where << " is not drawn";
    EXPECT_LT(above.dark_share, 0.5) << where << ": the scene above it is dark too, so no edge";
}

bool screenshot_colour_at(const ScreenshotPixels& shot, const ScreenshotSpot& spot) {
    const int x = static_cast<int>(spot.at.x);
    const int y = static_cast<int>(spot.at.y);
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) {
        return false;
    }
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(x)) * 3U;
    const ImVec4 want = ImGui::ColorConvertU32ToFloat4(spot.colour);
    const auto near = [](unsigned char got, float wanted) { return std::abs(static_cast<float>(got) - wanted * 255.0F) <= 3.0F; };
    return near(shot.rgb[i], want.x) && near(shot.rgb[i + 1], want.y) && near(shot.rgb[i + 2], want.z);
}

// Each active part shows in its colour where it is on the model, and the body in its paint (much
// of its middle: the parts cover the rest), wherever the screens' UI does not lie over it.
void expect_model_drawn(const ScreenshotPixels& shot, const ScreenshotModel& model, const ScreenshotState& state) {
    for (const ScreenshotSpot& part : model.parts) {
        if (!state.hidden_by_ui(part.at)) {
            EXPECT_TRUE(screenshot_colour_at(shot, part))
                << part.what << " is not drawn in its colour at " << part.at.x << "," << part.at.y;
        }
    }
    std::vector<ScreenshotSpot> seen;
    std::copy_if(model.body.begin(), model.body.end(), std::back_inserter(seen),
                 [&](const ScreenshotSpot& spot) { return !state.hidden_by_ui(spot.at); });
    const auto painted = std::count_if(seen.begin(), seen.end(),
                                       [&](const ScreenshotSpot& spot) { return screenshot_colour_at(shot, spot); });
    EXPECT_GE(static_cast<double>(painted), 0.4 * static_cast<double>(seen.size()))
        << model.path << ": its body is not in its paint";
}

}  // namespace
}  // namespace window_screenshot_test

using namespace window_screenshot_test;

TEST(WindowScreenshots, FromLaunchToTheWinPanelEachShowsWhatTheStateSays) {
    if (!xvfb_present()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    }
    const fixtures::TempDir dir;
    // The system's display libraries (D-Bus, and the X and GL drivers SDL loads and unloads) keep
    // allocations past the end of the process, which a leak check would take for the window's; the
    // address and undefined-behaviour checks stay on.
    // Only the photographed frames are drawn: the pictures are what the test reads, and drawing the
    // eight thousand frames between them cost it nine tenths of its time.
    std::string command = fmt::format("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 timeout 300 xvfb-run -a -s '-screen 0 {}x{}x24' '{}' --fresh --data-dir '{}' --script '{}' --draw-only-screenshots",
                                      window_width, window_height, BUSGAME_PLAY_EXE, (dir.path() / "window-data").string(),
                                      screenshot_script());
    for (const auto& [name, seconds] : screenshot_shots()) {
        command += fmt::format(" --screenshot-at {}:'{}'", seconds, (dir.path() / (name + ".png")).string());
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto states = screenshot_states(dir.path() / "headless-data");
    for (const auto& [name, seconds] : screenshot_shots()) {
        SCOPED_TRACE(fmt::format("{} at {} s", name, seconds));
        const ScreenshotPixels shot = read_screenshot_png(dir.path() / (name + ".png"));
        ASSERT_EQ(shot.width, window_width);
        ASSERT_EQ(shot.height, window_height);
        EXPECT_GT(shot.stats(0, 0, shot.width, shot.height).variance, 50.0) << "a flat picture";
        ASSERT_TRUE(states.contains(name)) << "the headless run ended before it";
        const ScreenshotState& state = states.at(name);
        for (const auto& banner : state.banners) {
            expect_banner_drawn(shot, banner);
        }
        EXPECT_EQ(state.subtitle_band.has_value(), !state.subtitles.empty());
        if (state.subtitle_band && !state.full_screen_ad) {
            expect_subtitle_band_drawn(shot, *state.subtitle_band);
        }
        if (state.ad_countdown) {
            expect_countdown_drawn(shot, *state.ad_countdown);
        }
        for (const ScreenshotModel& model : state.models) {
            expect_model_drawn(shot, model, state);
        }
        EXPECT_FALSE(state.model_drawn_as_picture) << "a model on show is drawn as a placeholder";
    }
    // The pictures the script means to show: both banners on the splash, none over the ads, and
    // the voice lines it times.
    EXPECT_EQ(states.at("splash").banners.size(), 2U);
    EXPECT_TRUE(states.at("ad_overlay").banners.empty());
    EXPECT_TRUE(states.at("rewarded_ad").banners.empty());
    EXPECT_TRUE(states.at("ad_overlay").ad_countdown || states.at("rewarded_ad").ad_countdown)
        << "a full-screen ad counts down in a picture";
    EXPECT_EQ(states.at("subtitles").subtitles.size(), 2U);
    // The garage shows the one bus on show, in the red chosen there, with the hood chosen there.
    const auto& garage_models = states.at("garage").models;
    ASSERT_EQ(garage_models.size(), 1U);
    EXPECT_EQ(garage_models.front().paint, IM_COL32(255, 0, 0, 255));
    EXPECT_TRUE(std::any_of(garage_models.front().parts.begin(), garage_models.front().parts.end(),
                            [](const ScreenshotSpot& part) { return part.what.ends_with("/Hoods/Hood_3"); }));
}
