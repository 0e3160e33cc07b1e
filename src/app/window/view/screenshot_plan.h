#pragma once
// The screenshots a scripted window run is asked for: `--screenshot-at SECONDS:FILE.png`, each
// taken on the first drawn frame at or past its simulated time.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app::window {

struct ScreenshotRequest {
    double seconds = 0.0;  // simulated real time
    std::filesystem::path file;
};

// "12.5:shots/menu.png", or why it is not one.
[[nodiscard]] std::variant<ScreenshotRequest, std::string> parse_screenshot_request(std::string_view text);

class ScreenshotPlan {
public:
    explicit ScreenshotPlan(std::vector<ScreenshotRequest> requests);

    // The requests due at simulated time `now`, earliest first; each is handed out once.
    [[nodiscard]] std::vector<ScreenshotRequest> due(double now);
    // Whether a request is due at `now`, handing none out.
    [[nodiscard]] bool any_due(double now) const;
    // Those never due (the run ended first).
    [[nodiscard]] const std::vector<ScreenshotRequest>& pending() const { return pending_; }

private:
    std::vector<ScreenshotRequest> pending_;  // latest first, so the next due is at the back
};

}  // namespace app::window
