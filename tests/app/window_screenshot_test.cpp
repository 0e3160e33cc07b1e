// The window played from launch by script under a virtual X display: each screenshot shows
// something (not one flat colour), and the splash's top banner is drawn where the SDK's view says.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <stb_image.h>

#include "app/run_game.h"
#include "app/window/ads_banners.h"
#include "common/temp_dir.h"
#include "engine/core/world.h"
#include "platform/ads/mobile_ads.h"

namespace window_screenshot_test {
namespace {

namespace fs = std::filesystem;

constexpr int window_width = 1280;
constexpr int window_height = 720;
constexpr double splash_seconds = 6.3;

struct ScreenshotPixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    [[nodiscard]] double luminance(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3U;
        return 0.299 * rgb[i] + 0.587 * rgb[i + 1] + 0.114 * rgb[i + 2];
    }
    // Mean and variance of the luminance over a rectangle.
    [[nodiscard]] std::pair<double, double> stats(int x0, int y0, int x1, int y1) const {
        double sum = 0.0;
        double squares = 0.0;
        double n = 0.0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const double l = luminance(x, y);
                sum += l;
                squares += l * l;
                n += 1.0;
            }
        }
        const double mean = n > 0.0 ? sum / n : 0.0;
        return {mean, n > 0.0 ? squares / n - mean * mean : 0.0};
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

// The SDK's view of the banners at the splash shot's time, from the same run played headless.
app::window::BannerBox splash_top_banner(const fs::path& data_dir) {
    app::RunOptions options;
    options.scenes = BUSGAME_SOURCE_DATA;
    options.data_dir = data_dir;
    options.fresh = true;
    auto opened = app::GameRun::open(options);
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<app::GameRun>>(opened));
    app::GameRun& run = *std::get<std::unique_ptr<app::GameRun>>(opened);
    run.begin();
    while (run.world().clock().real_time() + 1e-9 < splash_seconds && run.step()) {
    }
    const auto boxes = app::window::banner_boxes(run.world().service<platform::ads::MobileAds>().snapshot(),
                                                 window_width, window_height);
    EXPECT_FALSE(boxes.empty());
    return boxes.empty() ? app::window::BannerBox{} : boxes.front();
}

}  // namespace
}  // namespace window_screenshot_test

using namespace window_screenshot_test;

TEST(WindowScreenshots, FromLaunchEachShowsSomethingAndTheBannerIsWhereItsViewSays) {
    if (!xvfb_present()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    }
    const fixtures::TempDir dir;
    const std::vector<std::pair<std::string, double>> shots{
        {"splash", splash_seconds}, {"control_choice", 7.4}, {"player_panel", 7.65}, {"main_menu", 8.15}, {"ad_overlay", 13.0}, {"cut_scene", 16.2}, {"driving", 27.0}};
    // The system's display libraries (D-Bus, and the X and GL drivers SDL loads and unloads) keep
    // allocations past the end of the process, which a leak check would take for the window's; the
    // address and undefined-behaviour checks stay on.
    std::string command = fmt::format("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 timeout 300 xvfb-run -a -s '-screen 0 {}x{}x24' '{}' --fresh --data-dir '{}' --script '{}'",
                                      window_width, window_height, BUSGAME_PLAY_EXE, (dir.path() / "window-data").string(),
                                      std::string(BUSGAME_WINDOW_SCRIPTS) + "/from_launch.play");
    for (const auto& [name, seconds] : shots) {
        command += fmt::format(" --screenshot-at {}:'{}'", seconds, (dir.path() / (name + ".png")).string());
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const auto& [name, seconds] : shots) {
        SCOPED_TRACE(name);
        const ScreenshotPixels shot = read_screenshot_png(dir.path() / (name + ".png"));
        ASSERT_EQ(shot.width, window_width);
        ASSERT_EQ(shot.height, window_height);
        EXPECT_GT(shot.stats(0, 0, shot.width, shot.height).second, 50.0) << "a flat picture";
    }

    // The banner's inside is its own even fill, unlike the splash just below it.
    const app::window::BannerBox banner = splash_top_banner(dir.path() / "headless-data");
    const ScreenshotPixels splash = read_screenshot_png(dir.path() / "splash.png");
    const auto& r = banner.rect;
    const int x0 = static_cast<int>(r.x) + 6;
    const int x1 = static_cast<int>(r.x + r.width) - 6;
    const int y0 = static_cast<int>(r.y) + 6;
    const int y1 = static_cast<int>(r.y + r.height) - 6;
    const auto [inside, inside_variance] = splash.stats(x0, y0, x1, (y0 + y1) / 2 - 8);
    const auto [below, below_variance] = splash.stats(x0, y1 + 14, x1, y1 + 40);
    EXPECT_LT(inside_variance, 25.0) << "the banner's fill is not even at " << r.x << "," << r.y;
    EXPECT_GT(std::abs(inside - below), 20.0) << "no banner edge at " << r.x << "," << r.y << " " << r.width << "x"
                                              << r.height;
    static_cast<void>(below_variance);
}
