#pragma once
// Lightning over a rainy level: after a dark pause a flash object is shown, thunder plays on the
// object's own audio source, and the flash is hidden again, over and over while it is enabled.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace game {

class Lightning : public engine::Component {
public:
    static constexpr const char* type_name = "Lightning";
    static void describe(engine::TypeBuilder<Lightning>& t) {
        t.field("offMin", &Lightning::offMin)
            .about("the shortest dark pause between flashes", "s")
            .field("offMax", &Lightning::offMax)
            .about("the longest dark pause between flashes", "s")
            .field("onMin", &Lightning::onMin)
            .about("the shortest time from the thunder to the end of the flash", "s")
            .field("onMax", &Lightning::onMax)
            .about("the longest time from the thunder to the end of the flash", "s")
            .field("lightning", &Lightning::lightning)
            .about("the flash object it shows and hides")
            .field("Thunder", &Lightning::Thunder)
            .about("the thunder clip names; one is picked per flash");
    }

    float offMin = 5.0F;  // seconds of dark between flashes
    float offMax = 30.0F;
    float onMin = 0.05F;  // seconds from the thunder to the end of the flash
    float onMax = 0.1F;
    engine::ObjectRef lightning;
    std::vector<std::string> Thunder;  // clip names; one is picked per flash

protected:
    void on_enable() override;
    void on_disable() override;

private:
    engine::Sequence flashes();
    engine::SequenceHandle running_;
};

}  // namespace game
