#pragma once
// The simulated ad network and viewer behind the SDK stand-in. The network decides, per format,
// what a load finds (an ad, no fill, a load error, or no answer at all) and how long it takes; the
// viewer is the person in front of the screen, who watches a shown full-screen ad, earns its
// reward and closes it. Both are deterministic: a fill rate between 0 and 1 draws from the world's
// random numbers, once per request, and nothing else does.
//
// With the automatic viewer a shown ad opens at the next main-thread queue run, pays, is watched
// for `watch_seconds` of real time, then earns its reward and closes (in the configured order).
// With the manual viewer the ad opens the same way and then waits for `reward()`, `paid()` and
// `close()`, which act on the ad on screen at once (the console is the viewer).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"

namespace engine {
class World;
}

namespace platform::ads {

class Viewer;

// What the network answers to one load request.
struct LoadOutcome {
    enum class Kind { fill, error, none };

    Kind kind = Kind::fill;
    LoadErrorCode error = LoadErrorCode::no_fill;  // with Kind::error
    double fill_rate = 1.0;                        // with Kind::fill: the chance to fill; a miss is no fill

    [[nodiscard]] static LoadOutcome fill(double rate = 1.0) { return {Kind::fill, LoadErrorCode::no_fill, rate}; }
    [[nodiscard]] static LoadOutcome no_fill() { return failing(LoadErrorCode::no_fill); }
    [[nodiscard]] static LoadOutcome failing(LoadErrorCode code) { return {Kind::error, code, 1.0}; }
    // The completion receives neither an ad nor an error (a banner hears nothing at all).
    [[nodiscard]] static LoadOutcome nothing() { return {Kind::none, LoadErrorCode::no_fill, 1.0}; }

    friend bool operator==(const LoadOutcome&, const LoadOutcome&) = default;
};
// "fill", "fill 0.25", "no-fill", "error 2", "none": as the console's `adnet` writes them.
[[nodiscard]] std::string to_string(const LoadOutcome& outcome);

enum class ViewerMode { automatic, manual };
enum class RewardTiming { before_close, after_close, never };
[[nodiscard]] std::string_view to_string(ViewerMode mode);      // "auto", "manual"
[[nodiscard]] std::string_view to_string(RewardTiming timing);  // "before-close", "after-close", "never"
[[nodiscard]] std::optional<ViewerMode> parse_viewer_mode(std::string_view name);
[[nodiscard]] std::optional<RewardTiming> parse_reward_timing(std::string_view name);
// "unknown", "estimated", "publisher-provided", "precise"
[[nodiscard]] std::string_view to_string(AdValuePrecision precision);
[[nodiscard]] std::optional<AdValuePrecision> parse_precision(std::string_view name);

struct FormatConfig {
    LoadOutcome outcome;
    double load_latency = 1.0;  // real seconds from the request to its answer

    friend bool operator==(const FormatConfig&, const FormatConfig&) = default;
};

struct NetworkConfig {
    static constexpr std::size_t format_count = 5;

    double start_latency = 0.5;  // real seconds from the SDK's start to its completion
    bool start_fails = false;    // the completion then receives no status
    std::array<FormatConfig, format_count> formats{};

    ViewerMode viewer = ViewerMode::automatic;
    double watch_seconds = 5.0;
    RewardTiming reward_timing = RewardTiming::before_close;
    // When set, every show fails to open with this code instead of opening.
    std::optional<ShowErrorCode> show_failure;
    AdValue paid{1000, "USD", AdValuePrecision::precise};
    Reward reward{"Reward", 1};

    double screen_density = 2.625;  // pixels per density-independent unit
    int screen_width_dp = 411;      // the whole width, for adaptive banners

    [[nodiscard]] FormatConfig& format(AdFormat f) { return formats.at(static_cast<std::size_t>(f)); }
    [[nodiscard]] const FormatConfig& format(AdFormat f) const { return formats.at(static_cast<std::size_t>(f)); }

    friend bool operator==(const NetworkConfig&, const NetworkConfig&) = default;
};

// What the network decided for one request: after `latency` real seconds, an ad (`error` and
// `nothing` unset), an error, or nothing.
struct LoadAnswer {
    std::optional<AdError> error;
    bool nothing = false;
    double latency = 0;
    bool test_unit = false;
};

// The failure of a manual viewer's action, said in a sentence; none when it acted.
using ViewerRefusal = std::optional<std::string>;

class Network {
public:
    Network(engine::World& world, Viewer& viewer);
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    [[nodiscard]] const NetworkConfig& config() const { return config_; }
    // Replaces the whole configuration (the runner's `--ads` file).
    void configure(NetworkConfig config);

    // Each change is written to the event log as `ads_network`. Times are real seconds, 0 or more.
    void set_outcome(AdFormat format, LoadOutcome outcome);
    void set_load_latency(AdFormat format, double seconds);
    void set_start_latency(double seconds);
    void set_start_fails(bool fails);
    void set_viewer(ViewerMode mode);
    void set_watch_seconds(double seconds);
    void set_reward_timing(RewardTiming timing);
    void set_show_failure(std::optional<ShowErrorCode> failure);
    void set_paid_value(AdValue value);

    // ---- the manual viewer, acting on the ad on screen (the last one shown) ----------------------
    ViewerRefusal reward();
    ViewerRefusal close();
    // Makes the ad on screen fail to open; only before it has opened.
    ViewerRefusal fail_show();
    ViewerRefusal paid(std::int64_t value_micros, std::string currency_code);

    // Decides one load request for `unit_id` (drawing when the fill rate asks for it).
    [[nodiscard]] LoadAnswer answer(AdFormat format, const std::string& unit_id);

private:
    void note(std::string_view setting, const std::string& value);

    engine::World& world_;
    Viewer& viewer_;
    NetworkConfig config_;
};

}  // namespace platform::ads
