// The consent platform stand-in: what an update finds in each region, the form and the simulated
// player, answers that come later through the main-thread queue, the stored status across restarts
// and a stored value the platform never writes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"
#include "platform/consent/consent_platform.h"

namespace consent_platform_test {

namespace {

using platform::consent::ConsentConfig;
using platform::consent::ConsentPlatform;
using platform::consent::ConsentStatus;
using platform::consent::FormAnswer;
using platform::consent::Region;

// One run of the game on `store`; a second one on the same store is the next launch.
struct ConsentRun {
    // The store is borrowed and must outlive the run. Nothing is cleared on it here, which lets a
    // second run read what the first one stored.
    explicit ConsentRun(engine::SettingsStore& on) : world(game::registry(), log, on) {
        log.record_events(true);
        world.step();  // the first frame stands at time 0
    }
    ConsentPlatform& consent() { return world.service<ConsentPlatform>(); }
    // Steps whole frames at 60 a second. Adding 0.5 before the cast rounds to the nearest frame,
    // so 1.9 s is 114 frames and 0.1 s is 6, together exactly the 120 of two seconds.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
            world.step();
        }
    }
    // Returns copies of the recorded events of one kind, oldest first, so a result stays valid
    // while the run logs more.
    [[nodiscard]] std::vector<engine::Json> events(std::string_view kind) const {
        std::vector<engine::Json> out;
        for (const auto& e : log.recorded()) {
            if (e["ev"] == kind) {
                out.push_back(e);
            }
        }
        return out;
    }
    // Declared before the world, which is given a reference to it: the log is built first and
    // destroyed last.
    engine::EventLog log;
    engine::World world;
};

ConsentConfig consent_config(Region region, FormAnswer answer = FormAnswer::choose) {
    ConsentConfig config;
    config.region = region;
    config.answer = answer;
    return config;
}

// Each answer as it came: none, or the error's text.
struct ConsentAnswers {
    // In order of arrival; std::nullopt is an answer without an error, while an empty vector means
    // no answer has come yet.
    std::vector<std::optional<std::string>> got;
    // The callback holds a pointer to this object, so the object must stay where it is until the
    // answer has come. Several callbacks may be taken from one object; they append to the same
    // list.
    ConsentPlatform::Answer take() {
        return [this](std::optional<std::string> error) { got.push_back(std::move(error)); };
    }
};

}  // namespace

TEST(ConsentPlatform, AnUpdateFindsRequiredInTheEeaUntilAChoiceIsStoredAndNotRequiredElsewhere) {
    struct Case {
        Region region;
        ConsentStatus stored;
        ConsentStatus found;
    };
    // In the EEA a stored choice survives the update and the other statuses become required. In
    // the other region the stored status doesn't matter: even an obtained consent turns into
    // not_required.
    for (const Case& c : {Case{Region::eea, ConsentStatus::unknown, ConsentStatus::required},
                          Case{Region::eea, ConsentStatus::required, ConsentStatus::required},
                          Case{Region::eea, ConsentStatus::not_required, ConsentStatus::required},
                          Case{Region::eea, ConsentStatus::obtained, ConsentStatus::obtained},
                          Case{Region::other, ConsentStatus::unknown, ConsentStatus::not_required},
                          Case{Region::other, ConsentStatus::required, ConsentStatus::not_required},
                          Case{Region::other, ConsentStatus::obtained, ConsentStatus::not_required}}) {
        SCOPED_TRACE(testing::Message() << to_string(c.region) << ", stored " << to_string(c.stored));
        // A fresh store for each case keeps one case's status out of the next.
        const auto store = engine::make_memory_store();
        ConsentRun run(*store);
        run.consent().configure(consent_config(c.region));
        // Puts the status in place directly, without an update or a form, so the update under test
        // is the first to run.
        run.consent().set_stored_status(c.stored);
        ConsentAnswers answers;
        run.consent().update({}, answers.take());
        EXPECT_EQ(run.consent().status(), c.stored) << "nothing changes inside the call";
        run.seconds(0.5);
        EXPECT_EQ(answers.got, (std::vector<std::optional<std::string>>{std::nullopt}));
        EXPECT_EQ(run.consent().status(), c.found);
        EXPECT_EQ(run.consent().can_request_ads(),
                  c.found == ConsentStatus::obtained || c.found == ConsentStatus::not_required);
        // ASSERT stops the test here on a wrong count, before the index below could read past the
        // end.
        ASSERT_EQ(run.events("consent_update").size(), 1U);
        EXPECT_EQ(run.events("consent_update")[0]["under_age_of_consent"], false);
        EXPECT_EQ(run.events("consent_updated").at(0)["status"], to_string(c.found));
    }
}

