/*
 * Simulates a consent service over the world's settings store, where the status is kept as an
 * integer. Updates and simulated forms go through answer_later(), which waits the latency, runs an
 * outcome that stores and logs the result, then calls the caller back. A form left to a person is
 * parked in waiting_form_ until answer_form() posts its completion. pending_ counts the answers
 * still owed on both ways.
 */
#include "platform/consent/consent_platform.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/world.h"

namespace platform::consent {

namespace {

bool allows_requests(ConsentStatus status) {
    return status == ConsentStatus::obtained || status == ConsentStatus::not_required;
}

engine::Json error_or_null(const std::optional<std::string>& text) {
    return text ? engine::Json(*text) : engine::Json(nullptr);
}

}  // namespace

ConsentPlatform::ConsentPlatform(engine::World& world) : world_(world) {}

void ConsentPlatform::configure(ConsentConfig config) {
    config_ = std::move(config);
    world_.log().emit("consent_config", engine::Json{{"region", to_string(config_.region)},
                                                     {"answer", to_string(config_.answer)},
                                                     {"update_error", error_or_null(config_.update_error)},
                                                     {"latency", config_.latency}});
}

void ConsentPlatform::set_stored_status(ConsentStatus status) {
    store(status);
    world_.log().emit("consent_status_set", engine::Json{{"status", to_string(status)}});
}

// A missing key gives 0, unknown, and a number outside 0 to 3, such as 7, returns early as
// unknown, so the cast at the end only meets valid values. `report` is off where a look should
// leave no error line, as in snapshot().
ConsentStatus ConsentPlatform::read_stored(bool report) const {
    const std::int32_t stored = world_.settings().get_int(status_key, 0);
    if (stored < 0 || stored > static_cast<std::int32_t>(ConsentStatus::obtained)) {
        if (report) {
            world_.log().error(fmt::format("consent: the stored status {} is none of 0 to 3; it reads as unknown", stored));
        }
        return ConsentStatus::unknown;
    }
    return static_cast<ConsentStatus>(stored);
}

ConsentStatus ConsentPlatform::status() const {
    const ConsentStatus status = read_stored(true);
    world_.log().emit("consent_status", engine::Json{{"status", to_string(status)}});
    return status;
}

bool ConsentPlatform::can_request_ads() const { return allows_requests(status()); }

void ConsentPlatform::store(ConsentStatus status) {
    // A missing key also reads as unknown, so without has_key() storing unknown into an empty
    // store would write nothing. An unchanged status skips both the write and the flush.
    if (read_stored(false) == status && world_.settings().has_key(status_key)) {
        return;
    }
    world_.settings().set_int(status_key, static_cast<std::int32_t>(status));
    // The player's choice must outlast a run that is killed right after it.
    world_.settings().flush();
}

// The outcome runs when the answer falls due, so it sees the status and config_ of that moment,
// while the latency is fixed at the call. pending_ drops before the callback, so a snapshot taken
// inside it no longer counts this answer. With an empty `done` the outcome still takes effect.
void ConsentPlatform::answer_later(Answer done, std::function<std::optional<std::string>()> outcome) {
    ++pending_;
    world_.post_after_real(config_.latency, [this, done = std::move(done), outcome = std::move(outcome)] {
        --pending_;
        const std::optional<std::string> error = outcome();
        if (done) {
            done(error);
        }
    });
}

void ConsentPlatform::update(const RequestParameters& parameters, Answer done) {
    ++updates_;
    world_.log().emit("consent_update", engine::Json{{"under_age_of_consent", parameters.tag_for_under_age_of_consent},
                                                     {"region", to_string(config_.region)}});
    answer_later(std::move(done), [this]() -> std::optional<std::string> {
        if (config_.update_error) {
            world_.log().emit("consent_update_failed", engine::Json{{"message", *config_.update_error}});
            return config_.update_error;
        }
        // In the eea a stored obtained (3) survives, while 0, 1 and 2 all become required (2).
        // Elsewhere the result is not_required whatever was stored, so even a 3 is replaced by 1.
        ConsentStatus found = ConsentStatus::not_required;
        if (config_.region == Region::eea) {
            found = read_stored(true) == ConsentStatus::obtained ? ConsentStatus::obtained : ConsentStatus::required;
        }
        store(found);
        world_.log().emit("consent_updated", engine::Json{{"status", to_string(found)}});
        return std::nullopt;
    });
}

void ConsentPlatform::load_and_show_form_if_required(Answer done) {
    ++forms_;
    const bool required = read_stored(true) == ConsentStatus::required;
    world_.log().emit("consent_form", engine::Json{{"required", required}});
    // There is one slot for a waiting form, so a call made while it is taken goes on to the timed
    // answer below and leaves the parked callback alone.
    if (required && person_answers_ && !waiting_form_) {
        ++pending_;
        // A filled waiting_form_ is what marks a form as waiting, and answer_form() calls it
        // unchecked, so an empty `done` becomes one that does nothing.
        waiting_form_ = done ? std::move(done) : Answer([](const std::optional<std::string>&) {});
        return;
    }
    // A form that fails to load is never on screen; one the simulated player answers is, until then.
    const bool on_screen = required && config_.answer != FormAnswer::error;
    simulated_forms_ += on_screen ? 1 : 0;
    answer_later(std::move(done), [this, required, on_screen]() -> std::optional<std::string> {
        // The captured on_screen makes the count fall by exactly what it rose, even if configure()
        // changed the answer in between.
        simulated_forms_ -= on_screen ? 1 : 0;
        if (required && config_.answer == FormAnswer::error) {
            world_.log().emit("consent_form_failed", engine::Json{{"message", form_error_message}});
            return std::string(form_error_message);
        }
        if (required) {
            store(ConsentStatus::obtained);
        }
        world_.log().emit("consent_form_done",
                          engine::Json{{"shown", required}, {"status", to_string(read_stored(true))}});
        return std::nullopt;
    });
}

bool ConsentPlatform::answer_form(bool consents) {
    if (!waiting_form_) {
        return false;
    }
    world_.log().emit("consent_form_answered", engine::Json{{"consents", consents}});
    // The exchange empties the slot at once, so a second answer_form() before the posted work runs
    // returns false and the callback fires once.
    world_.post([this, done = std::exchange(waiting_form_, nullptr)] {
        --pending_;
        store(ConsentStatus::obtained);
        world_.log().emit("consent_form_done", engine::Json{{"shown", true}, {"status", to_string(read_stored(true))}});
        done(std::nullopt);
    });
    return true;
}

engine::Json ConsentPlatform::snapshot() const {
    const ConsentStatus status = read_stored(false);
    return engine::Json{{"status", to_string(status)},
                        {"status_code", static_cast<std::int32_t>(status)},
                        {"can_request_ads", allows_requests(status)},
                        {"region", to_string(config_.region)},
                        {"answer", to_string(config_.answer)},
                        {"update_error", error_or_null(config_.update_error)},
                        {"latency", config_.latency},
                        {"updates", updates_},
                        {"forms", forms_},
                        {"pending", pending_}};
}

}  // namespace platform::consent
