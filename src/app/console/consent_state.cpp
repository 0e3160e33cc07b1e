/*
 * Answers reads of the `Consent` head by walking a snapshot of the consent service, and supplies
 * the table of names that `list fields Consent` prints. Each walk asks for a new snapshot, so it
 * shows the state at that moment. Nothing here ties the table to the snapshot's keys, so the two
 * must be kept in step by hand.
 */
#include "app/console/consent_state.h"

#include <array>

#include "engine/core/world.h"
#include "platform/consent/consent_platform.h"

namespace app::console {

bool walk_consent_state(const Target& target, engine::World& world, Place& here, std::string& error) {
    return walk_state_document(target, "Consent", world.service<platform::consent::ConsentPlatform>().snapshot(),
                               here, error);
}

std::span<const AdsName> consent_state_names() {
    // Must stay static: the returned span points into this array and would dangle if it ended with
    // the call.
    static constexpr std::array names{
        AdsName{"status", "string", "the stored consent status: \"unknown\", \"not-required\", \"required\" or \"obtained\""},
        AdsName{"status_code", "int", "the same as the platform numbers it: 0, 1, 2 or 3"},
        AdsName{"can_request_ads", "bool", "the status is \"obtained\" or \"not-required\""},
        AdsName{"region", "string", "where the player lives: \"eea\" or \"other\""},
        AdsName{"answer", "string", "what the simulated player does with a form: \"choose\" or \"error\""},
        AdsName{"update_error", "null or string", "the message every update fails with, or null"},
        AdsName{"latency", "float", "real seconds from a call to its answer"},
        AdsName{"updates", "int", "how often the consent information was asked to update"},
        AdsName{"forms", "int", "how often a form was asked to load and show (shown or not)"},
        AdsName{"pending", "int", "calls not answered yet"},
    };
    return names;
}

}  // namespace app::console
