/*
 * Parses screenshot requests and hands them out as simulated time passes. The constructor orders
 * the requests so that the next one due is at the back, any_due looks at that one alone, and due
 * pops from the back until any_due says no. A request popped this way is gone from the plan, and
 * what is left is what pending reports.
 */
#include "app/window/view/screenshot_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "app/window/view/frame_pacer.h"

namespace app::window {

std::variant<ScreenshotRequest, std::string> parse_screenshot_request(std::string_view text) {
    // The first colon splits the text, so the file name may hold further ones.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        return fmt::format("expected SECONDS:FILE.png, found \"{}\"", text);
    }
    const std::string_view seconds_text = text.substr(0, colon);
    const std::string_view file = text.substr(colon + 1);
    double seconds = -1.0;
    const auto [end, error] = std::from_chars(seconds_text.data(), seconds_text.data() + seconds_text.size(), seconds);
    // from_chars stops at the first character it cannot use, so "12.5s" is caught by the check on
    // the end. It also reads "inf" and "nan", hence the finite check.
    if (error != std::errc{} || end != seconds_text.data() + seconds_text.size() || !std::isfinite(seconds) ||
        seconds < 0.0) {
        return fmt::format("expected simulated seconds (0 or more) before the colon, found \"{}\"", seconds_text);
    }
    if (file.size() < 5 || file.substr(file.size() - 4) != ".png") {
        return fmt::format("expected a .png file after the colon, found \"{}\"", file);
    }
    return ScreenshotRequest{seconds, std::filesystem::path(file)};
}

ScreenshotPlan::ScreenshotPlan(std::vector<ScreenshotRequest> requests) : pending_(std::move(requests)) {
    // The stable sort and the reversal together hand out requests for the same time in the order
    // they were given.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.seconds < b.seconds; });
    std::reverse(pending_.begin(), pending_.end());
}

namespace {

// Frames fall on multiples of 1/60 s; a time between two frames is due on the later one.
constexpr double due_slack = FramePacer::step_seconds * 1e-3;

}  // namespace

bool ScreenshotPlan::any_due(double now) const { return !pending_.empty() && pending_.back().seconds <= now + due_slack; }

std::vector<ScreenshotRequest> ScreenshotPlan::due(double now) {
    std::vector<ScreenshotRequest> out;
    while (any_due(now)) {
        out.push_back(std::move(pending_.back()));
        pending_.pop_back();
    }
    return out;
}

}  // namespace app::window
