/*
 * Holds the simulated network's settings and decides from them what each load request gets.
 * Setters change the configuration and log the new value; answer() reads it when a request is made
 * and returns the result with its latency, leaving the waiting to the caller. A later change
 * therefore affects new requests, not answers already given. The text forms of the settings serve
 * the log and are read back by the parse functions, while the manual viewer's actions pass
 * straight through to the Viewer.
 */
#include "platform/ads/network.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/core/name_table.h"
#include "engine/core/world.h"
#include "platform/ads/unit_ids.h"
#include "platform/ads/viewer.h"

namespace platform::ads {

namespace {

// The order must follow the numeric values of AdValuePrecision, because to_string() uses them as
// the index; a value past the last name makes at() throw.
constexpr std::array<std::string_view, 4> precision_names{"unknown", "estimated", "publisher-provided", "precise"};

std::string load_message(LoadErrorCode code) {
    switch (code) {
        case LoadErrorCode::internal_error:
            return "Internal error.";
        case LoadErrorCode::invalid_request:
            return "Invalid request.";
        case LoadErrorCode::network_error:
            return "Network error.";
        case LoadErrorCode::no_fill:
            return "No fill.";
    }
    // Reached only when the code is a number outside the cases above, which an enum can hold after
    // a cast.
    return "Internal error.";
}

void require_time(double seconds, std::string_view what) {
    // The negated comparison also rejects NaN, for which every ordering test is false; "seconds <
    // 0" would let it through.
    if (!(seconds >= 0)) {
        throw std::invalid_argument(fmt::format("{} must be 0 or more seconds", what));
    }
}

// A request the network refuses before asking anyone for an ad.
std::optional<std::string> invalid_unit(AdFormat format, const std::string& unit_id) {
    if (unit_id.empty()) {
        return "Invalid request: the ad unit id is empty.";
    }
    if (!well_formed_unit_id(unit_id)) {
        return fmt::format("Invalid request: '{}' is not an ad unit id (ca-app-pub-<16 digits>/<10 digits>).",
                           unit_id);
    }
    // Only an id that test_unit_format() recognises reveals its format. Any other well-formed id
    // passes, whatever format it is requested for.
    if (const auto test_format = test_unit_format(unit_id); test_format && *test_format != format) {
        return fmt::format("Invalid request: the test ad unit is for {} ads, not {}.", to_string(*test_format),
                           to_string(format));
    }
    return std::nullopt;
}

}  // namespace

std::string to_string(const LoadOutcome& outcome) {
    switch (outcome.kind) {
        case LoadOutcome::Kind::fill:
            // A rate of 1 or more prints without its number, so 1.0 gives "fill" and 0.25 gives
            // "fill 0.25".
            return outcome.fill_rate >= 1.0 ? "fill" : fmt::format("fill {}", outcome.fill_rate);
        case LoadOutcome::Kind::error:
            // A missing fill is stored as an error code but gets its own word; the other codes
            // print as their number.
            return outcome.error == LoadErrorCode::no_fill ? "no-fill"
                                                           : fmt::format("error {}", static_cast<int>(outcome.error));
        case LoadOutcome::Kind::none:
            return "none";
    }
    return "fill";
}

std::string_view to_string(ViewerMode mode) { return mode == ViewerMode::automatic ? "auto" : "manual"; }

std::string_view to_string(RewardTiming timing) {
    switch (timing) {
        case RewardTiming::before_close:
            return "before-close";
        case RewardTiming::after_close:
            return "after-close";
        case RewardTiming::never:
            return "never";
    }
    return "before-close";
}

std::optional<ViewerMode> parse_viewer_mode(std::string_view name) {
    if (name == "auto") {
        return ViewerMode::automatic;
    }
    if (name == "manual") {
        return ViewerMode::manual;
    }
    return std::nullopt;
}

std::optional<RewardTiming> parse_reward_timing(std::string_view name) {
    // Comparing against to_string() keeps reading and writing in step. A new timing must be added
    // to this list as well, or its name will not parse.
    for (const auto timing : {RewardTiming::before_close, RewardTiming::after_close, RewardTiming::never}) {
        if (to_string(timing) == name) {
            return timing;
        }
    }
    return std::nullopt;
}

std::string_view to_string(AdValuePrecision precision) {
    return precision_names.at(static_cast<std::size_t>(precision));
}

std::optional<AdValuePrecision> parse_precision(std::string_view name) {
    return engine::parse_name<AdValuePrecision>(precision_names, name);
}

Network::Network(engine::World& world, Viewer& viewer) : world_(world), viewer_(viewer) {}

void Network::configure(NetworkConfig config) {
    // The times are all checked before the assignment, so a bad one throws and leaves the old
    // configuration whole. Fill rates are not checked here; answer() copes with values outside 0
    // to 1.
    require_time(config.start_latency, "the start latency");
    require_time(config.watch_seconds, "the watch time");
    for (const auto& format : config.formats) {
        require_time(format.load_latency, "a load latency");
    }
    config_ = std::move(config);
    world_.log().emit("ads_network", engine::Json{{"setting", "all"}});
}

void Network::note(std::string_view setting, const std::string& value) {
    world_.log().emit("ads_network", engine::Json{{"setting", setting}, {"value", value}});
}

void Network::set_outcome(AdFormat format, LoadOutcome outcome) {
    config_.format(format).outcome = outcome;
    note(fmt::format("{}.outcome", to_string(format)), to_string(outcome));
}

void Network::set_load_latency(AdFormat format, double seconds) {
    // Checked first, so a refused value is neither stored nor logged.
    require_time(seconds, "a load latency");
    config_.format(format).load_latency = seconds;
    note(fmt::format("{}.latency", to_string(format)), fmt::format("{}", seconds));
}

void Network::set_start_latency(double seconds) {
    require_time(seconds, "the start latency");
    config_.start_latency = seconds;
    note("start.latency", fmt::format("{}", seconds));
}

void Network::set_start_fails(bool fails) {
    config_.start_fails = fails;
    note("start.fails", fails ? "true" : "false");
}

void Network::set_viewer(ViewerMode mode) {
    config_.viewer = mode;
    note("viewer", std::string(to_string(mode)));
}

void Network::set_watch_seconds(double seconds) {
    require_time(seconds, "the watch time");
    config_.watch_seconds = seconds;
    note("watch", fmt::format("{}", seconds));
}

void Network::set_reward_timing(RewardTiming timing) {
    config_.reward_timing = timing;
    note("reward", std::string(to_string(timing)));
}

void Network::set_show_failure(std::optional<ShowErrorCode> failure) {
    config_.show_failure = failure;
    note("show_failure", failure ? fmt::format("{}", static_cast<int>(*failure)) : "off");
}

void Network::set_paid_value(AdValue value) {
    // Logged before the assignment because the move below may empty the currency code.
    note("paid", fmt::format("{} {} {}", value.value_micros, value.currency_code, to_string(value.precision)));
    config_.paid = std::move(value);
}

ViewerRefusal Network::reward() { return viewer_.reward(); }
ViewerRefusal Network::close() { return viewer_.close(); }
ViewerRefusal Network::fail_show() { return viewer_.fail_show(); }

ViewerRefusal Network::paid(std::int64_t value_micros, std::string currency_code) {
    // The caller gives only the amount and currency; the precision comes from the configured paid
    // value.
    return viewer_.paid(AdValue{value_micros, std::move(currency_code), config_.paid.precision});
}

// Judges the unit id first and applies the configured outcome only to a valid one. Latency and the
// test-unit mark are filled in before the first return, so a refused request waits as long as any
// other of its format.
LoadAnswer Network::answer(AdFormat format, const std::string& unit_id) {
    const auto& format_config = config_.format(format);
    LoadAnswer answer;
    answer.latency = format_config.load_latency;
    answer.test_unit = test_unit_format(unit_id).has_value();
    // An invalid id returns here even when the outcome is a certain fill, and it draws no random
    // number.
    if (auto invalid = invalid_unit(format, unit_id)) {
        answer.error = AdError::load(LoadErrorCode::invalid_request, std::move(*invalid));
        return answer;
    }
    const auto& outcome = format_config.outcome;
    switch (outcome.kind) {
        case LoadOutcome::Kind::fill:
            // Only a rate strictly between the ends draws, so a run that never sets one leaves the
            // world's random numbers to the game.
            if (outcome.fill_rate <= 0.0 ||
                (outcome.fill_rate < 1.0 && !(static_cast<double>(world_.random().value()) < outcome.fill_rate))) {
                // At a rate of 0.25 a draw of 0.10 fills, while a draw of 0.25 or 0.40 ends here.
                // A rate of 0 or less ends here without a draw, and a rate of 1 or more fills
                // without one.
                answer.error = AdError::load(LoadErrorCode::no_fill, load_message(LoadErrorCode::no_fill));
            }
            break;
        case LoadOutcome::Kind::error:
            answer.error = AdError::load(outcome.error, load_message(outcome.error));
            break;
        case LoadOutcome::Kind::none:
            // The error stays unset, so a caller has to test this flag to tell an empty answer
            // from a fill.
            answer.nothing = true;
            break;
    }
    return answer;
}

}  // namespace platform::ads
