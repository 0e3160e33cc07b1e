#pragma once
// The person in front of the screen: what happens to a full-screen ad once the game has shown it.
// Every event reaches the ad's handlers through the world's main-thread queue, except the manual
// viewer's own actions, which come from the console between frames and act at once.
//
// An ad that the game destroys or lets go of (its last shared_ptr gone) leaves the screen and
// hears nothing more; only a reward that the configuration places after the close still reaches
// the show's reward handler, which belongs to the show rather than to the ad.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/event_log.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/network.h"

namespace engine {
class World;
}

namespace platform::ads {

class Viewer {
public:
    // Reads the network's configuration at each step, so a change mid-show counts from the next one.
    Viewer(engine::World& world, const Network& network);
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Puts `ad` on screen; it opens (or fails to, as configured) at the next main-queue run.
    void present(const std::shared_ptr<FullScreenAd>& ad, FullScreenAd::RewardHandler on_reward);
    // A show refused before anything came on screen: the failure reaches the ad through the queue.
    void refuse(const std::shared_ptr<FullScreenAd>& ad, AdError error);
    // The ad was destroyed: it leaves the screen without a word.
    void forget(std::uint64_t serial);

    ViewerRefusal reward();
    ViewerRefusal close();
    ViewerRefusal fail_show();
    ViewerRefusal paid(const AdValue& value);

    // What is on screen, the last shown last: kind, unit, serial, slot, opened, rewarded.
    [[nodiscard]] engine::Json on_screen() const;
    // Some full-screen ad covers the game: a player sees nothing else until it closes.
    [[nodiscard]] bool covering() const;

private:
    struct Presentation {
        std::uint64_t id = 0;
        std::weak_ptr<FullScreenAd> ad;
        engine::Json fields;  // the ad's log fields, kept for a reward that comes after it has gone
        bool earns_reward = false;
        FullScreenAd::RewardHandler on_reward;
        std::optional<ShowErrorCode> failure;  // decided at the show
        bool opened = false;
        bool rewarded = false;
    };

    Presentation* find(std::uint64_t id);
    // The ad of a presentation that may still hear events; ends the presentation otherwise.
    std::shared_ptr<FullScreenAd> live_ad(std::uint64_t id);
    void remove(std::uint64_t id);
    void open(std::uint64_t id);
    void finish(std::uint64_t id);
    void deliver_reward(std::uint64_t id);
    void earn(const engine::Json& fields, const FullScreenAd::RewardHandler& on_reward);
    void deliver_close(std::uint64_t id);
    void deliver_paid(std::uint64_t id, const AdValue& value);
    void deliver_failure(const std::shared_ptr<FullScreenAd>& ad, const AdError& error);
    // The presentation the manual viewer acts on, or why there is none.
    Presentation* top(ViewerRefusal& refusal, bool must_be_open);

    engine::World& world_;
    [[nodiscard]] const NetworkConfig& config() const;

    const Network& network_;
    std::vector<Presentation> screen_;
    std::uint64_t next_id_ = 1;
};

}  // namespace platform::ads
