#pragma once
// The consent platform as the game sees it: the stored consent status, the update of the consent
// information, and the consent form shown when consent is required. One instance per world
// (`world.service<platform::consent::ConsentPlatform>()`).
//
// The status lives in the settings store under `status_key`, so it survives restarts as the real
// platform's storage does; the region, the simulated player's answer, an update error and the
// latency come from the runner (`ConsentConfig`). Every answer comes later, through the engine's
// main-thread queue, never from inside the call. Every call and answer is a `consent_...` event.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/event_log.h"
#include "engine/core/service.h"
#include "platform/consent/consent_types.h"

namespace engine {
class World;
}

namespace platform::consent {

class ConsentPlatform : public engine::Service {
public:
    // The error's message, or none when the call succeeded.
    using Answer = std::function<void(std::optional<std::string> error)>;

    // The settings key the platform keeps its status under: its own, no game key.
    static constexpr const char* status_key = "consent_status";
    static constexpr const char* form_error_message = "The consent form could not be loaded.";

    explicit ConsentPlatform(engine::World& world);

    void configure(ConsentConfig config);
    // Stores `status` as if an earlier run had left it (the runner's --consent-status).
    void set_stored_status(ConsentStatus status);

    // The stored status, read afresh; a stored value the platform never writes reads as unknown,
    // with an error line.
    [[nodiscard]] ConsentStatus status() const;
    // Whether ads may be requested: consent obtained, or not required.
    [[nodiscard]] bool can_request_ads() const;

    // Brings the status up to date for the player's region, or fails with the configured error.
    void update(const RequestParameters& parameters, Answer done);
    // Shows the form if consent is required (the simulated player answers it); answers with no
    // error when none is required. Either way the answer comes after the latency, through the
    // main-thread queue.
    void load_and_show_form_if_required(Answer done);

    // ---- a person in front of the form (the window) ---------------------------------------------
    // While on, a form that must be shown waits for answer_form() instead of the simulated answer.
    void set_person_answers(bool on) { person_answers_ = on; }
    // A shown form waits for a person's choice.
    [[nodiscard]] bool form_waiting() const { return static_cast<bool>(waiting_form_); }
    // A form is on screen: one waiting for a person, or one the simulated player is still answering.
    [[nodiscard]] bool form_shown() const { return form_waiting() || simulated_forms_ > 0; }
    // The person's choice on the waiting form: either choice is a choice made, so consent reads as
    // obtained; the form's answer comes through the main-thread queue. False when no form waits.
    bool answer_form(bool consents);

    // What the stand-in holds, for the console's `Consent` (docs/console.md lists every name).
    [[nodiscard]] engine::Json snapshot() const;

private:
    void store(ConsentStatus status);
    [[nodiscard]] ConsentStatus read_stored(bool report) const;
    void answer_later(Answer done, std::function<std::optional<std::string>()> outcome);

    engine::World& world_;
    ConsentConfig config_;
    int updates_ = 0;
    int forms_ = 0;
    int pending_ = 0;
    bool person_answers_ = false;
    int simulated_forms_ = 0;  // required forms shown to the simulated player, not yet answered
    Answer waiting_form_;
};

}  // namespace platform::consent
