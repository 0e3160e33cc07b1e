#pragma once
// A loaded full-screen ad (interstitial, rewarded, rewarded interstitial or app-open), as the SDK
// hands it to the completion of a load. The game keeps it; the SDK keeps only a weak reference,
// so an ad the game lets go of is gone for the SDK too. Like a real ad, it shows once: a second
// show fails as already used, and a show while the app is in the background fails.
//
// Every event reaches the game through the engine's main-thread queue, never from inside a call.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"

namespace platform::ads {

class MobileAds;

class FullScreenAd {
public:
    using PaidHandler = std::function<void(const std::optional<AdValue>&)>;
    using Handler = std::function<void()>;
    using ErrorHandler = std::function<void(const AdError&)>;
    using RewardHandler = std::function<void(const Reward&)>;

    FullScreenAd(MobileAds& sdk, AdFormat format, std::string unit_id, std::uint64_t serial);
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;
    ~FullScreenAd();

    [[nodiscard]] AdFormat format() const { return format_; }
    [[nodiscard]] const std::string& unit_id() const { return unit_id_; }
    // The SDK's number for this ad, unique in the run: the event log names an ad by it.
    [[nodiscard]] std::uint64_t serial() const { return serial_; }
    // The slot of the request that loaded it (AdRequest::slot).
    [[nodiscard]] std::optional<int> slot() const { return slot_; }

    // The ad-ready query: loaded, not yet shown, not destroyed.
    [[nodiscard]] bool can_show() const;
    void show();
    // The rewarded kinds: `on_reward` is called when the viewer earns the reward.
    void show(RewardHandler on_reward);
    void destroy();
    [[nodiscard]] bool destroyed() const { return destroyed_; }
    [[nodiscard]] std::string response_info() const;

    // The ad's events; set them before a show.
    PaidHandler on_paid;
    Handler on_opened;
    Handler on_closed;
    ErrorHandler on_failed_to_open;

private:
    friend class MobileAds;

    MobileAds& sdk_;
    AdFormat format_;
    std::string unit_id_;
    std::uint64_t serial_;
    std::optional<int> slot_;
    bool loaded_ = false;  // handed out by a load; an ad made any other way never shows
    bool shown_ = false;
    bool destroyed_ = false;
};

// The completion of a load: the ad, or the error; a real SDK may deliver neither.
using LoadCompletion = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

}  // namespace platform::ads
