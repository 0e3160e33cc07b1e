#pragma once
// The plain values of the mobile ads SDK: formats, errors, ad values, requests, sizes, positions,
// the request configuration and the application's state. The stand-in and the game's ad manager
// both speak in these.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ads {

enum class AdFormat { banner, interstitial, rewarded, rewarded_interstitial, app_open };
// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open": the event log's and
// the `--ads` file's spelling.
[[nodiscard]] std::string_view to_string(AdFormat format);
[[nodiscard]] std::optional<AdFormat> parse_ad_format(std::string_view name);

// The codes an SDK error carries. A load fails with one of the first set, a show with one of the
// second; the two sets share their numbers, as the domain tells them apart.
enum class LoadErrorCode { internal_error = 0, invalid_request = 1, network_error = 2, no_fill = 3 };
enum class ShowErrorCode { internal_error = 0, already_used = 1, not_ready = 2, app_not_foreground = 3 };

struct AdError {
    int code = 0;
    std::string domain;
    std::string message;

    [[nodiscard]] static AdError load(LoadErrorCode code, std::string message);
    [[nodiscard]] static AdError show(ShowErrorCode code, std::string message);
    // The whole description, code, domain and message, as the SDK writes it for a log line.
    [[nodiscard]] std::string full_text() const;
};

enum class AdValuePrecision { unknown = 0, estimated = 1, publisher_provided = 2, precise = 3 };

// What one showing of an ad earned: the amount in millionths of the currency unit.
struct AdValue {
    std::int64_t value_micros = 0;
    std::string currency_code;
    AdValuePrecision precision = AdValuePrecision::unknown;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// One ad request; a banner request may carry extras (text to text) for the network.
struct AdRequest {
    std::map<std::string, std::string, std::less<>> extras;
    // The caller's own number for the slot this request fills. The network ignores it; the event
    // log writes it with the request and with everything the ad or view it brings does.
    std::optional<int> slot;
};

// A banner size in density-independent units. `full_width` as the width of an adaptive size asks
// for the screen's whole width.
struct AdSize {
    static constexpr int full_width = -1;
    enum class Kind { fixed, anchored_adaptive };

    int width = 320;
    int height = 50;
    Kind kind = Kind::fixed;

    [[nodiscard]] static constexpr AdSize banner() { return {320, 50, Kind::fixed}; }
    [[nodiscard]] static constexpr AdSize medium_rectangle() { return {300, 250, Kind::fixed}; }
    [[nodiscard]] static constexpr AdSize iab_banner() { return {468, 60, Kind::fixed}; }
    [[nodiscard]] static constexpr AdSize leaderboard() { return {728, 90, Kind::fixed}; }

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

// Where a banner sits on the screen; stored as these numbers in scene data.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
[[nodiscard]] std::string_view to_string(AdPosition position);

enum class TagForChildDirectedTreatment { unspecified, tagged_false, tagged_true };
enum class TagForUnderAgeOfConsent { unspecified, tagged_false, tagged_true };

struct RequestConfiguration {
    TagForChildDirectedTreatment child_directed = TagForChildDirectedTreatment::unspecified;
    TagForUnderAgeOfConsent under_age_of_consent = TagForUnderAgeOfConsent::unspecified;
    bool publisher_first_party_id_enabled = false;
};

// What a successful start reports: the state of each adapter by name.
struct InitializationStatus {
    std::map<std::string, std::string, std::less<>> adapters;
};

enum class AppState { Foreground, Background };
[[nodiscard]] std::string_view to_string(AppState state);  // "Foreground", "Background"

}  // namespace platform::ads