TEST(ConsentPlatform, AFormIsOnScreenWhileTheSimulatedPlayerAnswersItUnlessItFailsToLoad) {
    struct Case {
        Region region;
        FormAnswer answer;
        bool shown;
    };
    // Two ways to no form on screen: consent is required but the form fails to load, or the region
    // needs no consent at all. The update below sets the status that decides between them.
    for (const Case& c : {Case{Region::eea, FormAnswer::choose, true}, Case{Region::eea, FormAnswer::error, false},
                          Case{Region::other, FormAnswer::choose, false}}) {
        SCOPED_TRACE(testing::Message() << to_string(c.region) << ", " << to_string(c.answer));
        const auto store = engine::make_memory_store();
        ConsentRun run(*store);
        run.consent().configure(consent_config(c.region, c.answer));
        // Goes without a callback, since the test needs nothing but the status it leaves behind.
        run.consent().update({}, nullptr);
        run.seconds(0.5);
        ConsentAnswers answers;
        run.consent().load_and_show_form_if_required(answers.take());
        EXPECT_EQ(run.consent().form_shown(), c.shown);
        EXPECT_FALSE(run.consent().form_waiting()) << "nobody waits for a person";
        run.seconds(0.5);
        // An answer comes back in all three cases, also when no form was shown, so a caller
        // waiting for it can go on.
        ASSERT_EQ(answers.got.size(), 1U);
        EXPECT_FALSE(run.consent().form_shown()) << "gone once answered";
    }
}

TEST(ConsentPlatform, EveryAnswerComesThroughTheQueueAfterTheLatency) {
    const auto store = engine::make_memory_store();
    ConsentRun run(*store);
    ConsentConfig config = consent_config(Region::eea);
    config.latency = 2.0;
    run.consent().configure(config);
    ConsentAnswers answers;
    run.consent().update({}, answers.take());
    run.consent().load_and_show_form_if_required(answers.take());  // asked while still unknown: no form
    EXPECT_TRUE(answers.got.empty());
    // Both requests are counted as pending from the moment of the call, the one that will show no
    // form included.
    EXPECT_EQ(run.consent().snapshot()["pending"], 2);
    // 114 frames, six short of the latency; the next 0.1 s brings the clock to 2.0, where both
    // answers arrive.
    run.seconds(1.9);
    EXPECT_TRUE(answers.got.empty());
    run.seconds(0.1);
    EXPECT_EQ(answers.got.size(), 2U);
    EXPECT_EQ(run.consent().snapshot()["pending"], 0);
    const auto done = run.events("consent_form_done");
    ASSERT_EQ(done.size(), 1U);
    // The update asked for just before makes the status required in the EEA, yet the form was
    // asked for ahead of that answer and isn't shown.
    EXPECT_EQ(done[0]["shown"], false);
    EXPECT_DOUBLE_EQ(done[0]["t"].get<double>(), 2.0);
}

TEST(ConsentPlatform, TheSimulatedPlayerChoosesOrTheFormFailsOnlyWhenConsentIsRequired) {
    struct Case {
        ConsentStatus stored;
        FormAnswer answer;
        std::optional<std::string> error;
        ConsentStatus after;
        // Compared with the event's "required" field, not with what is on screen, so it is true
        // for the form that fails as well.
        bool shown;
    };
    // Held as a string so that it compares with the answers by text.
    const std::optional<std::string> form_error = std::string(ConsentPlatform::form_error_message);
    // The last two cases ask for a failing form but have no need of one: the configured error then
    // stays out of both the answer and the log. When a required form fails, the status stays
    // required, so it can be asked for again.
    for (const Case& c : {Case{ConsentStatus::required, FormAnswer::choose, std::nullopt, ConsentStatus::obtained, true},
                          Case{ConsentStatus::required, FormAnswer::error, form_error, ConsentStatus::required, true},
                          Case{ConsentStatus::obtained, FormAnswer::error, std::nullopt, ConsentStatus::obtained, false},
                          Case{ConsentStatus::not_required, FormAnswer::error, std::nullopt,
                               ConsentStatus::not_required, false}}) {
        SCOPED_TRACE(testing::Message() << to_string(c.stored) << ", " << to_string(c.answer));
        const auto store = engine::make_memory_store();
        ConsentRun run(*store);
        run.consent().configure(consent_config(Region::eea, c.answer));
        run.consent().set_stored_status(c.stored);
        ConsentAnswers answers;
        run.consent().load_and_show_form_if_required(answers.take());
        EXPECT_EQ(run.events("consent_form").at(0)["required"], c.shown);
        run.seconds(0.5);
        EXPECT_EQ(answers.got, (std::vector<std::optional<std::string>>{c.error}));
        EXPECT_EQ(run.consent().status(), c.after);
        EXPECT_EQ(run.events("consent_form_failed").size(), c.error ? 1U : 0U);
    }
}

