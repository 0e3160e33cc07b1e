#pragma once
// Sits on a button that offers a rewarded ad: the button stays non-interactable, its children
// hidden, until a rewarded ad is ready, and checks again every `RecheckTime` seconds of real time
// (a paused game does not slow it). Once offered, it stays offered until the component is
// disabled; each enable starts over.

#include <vector>

#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace game {

class RewardReadyCheck : public engine::Component {
public:
    static constexpr const char* type_name = "RewardReadyCheck";
    static void describe(engine::TypeBuilder<RewardReadyCheck>& t);

    engine::Handle<engine::Button> RewardedBtn;  // unset: the button on this object
    float RecheckTime = 2.0F;
    // The button's object first, then every descendant, inactive ones too; filled on enable.
    std::vector<engine::ObjectRef> heirarchy;

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    engine::Sequence CheckIfRewardReady();
    engine::SequenceHandle check_;
};

}  // namespace game
