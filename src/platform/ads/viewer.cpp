/*
 * Keeps the full-screen ads being shown in a list, newest last, and takes each from its show to
 * its opening, payment, reward and close. present queues open; with an automatic viewer, open
 * reports the payment and schedules finish, while a manual viewer's reward, close, paid and
 * fail_show go through the same deliver functions. The ad's handlers run in the middle of these
 * steps and may show, destroy or release ads, which changes the list. Steps therefore carry a
 * presentation's id and look it up again after a handler, instead of keeping a pointer across the
 * call.
 */
#include "platform/ads/viewer.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "platform/ads/ad_log.h"

namespace platform::ads {

namespace {

bool earns_reward(AdFormat format) {
    return format == AdFormat::rewarded || format == AdFormat::rewarded_interstitial;
}

engine::Json value_fields(const AdValue& value) {
    return engine::Json{
        {"micros", value.value_micros}, {"currency", value.currency_code}, {"precision", to_string(value.precision)}};
}

}  // namespace

Viewer::Viewer(engine::World& world, const Network& network) : world_(world), network_(network) {}

const NetworkConfig& Viewer::config() const { return network_.config(); }

void Viewer::present(const std::shared_ptr<FullScreenAd>& ad, FullScreenAd::RewardHandler on_reward) {
    const auto id = next_id_++;
    // The configured failure is copied now, so a change before the opening does not affect this
    // show. The ad is held weakly, and being on screen does not keep it alive.
    screen_.push_back(Presentation{id, ad, ad_fields(*ad), earns_reward(ad->format()), std::move(on_reward),
                                   config().show_failure, false, false});
    // Captures the id because the entry may move within the vector, or leave it, before the queue
    // runs.
    world_.post([this, id] { open(id); });
}

void Viewer::refuse(const std::shared_ptr<FullScreenAd>& ad, AdError error) {
    // The queued refusal does not keep the ad alive: if the game lets it go first, nothing is
    // logged and no handler runs.
    world_.post([this, weak = std::weak_ptr<FullScreenAd>(ad), error = std::move(error)] {
        if (auto held = weak.lock()) {
            deliver_failure(held, error);
        }
    });
}

void Viewer::forget(std::uint64_t serial) {
    // Entries whose ad has already gone are swept out along with the one asked for.
    std::erase_if(screen_, [serial](const Presentation& p) {
        const auto ad = p.ad.lock();
        return !ad || ad->serial() == serial;
    });
}

Viewer::Presentation* Viewer::find(std::uint64_t id) {
    const auto found = std::find_if(screen_.begin(), screen_.end(), [id](const Presentation& p) { return p.id == id; });
    return found == screen_.end() ? nullptr : &*found;
}

// May erase the entry, which invalidates pointers and references into screen_, so callers take
// theirs after this call. While the returned pointer is held, the ad outlives its own handlers.
std::shared_ptr<FullScreenAd> Viewer::live_ad(std::uint64_t id) {
    Presentation* presentation = find(id);
    if (presentation == nullptr) {
        return nullptr;
    }
    auto ad = presentation->ad.lock();
    if (!ad || ad->destroyed()) {
        remove(id);
        return nullptr;
    }
    return ad;
}

void Viewer::remove(std::uint64_t id) {
    std::erase_if(screen_, [id](const Presentation& p) { return p.id == id; });
}

void Viewer::open(std::uint64_t id) {
    const auto ad = live_ad(id);
    if (!ad) {
        return;
    }
    // live_ad has just found this entry, so the lookup cannot come back null.
    Presentation& presentation = *find(id);
    if (presentation.failure) {
        // Copied out before `remove` destroys the presentation. Removing first also means that the
        // failure handler finds the ad off the screen already.
        const auto code = *presentation.failure;
        remove(id);
        deliver_failure(ad, AdError::show(code, "Show failed: the network failed the show."));
        return;
    }
    presentation.opened = true;
    world_.log().emit("ads_opened", ad_fields(*ad));
    if (ad->on_opened) {
        ad->on_opened();
    }
    if (config().viewer != ViewerMode::automatic) {
        return;
    }
    // An automatic viewer is paid for at once and watches to the end.
    if (live_ad(id)) {
        const AdValue value = config().paid;
        deliver_paid(id, value);
    }
    // The handlers above may have ended the presentation. If the ad goes later, during the
    // watching, finish finds that out for itself.
    if (find(id) != nullptr) {
        world_.post_after_real(config().watch_seconds, [this, id] { finish(id); });
    }
}

// The end of an automatic viewing. With the reward before the close, the log reads ads_opened,
// ads_paid, ads_reward, ads_closed; with the reward after it, the last two change places.
void Viewer::finish(std::uint64_t id) {
    if (!live_ad(id)) {
        return;
    }
    const Presentation& presentation = *find(id);
    // Copied: the close ends the presentation, and a handler may show or destroy ads meanwhile.
    const bool earns = presentation.earns_reward && !presentation.rewarded &&
                       config().reward_timing != RewardTiming::never;
    const auto fields = presentation.fields;
    const auto on_reward = presentation.on_reward;
    if (earns && config().reward_timing == RewardTiming::before_close) {
        deliver_reward(id);
    }
    // Does nothing if the reward handler has just destroyed the ad.
    deliver_close(id);
    if (earns && config().reward_timing == RewardTiming::after_close) {
        // Goes straight to earn with the copies, since deliver_reward would look for an entry that
        // the close has removed.
        earn(fields, on_reward);
    }
}

void Viewer::deliver_reward(std::uint64_t id) {
    Presentation* presentation = find(id);
    if (presentation == nullptr || presentation->rewarded) {
        return;
    }
    // Set before the handler runs, so a second reward asked for from inside it is turned away. The
    // fields and the handler are copied next because that handler may erase this entry while it is
    // still running.
    presentation->rewarded = true;
    const auto fields = presentation->fields;
    const auto on_reward = presentation->on_reward;
    earn(fields, on_reward);
}

void Viewer::earn(const engine::Json& fields, const FullScreenAd::RewardHandler& on_reward) {
    const Reward reward = config().reward;
    world_.log().emit("ads_reward", with(fields, {{"type", reward.type}, {"amount", reward.amount}}));
    if (on_reward) {
        on_reward(reward);
    }
}

void Viewer::deliver_close(std::uint64_t id) {
    const auto ad = live_ad(id);
    if (!ad) {
        return;
    }
    // Taken off before on_closed runs, so a handler that shows the next ad does not find this one
    // still covering the game.
    remove(id);
    world_.log().emit("ads_closed", ad_fields(*ad));
    if (ad->on_closed) {
        ad->on_closed();
    }
}

void Viewer::deliver_paid(std::uint64_t id, const AdValue& value) {
    const auto ad = live_ad(id);
    if (!ad) {
        return;
    }
    world_.log().emit("ads_paid", with(ad_fields(*ad), value_fields(value)));
    if (ad->on_paid) {
        ad->on_paid(value);
    }
}

// `ad` must not be null. The presentation, if there was one, is already removed by the callers.
void Viewer::deliver_failure(const std::shared_ptr<FullScreenAd>& ad, const AdError& error) {
    world_.log().emit("ads_failed_to_open", with(ad_fields(*ad), error_fields(error)));
    if (ad->on_failed_to_open) {
        ad->on_failed_to_open(error);
    }
}

// Acts on the newest show: with A shown and then B, B is the one, and A comes back on top once B
// has left. The pointer holds until screen_ next changes.
Viewer::Presentation* Viewer::top(ViewerRefusal& refusal, bool must_be_open) {
    // Ads gone since their show are not on screen any more.
    std::erase_if(screen_, [](const Presentation& p) {
        const auto ad = p.ad.lock();
        return !ad || ad->destroyed();
    });
    if (screen_.empty()) {
        refusal = "no full-screen ad is on screen";
        return nullptr;
    }
    Presentation& presentation = screen_.back();
    if (must_be_open && !presentation.opened) {
        refusal = fmt::format("the {} on screen has not opened yet (it opens at the end of the next frame)",
                              presentation.fields.at("kind").get<std::string>());
        return nullptr;
    }
    return &presentation;
}

ViewerRefusal Viewer::reward() {
    ViewerRefusal refusal;
    Presentation* presentation = top(refusal, true);
    if (presentation == nullptr) {
        return refusal;
    }
    const auto kind = presentation->fields.at("kind").get<std::string>();
    if (!presentation->earns_reward) {
        return fmt::format("the {} on screen has no reward", kind);
    }
    if (presentation->rewarded) {
        return fmt::format("the {} on screen has already earned its reward", kind);
    }
    deliver_reward(presentation->id);
    return std::nullopt;
}

ViewerRefusal Viewer::close() {
    ViewerRefusal refusal;
    Presentation* presentation = top(refusal, true);
    if (presentation == nullptr) {
        return refusal;
    }
    deliver_close(presentation->id);
    return std::nullopt;
}

ViewerRefusal Viewer::fail_show() {
    ViewerRefusal refusal;
    // An ad that has not opened is acceptable here, unlike in the other actions, because a show
    // can fail only before it opens.
    Presentation* presentation = top(refusal, false);
    if (presentation == nullptr) {
        return refusal;
    }
    if (presentation->opened) {
        return fmt::format("the {} on screen has already opened", presentation->fields.at("kind").get<std::string>());
    }
    const auto id = presentation->id;
    // Not null, since `top` has just dropped the ads that are gone.
    const auto ad = live_ad(id);
    // The open queued by present still runs later, finds no entry with this id and does nothing,
    // so the ad does not open after its failure.
    remove(id);
    deliver_failure(ad, AdError::show(ShowErrorCode::internal_error, "Show failed: the viewer failed the show."));
    return std::nullopt;
}

ViewerRefusal Viewer::paid(const AdValue& value) {
    ViewerRefusal refusal;
    Presentation* presentation = top(refusal, true);
    if (presentation == nullptr) {
        return refusal;
    }
    deliver_paid(presentation->id, value);
    return std::nullopt;
}

// Counts an ad from its show on, even before it opens. Being const, it skips ads that are gone and
// leaves their entries in place.
bool Viewer::covering() const {
    return std::any_of(screen_.begin(), screen_.end(), [](const Presentation& presentation) {
        const auto ad = presentation.ad.lock();
        return ad && !ad->destroyed();
    });
}

engine::Json Viewer::on_screen() const {
    auto list = engine::Json::array();
    for (const auto& presentation : screen_) {
        const auto ad = presentation.ad.lock();
        if (!ad || ad->destroyed()) {
            continue;
        }
        auto fields = presentation.fields;
        // Gives every entry the same keys: an ad whose fields have no slot is listed with null.
        if (!fields.contains("slot")) {
            fields["slot"] = nullptr;
        }
        list.push_back(with(std::move(fields), {{"opened", presentation.opened}, {"rewarded", presentation.rewarded}}));
    }
    return list;
}

}  // namespace platform::ads