TEST(ConsentPlatform, AnUpdateErrorLeavesTheStoredStatusAsItWas) {
    const auto store = engine::make_memory_store();
    ConsentRun run(*store);
    // The region matters: outside the EEA a successful update would turn obtained into
    // not_required, so a status still obtained shows that the failed one wrote nothing.
    ConsentConfig config = consent_config(Region::other);
    config.update_error = "Network unreachable.";
    run.consent().configure(config);
    run.consent().set_stored_status(ConsentStatus::obtained);
    ConsentAnswers answers;
    run.consent().update({}, answers.take());
    run.seconds(0.5);
    EXPECT_EQ(answers.got, (std::vector<std::optional<std::string>>{std::string("Network unreachable.")}));
    EXPECT_EQ(run.consent().status(), ConsentStatus::obtained);
    EXPECT_EQ(run.events("consent_update_failed").at(0)["message"], "Network unreachable.");
    EXPECT_EQ(run.consent().snapshot()["update_error"], "Network unreachable.");
}

TEST(ConsentPlatform, AChoiceIsOnDiskAtOnceAndTheNextLaunchReadsIt) {
    const auto store = engine::make_memory_store();
    {
        // The inner scope ends the first run before the next one opens the same store. The flush
        // is checked inside it, while the run is still alive, so that shutting down can't account
        // for it.
        ConsentRun first(*store);
        first.consent().configure(consent_config(Region::eea));
        EXPECT_EQ(first.consent().status(), ConsentStatus::unknown) << "a first launch has stored nothing";
        first.consent().update({}, {});
        first.seconds(0.5);
        first.consent().load_and_show_form_if_required({});
        first.seconds(0.5);
        EXPECT_FALSE(first.events("settings_flushed").empty()) << "flushed as it was chosen, not at the end";
    }
    // Neither configured nor updated: the status has to come from the store alone.
    ConsentRun next(*store);
    EXPECT_EQ(next.consent().status(), ConsentStatus::obtained);
    EXPECT_TRUE(next.consent().snapshot()["can_request_ads"].get<bool>());
}

TEST(ConsentPlatform, AStoredValueThePlatformNeverWritesReadsAsUnknownWithAnErrorLine) {
    // Values on both sides of the valid ones: -1 lies below zero and 4 is one above obtained,
    // which is 3.
    for (const std::int32_t damaged : {-1, 4, 1000}) {
        SCOPED_TRACE(damaged);
        const auto store = engine::make_memory_store();
        ConsentRun run(*store);
        // Written through the settings, past the platform's own setter, as a damaged save would
        // hold it.
        run.world.settings().set_int(ConsentPlatform::status_key, damaged);
        // Reading the status is what logs the error, so the check of the last log line has to
        // follow it directly.
        EXPECT_EQ(run.consent().status(), ConsentStatus::unknown);
        ASSERT_FALSE(run.log.lines().empty());
        EXPECT_EQ(run.log.lines().back().level, engine::LogLevel::error);
        EXPECT_NE(run.log.lines().back().message.find(std::to_string(damaged)), std::string::npos);
        run.consent().update({}, {});
        run.seconds(0.5);
        // The fallback of -9 differs from the expected 1 and from the damaged values, so a missing
        // key can't pass for a written one.
        EXPECT_EQ(run.world.settings().get_int(ConsentPlatform::status_key, -9), 1) << "the update writes over it";
    }
}

TEST(ConsentPlatform, NamesReadBackAndUnknownOnesAreRefused) {
    for (const std::string_view name : platform::consent::consent_status_names) {
        // ASSERT guards the dereference on the next line: a name that doesn't parse ends the test
        // there.
        ASSERT_TRUE(platform::consent::parse_consent_status(name));
        EXPECT_EQ(to_string(*platform::consent::parse_consent_status(name)), name);
    }
    // Names must match exactly: the enumerator's spelling with an underscore, a region in capitals
    // and an empty text are all refused rather than mapped to a default.
    EXPECT_EQ(platform::consent::parse_consent_status("not_required"), std::nullopt);
    EXPECT_EQ(platform::consent::parse_region("EEA"), std::nullopt);
    EXPECT_EQ(platform::consent::parse_form_answer(""), std::nullopt);
    // The status is stored as an integer, so renumbering the enumerators would change the meaning
    // of choices already saved.
    EXPECT_EQ(static_cast<int>(*platform::consent::parse_consent_status("obtained")), 3);
}

}  // namespace consent_platform_test
