/*
 * Holds back a button until a rewarded ad can be shown. Enabling blocks the button, records its
 * hierarchy, hides what lies below it and starts a polling sequence, which undoes both once the
 * manager's rewarded slot 0 reports ready. That sequence walks the list recorded on enable, so the
 * recording has to come before the start.
 */
#include "game/ads/reward_ready_check.h"

#include <cstddef>

#include "engine/core/scene_object.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/admob/full_screen_kind.h"
#include "game/ads/ads_controller.h"
#include "game/common/refs.h"

namespace game {

namespace {

// Depth first, each object before its children, in hierarchy order.
void collect_hierarchy(engine::SceneObject& o, std::vector<engine::ObjectRef>& out) {
    out.push_back(o.handle());
    for (engine::SceneObject* child : o.children()) {
        collect_hierarchy(*child, out);
    }
}

// Only a rewarded ad counts: a ready rewarded interstitial leaves the button waiting. A facade or
// manager that is not there, or a manager with no rewarded slot, is not ready.
bool rewarded_ad_ready() {
    const AdsController* facade = AdsController::Instance.get();
    const AdmobManager* manager = facade != nullptr ? facade->_admobManager.get() : nullptr;
    return manager != nullptr && manager->IsReady(FullScreenKind::rewarded, 0);
}

}  // namespace

void RewardReadyCheck::describe(engine::TypeBuilder<RewardReadyCheck>& t) {
    t.field("RewardedBtn", &RewardReadyCheck::RewardedBtn)
        .about("the button that offers the rewarded ad; unset, the button on the same object")
        .field("RecheckTime", &RewardReadyCheck::RecheckTime)
        .about("the pause between two readiness checks, in real time", "s")
        .state("heirarchy", &RewardReadyCheck::heirarchy);
}

void RewardReadyCheck::awake() {
    if (!RewardedBtn.alive()) {
        if (auto* own = object().get_component<engine::Button>()) {
            RewardedBtn = own->handle<engine::Button>();
        }
    }
}

void RewardReadyCheck::on_enable() {
    engine::Button* button = live(*this, RewardedBtn);
    if (button == nullptr) {
        return;
    }
    button->interactable = false;
    heirarchy.clear();
    engine::SceneObject& root = button->object();
    if (!root.children().empty()) {
        collect_hierarchy(root, heirarchy);
        // Starts at 1 because entry 0 is the button's own object, which stays shown. A button with
        // a label and an icon gives three entries, and entries 1 and 2 are hidden.
        for (std::size_t i = 1; i < heirarchy.size(); ++i) {
            if (engine::SceneObject* o = heirarchy[i].get()) {
                o->set_active(false);
            }
        }
    }
    check_ = start_sequence(CheckIfRewardReady());
}

// Ends a check that is still waiting, so that the next enable does not leave two running.
void RewardReadyCheck::on_disable() { stop_sequence(check_); }

engine::Sequence RewardReadyCheck::CheckIfRewardReady() {
    // Tested before the first wait, so an ad that is already ready is offered without a pause of
    // RecheckTime.
    while (!rewarded_ad_ready()) {
        co_await engine::wait_real(RecheckTime);
    }
    // Resolved again after the waits, because the button may have been destroyed in the meantime.
    engine::Button* button = RewardedBtn.get();
    if (button == nullptr) {
        co_return;
    }
    button->interactable = true;
    if (!button->object().children().empty()) {
        for (const engine::ObjectRef& ref : heirarchy) {
            if (engine::SceneObject* o = ref.get()) {
                o->set_active(true);
            }
        }
    }
}

}  // namespace game
