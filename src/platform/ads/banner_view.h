#pragma once
// A banner view: created for an ad unit, a size and a screen position, then loaded with a request.
// It comes on screen by itself once loaded unless hidden. The game keeps it; the SDK keeps only a
// weak reference. Its events reach the game through the engine's main-thread queue.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_types.h"

namespace platform::ads {

class MobileAds;

class BannerView {
public:
    using Handler = std::function<void()>;
    using ErrorHandler = std::function<void(const AdError&)>;

    BannerView(MobileAds& sdk, std::string unit_id, AdSize size, AdPosition position, std::uint64_t serial);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    ~BannerView();

    void load(AdRequest request);
    void show();
    void hide();
    void destroy();

    [[nodiscard]] const std::string& unit_id() const { return unit_id_; }
    [[nodiscard]] AdSize size() const { return size_; }
    [[nodiscard]] AdPosition position() const { return position_; }
    [[nodiscard]] std::uint64_t serial() const { return serial_; }
    [[nodiscard]] const AdRequest& request() const { return request_; }
    [[nodiscard]] bool loaded() const { return loaded_; }
    [[nodiscard]] bool hidden() const { return hidden_; }
    [[nodiscard]] bool destroyed() const { return destroyed_; }
    // On screen: loaded, not hidden, not destroyed.
    [[nodiscard]] bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
    // Text form of the last load's response; empty before a load has answered.
    [[nodiscard]] std::string response_info() const;
    // In pixels, from the size and the screen density.
    [[nodiscard]] float height_in_pixels() const;
    [[nodiscard]] float width_in_pixels() const;

    Handler on_loaded;
    ErrorHandler on_load_failed;

private:
    friend class MobileAds;

    MobileAds& sdk_;
    std::string unit_id_;
    AdSize size_;
    AdPosition position_;
    std::uint64_t serial_;
    AdRequest request_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    std::string response_;
};

}  // namespace platform::ads
