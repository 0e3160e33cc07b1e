// The consent gatherer and the ad manager's start-up around it: when the SDK's start is asked
// (from a stored status, from the gathering's completion, or never), the first loads' timing in
// test and real mode, a first start in the EEA, update and form errors, and the gatherer's own
// calls: no completion, the form, the privacy options form, a gatherer gone before the answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "admob_world.h"
#include "platform/consent/consent_platform.h"
#include "game/ads/admob/admob_manager.h"
#include "game/ads/admob/google_mobile_ads_consent_controller.h"

namespace admob_consent_test {

namespace {

using platform::consent::ConsentPlatform;
using platform::consent::ConsentStatus;
using platform::consent::FormAnswer;
using platform::consent::Region;
using Gatherer = game::GoogleMobileAdsConsentController;

double consent_rounded(double t) { return std::round(t * 100.0) / 100.0; }

// When each event of `kind` happened, in real seconds.
std::vector<double> consent_times(const game_test::AdmobWorld& w, std::string_view kind) {
    std::vector<double> out;
    for (const auto& e : w.events(kind)) {
        out.push_back(consent_rounded(e["t"].get<double>()));
    }
    return out;
}

// Where the first event of `kind` stands in the whole log; the log's length when there is none.
std::size_t consent_position(const game_test::AdmobWorld& w, std::string_view kind) {
    const auto& all = w.log.recorded();
    const auto found = std::find_if(all.begin(), all.end(), [kind](const engine::Json& e) { return e["ev"] == kind; });
    // When nothing matches, found is end() and the distance is the log's size, so a missing event
    // ranks after every recorded one instead of failing the lookup.
    return static_cast<std::size_t>(found - all.begin());
}

// The full-screen load requests as (seconds, format, slot), in order.
struct ConsentLoad {
    double t;
    std::string format;
    int slot;
    // Compares t exactly, which works only because consent_loads rounds it first; an unrounded
    // time would seldom equal the literals in the tests.
    bool operator==(const ConsentLoad&) const = default;
};
std::vector<ConsentLoad> consent_loads(const game_test::AdmobWorld& w) {
    std::vector<ConsentLoad> out;
    for (const auto& e : w.events("ads_load")) {
        // The app-open load follows the launch and not the timed sequence, so its entry would
        // upset the exact lists compared below.
        if (e["kind"] != "app_open") {
            out.push_back({consent_rounded(e["t"].get<double>()), e["kind"].get<std::string>(), e["slot"].get<int>()});
        }
    }
    return out;
}

// The gatherer's answers, as they came.
struct ConsentCompletions {
    // One entry per call, so an empty list means never called, a nullopt entry means completed
    // without error, and a second call shows up as an extra entry.
    std::vector<std::optional<std::string>> got;
    Gatherer::Completion take() {
        // The returned function holds a pointer to this object, which must stay alive and in place
        // for as long as the completion may still be called.
        return [this](std::optional<std::string> error) { got.push_back(std::move(error)); };
    }
};

// The status lines since the last take that speak of consent or of the SDK's start, in order; the
// app-open ad's lines, and those of requests held until ads may go out, come and go beside them.
std::vector<std::string> consent_take_lines(game_test::AdmobWorld& w) {
    std::vector<std::string> out;
    for (auto& line : w.take_status()) {
        // Skipped before the word search, which would otherwise let a held line through whenever
        // it mentions consent.
        if (line.starts_with("Ad request held")) {
            continue;
        }
        // Leaving off the first letter lets one search match both "Consent information updated."
        // and "Google Mobile Ads gathering consent." The rfind from position 0 is a prefix test,
        // which also keeps "Google Mobile Ads Initializing.", a line without the word.
        if (line.find("onsent") != std::string::npos || line.find("privacy") != std::string::npos ||
            line.rfind("Google Mobile Ads", 0) == 0) {
            out.push_back(std::move(line));
        }
    }
    return out;
}

// Needs a world built with a gatherer: the pointer is dereferenced unchecked, so this must not be
// called when consent_gatherer was set to false.
Gatherer& consent_gatherer(const game_test::AdmobWorld& w) { return *w.manager()._consentController.get(); }

}  // namespace

// Compares the complete list of loads, so a missing, extra, late or reordered request fails the
// case, not just a wrong first one.
TEST(AdmobConsentStartup, TheFirstLoadsComeOneSecondApartFromEachSequenceStartInTestAndRealMode) {
    // 2 interstitial units, 1 rewarded, none rewarded-interstitial. A stored "not required" starts
    // the SDK at 0 s; a first launch (nothing stored) once the update answers, at 0.5 s. The start
    // completes 0.5 s after it is asked; test mode runs the sequence from the request too.
    struct Case {
        bool test_mode;
        ConsentStatus stored;
        double start_at;
        std::vector<ConsentLoad> loads;
    };
    // Each sequence waits a second before its first load and another between loads. In the first
    // case the request at 0 s gives 1.0, 2.0 and 3.0, the completion at 0.5 s gives 1.5, 2.5 and
    // 3.5, and the two interleave so that every slot appears twice. In the last case only the
    // completion counts: 0.5 + 0.5 + 1 puts the first load at 2.0.
    const std::vector<Case> cases{
        {true, ConsentStatus::not_required, 0.0,
         {{1.0, "interstitial", 0}, {1.5, "interstitial", 0}, {2.0, "interstitial", 1}, {2.5, "interstitial", 1},
          {3.0, "rewarded", 0}, {3.5, "rewarded", 0}}},
        {true, ConsentStatus::unknown, 0.5,
         {{1.5, "interstitial", 0}, {2.0, "interstitial", 0}, {2.5, "interstitial", 1}, {3.0, "interstitial", 1},
          {3.5, "rewarded", 0}, {4.0, "rewarded", 0}}},
        {false, ConsentStatus::not_required, 0.0,
         {{1.5, "interstitial", 0}, {2.5, "interstitial", 1}, {3.5, "rewarded", 0}}},
        {false, ConsentStatus::unknown, 0.5, {{2.0, "interstitial", 0}, {3.0, "interstitial", 1}, {4.0, "rewarded", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "test mode " << c.test_mode << ", stored " << to_string(c.stored));
        game_test::AdmobSetup setup = game_test::admob_consent_setup(c.stored, Region::other);
        setup.test_mode = c.test_mode;
        setup.interstitials = 2;
        setup.rewarded = 1;
        setup.rewarded_interstitials = 0;
        game_test::AdmobWorld w(setup);
        // Runs past the latest expected load, at 4.0 s, so that an unwanted further round would
        // still be caught.
        w.run_seconds(6);
        // Equality with a one-element list checks both the time and that the start was asked
        // exactly once.
        EXPECT_EQ(consent_times(w, "ads_start"), std::vector<double>{c.start_at});
        EXPECT_EQ(consent_loads(w), c.loads);
        EXPECT_EQ(w.ads()["request_configuration"].is_null(), c.test_mode) << "set in real mode only";
        if (!c.test_mode) {
            EXPECT_EQ(w.ads()["request_configuration"]["child_directed"], "false");
            EXPECT_EQ(w.ads()["request_configuration"]["under_age_of_consent"], "false");
            EXPECT_EQ(w.ads()["request_configuration"]["publisher_first_party_id"], true);
        }
    }
}

TEST(AdmobConsentStartup, AStoredObtainedStartsTheSdkBeforeGatheringAndTheCompletionStartsNothing) {
    game_test::AdmobWorld w(game_test::admob_consent_setup(ConsentStatus::obtained, Region::eea));
    // Both events belong to the same start-up moment, before any time has run, so their places in
    // the log are compared instead of their times.
    EXPECT_LT(consent_position(w, "ads_start"), consent_position(w, "consent_update"));
    // These lines are already there when the world has been built: the stored status lets the
    // start go ahead without waiting for the platform's answer.
    EXPECT_EQ(consent_take_lines(w), (std::vector<std::string>{"Google Mobile Ads Initializing.",
                                                               "Google Mobile Ads gathering consent.",
                                                               "Gathering consent."}));
    // Half a second brings both answers, the SDK's completion and the consent update, and the list
    // also fixes their order.
    w.run_seconds(0.5);
    EXPECT_EQ(consent_take_lines(w), (std::vector<std::string>{"Google Mobile Ads initialization complete.",
                                                               "Consent information updated.",
                                                               "Google Mobile Ads consent updated."}));
    w.run_seconds(3);
    // The gathering's completion finds ads allowed as well, so a start that did not check for an
    // earlier one would raise this count to 2.
    EXPECT_EQ(w.ads()["start_requests"], 1);
    EXPECT_TRUE(w.events("consent_form").empty()) << "consent already given: no form";
    EXPECT_EQ(w.consent().status(), ConsentStatus::obtained);
}

// Follows one launch through its steps: at 0 s the update is asked, at 0.5 s it answers "required"
// and the form goes up, and at 1.0 s the form is answered, the status becomes obtained and the
// start is asked.
TEST(AdmobConsentStartup, AFirstStartInTheEeaShowsTheFormAndStartsTheSdkInTheSameRun) {
    int raised = 0;
    // Registered before the world is built, because the form that has to reach it is raised by the
    // start-up's own gathering.
    Gatherer::Showform.emplace_back([&raised] { ++raised; });
    game_test::AdmobSetup setup = game_test::admob_consent_setup(ConsentStatus::unknown, Region::eea);
    setup.test_mode = false;
    game_test::AdmobWorld w(setup);
    EXPECT_EQ(game::AdmobManager::_isInitialized, std::nullopt) << "nothing stored allows ads yet";
    w.run_seconds(0.5);
    EXPECT_EQ(w.consent().status(), ConsentStatus::required);
    ASSERT_EQ(w.events("consent_form").size(), 1U);
    EXPECT_EQ(w.events("consent_form")[0]["required"], true);
    // The state is still absent, not false: while the form is open the start has not even been
    // asked for.
    EXPECT_EQ(game::AdmobManager::_isInitialized, std::nullopt);
    w.run_seconds(0.5);
    // Showform is static and outlives the world, while the handler refers to a local variable, so
    // it has to be emptied before the test ends or a later form would call into a dead variable.
    Gatherer::Showform.clear();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(w.consent().status(), ConsentStatus::obtained);
    EXPECT_EQ(consent_times(w, "ads_start"), std::vector<double>{1.0});
    EXPECT_EQ(w.count_status("Google Mobile Ads consent updated."), 1);
    EXPECT_EQ(w.ads()["request_configuration"]["publisher_first_party_id"], true);
    w.run_seconds(2);
    // The start asked at 1.0 s completes at 1.5 s, so the first timed load comes at 2.5 s. The run
    // ends at 3.0 s, before the next one is due at 3.5 s.
    EXPECT_EQ(consent_times(w, "ads_load").size(), 2U) << "the launch's app-open load and the first interstitial";
}

TEST(AdmobConsentStartup, AnUpdateErrorIsAStatusLineAndTheStoredStatusStillDecides) {
    struct Case {
        ConsentStatus stored;
        bool starts;
    };
    // The first two statuses allow ads on their own and start the SDK before the update fails. The
    // other two depend on the gathering, and its failure leaves nothing that allows ads.
    for (const Case& c : {Case{ConsentStatus::obtained, true}, Case{ConsentStatus::not_required, true},
                          Case{ConsentStatus::required, false}, Case{ConsentStatus::unknown, false}}) {
        SCOPED_TRACE(to_string(c.stored));
        game_test::AdmobWorld w(
            game_test::admob_consent_setup(c.stored, Region::other, FormAnswer::choose, std::string("Network unreachable.")));
        w.run_seconds(3);
        EXPECT_EQ(w.count_status("Failed to gather consent with error: Network unreachable."), 1);
        EXPECT_EQ(w.count_status("Consent information updated."), 0);
        EXPECT_EQ(w.ads()["start_requests"], c.starts ? 1 : 0);
        EXPECT_TRUE(w.events("consent_form").empty()) << "no form after a failed update";
        EXPECT_EQ(w.consent().status(), c.stored);
    }
}

TEST(AdmobConsentStartup, ARequiredConsentWhoseFormFailsStartsNoSdkAndNoAdIsAskedFor) {
    // Unknown in the EEA leads the update to ask for a form, and the form then answers with an
    // error, so consent stays required and ungiven.
    game_test::AdmobWorld w(game_test::admob_consent_setup(ConsentStatus::unknown, Region::eea, FormAnswer::error));
    w.run_seconds(5);
    EXPECT_EQ(w.count_status(std::string("Failed to gather consent with error: ") + ConsentPlatform::form_error_message),
              1);
    EXPECT_EQ(w.ads()["start_requests"], 0);
    EXPECT_EQ(game::AdmobManager::_isInitialized, std::nullopt);
    EXPECT_TRUE(w.loads("interstitial").empty()) << "the timed first loads never run";
    EXPECT_TRUE(w.loads("app_open").empty()) << "the launch's app-open load waits for consent";

    game::AdmobManager& m = w.manager();
    // Direct calls must be held back like the timed loads; otherwise a button in the game could
    // ask for an ad without consent.
    m.RequestAndLoadRewardedAd(0);
    m.Show_BannerAd(0);
    w.run_seconds(2);
    EXPECT_TRUE(w.loads("rewarded").empty());
    EXPECT_TRUE(w.events("ads_banner_create").empty());
    EXPECT_EQ(w.ads()["started"], false);
}

TEST(AdmobConsentStartup, WithoutAGathererNeitherConsentNorTheSdkIsAskedAndAnErrorSaysWhy) {
    game_test::AdmobSetup setup;
    setup.consent_gatherer = false;
    game_test::AdmobWorld w(setup);
    w.run_seconds(3);
    EXPECT_EQ(w.ads()["start_requests"], 0);
    EXPECT_TRUE(w.events("consent_update").empty());
    // Asserts the size first, as the next line indexes the list and would read past its end if no
    // error had been written.
    ASSERT_EQ(w.errors().size(), 1U);
    EXPECT_NE(w.errors()[0].find("_consentController"), std::string::npos);
}

TEST(ConsentGatherer, WithoutACompletionItOnlySaysItIsGathering) {
    game_test::AdmobWorld w;
    w.run_seconds(1);
    // The start-up has already asked for an update of its own, so the test compares against this
    // count and not against zero.
    const auto updates = w.events("consent_update").size();
    (void)w.take_status();
    consent_gatherer(w).GatherConsent({});
    w.run_seconds(1);
    // The line shows that the call was taken up, and the unchanged update count below shows that
    // it ended before asking the platform.
    EXPECT_EQ(consent_take_lines(w), std::vector<std::string>{"Gathering consent."});
    EXPECT_EQ(w.events("consent_update").size(), updates);
}

TEST(ConsentGatherer, CompletesWithNoTextWhenAdsAreAllowedAndWithTheTextOfAnError) {
    struct Case {
        ConsentStatus stored;
        Region region;
        FormAnswer answer;
        std::optional<std::string> update_error;
        std::optional<std::string> completion;
        bool form_shown;
        int raised;
    };
    const std::string form_error = ConsentPlatform::form_error_message;
    // The first two cases set the form to fail although none should appear: if one did, its error
    // would reach the completion and break the expected nullopt.
    for (const Case& c : {
             Case{ConsentStatus::not_required, Region::other, FormAnswer::error, std::nullopt, std::nullopt, false, 0},
             Case{ConsentStatus::obtained, Region::eea, FormAnswer::error, std::nullopt, std::nullopt, false, 0},
             Case{ConsentStatus::unknown, Region::eea, FormAnswer::choose, std::nullopt, std::nullopt, true, 1},
             Case{ConsentStatus::unknown, Region::eea, FormAnswer::error, std::nullopt, form_error, true, 0},
             Case{ConsentStatus::unknown, Region::eea, FormAnswer::choose, "Offline.", "Offline.", false, 0},
         }) {
        SCOPED_TRACE(testing::Message() << to_string(c.stored) << ", " << to_string(c.region) << ", "
                                        << to_string(c.answer) << ", " << c.update_error.value_or("no error"));
        game_test::AdmobSetup setup = game_test::admob_consent_setup(c.stored, c.region, c.answer, c.update_error);
        game_test::AdmobWorld w(setup);
        w.run_seconds(2);  // the start-up's own gathering is over
        // The start-up's gathering may have changed the status, for instance from unknown to
        // obtained once the form was answered, so each case's status is put back before the call
        // under test.
        w.consent().set_stored_status(c.stored);
        // The start-up may already have shown a form in the EEA cases, so only the difference from
        // this count belongs to the second gathering.
        const auto forms = w.consent().snapshot()["forms"].get<int>();
        int raised = 0;
        // Added only after the start-up, so that the count leaves out a form raised by the first
        // gathering.
        Gatherer::Showform.emplace_back([&raised] { ++raised; });
        ConsentCompletions completions;
        consent_gatherer(w).GatherConsent(completions.take());
        w.run_seconds(2);
        Gatherer::Showform.clear();
        EXPECT_EQ(completions.got, (std::vector<std::optional<std::string>>{c.completion}));
        EXPECT_EQ(w.consent().snapshot()["forms"].get<int>() - forms, c.form_shown ? 1 : 0);
        // A form that fails counts as asked for but does not raise Showform: the fourth case
        // expects one form and no call.
        EXPECT_EQ(raised, c.raised);
    }
}

TEST(ConsentGatherer, CanRequestAdsIsReadAfreshEachTime) {
    game_test::AdmobWorld w;
    const Gatherer& gatherer = consent_gatherer(w);
    // The expected answers alternate between false and true, so a gatherer that kept any earlier
    // answer would be wrong at the very next status. No gathering runs in between.
    for (const auto& [status, allowed] :
         std::vector<std::pair<ConsentStatus, bool>>{{ConsentStatus::required, false},
                                                     {ConsentStatus::obtained, true},
                                                     {ConsentStatus::unknown, false},
                                                     {ConsentStatus::not_required, true}}) {
        w.consent().set_stored_status(status);
        EXPECT_EQ(gatherer.CanRequestAds(), allowed) << to_string(status);
    }
}

TEST(ConsentGatherer, ThePrivacyOptionsFormRaisesShowformThenCompletes) {
    // Both a required and a not-required status must bring up the form: opening the privacy
    // options does not depend on whether consent is still needed.
    for (const ConsentStatus stored : {ConsentStatus::required, ConsentStatus::not_required}) {
        SCOPED_TRACE(to_string(stored));
        game_test::AdmobWorld w(game_test::admob_consent_setup(ConsentStatus::obtained, Region::eea));
        w.run_seconds(1);
        w.consent().set_stored_status(stored);
        (void)w.take_status();
        std::vector<std::string> order;
        Gatherer::Showform.emplace_back([&order] { order.emplace_back("Showform"); });
        // An error's text would be recorded in place of "completed", so the comparison below also
        // proves that the form ended without one.
        consent_gatherer(w).ShowPrivacyOptionsForm(
            [&order](const std::optional<std::string>& error) { order.push_back(error.value_or("completed")); });
        EXPECT_TRUE(order.empty()) << "the platform answers later";
        w.run_seconds(0.5);
        Gatherer::Showform.clear();
        EXPECT_EQ(order, (std::vector<std::string>{"Showform", "completed"}));
        EXPECT_EQ(consent_take_lines(w), std::vector<std::string>{"Showing privacy options form."});
    }
    // A fresh world that has shown no form at start-up, so the form count can be compared with
    // zero directly.
    game_test::AdmobWorld w;
    consent_gatherer(w).ShowPrivacyOptionsForm({});
    w.run_seconds(2);
    EXPECT_EQ(w.count_status("Showing privacy options form."), 1);
    EXPECT_EQ(w.consent().snapshot()["forms"], 0) << "without a completion no form is asked for";
}

TEST(ConsentGatherer, AGathererGoneBeforeTheAnswerCallsNothing) {
    game_test::AdmobWorld w;
    // Lets the start-up's own gathering finish first, so that the only request outstanding is the
    // one made below.
    w.run_seconds(1);
    ConsentCompletions completions;
    consent_gatherer(w).GatherConsent(completions.take());
    // Removes the gatherer between its request and the platform's answer, the moment when a
    // callback still bound to it would reach a destroyed object.
    w.world.destroy(static_cast<engine::Component&>(consent_gatherer(w)));
    w.run_seconds(2);
    EXPECT_TRUE(completions.got.empty());
    // The request must not stay queued either: after two seconds the platform has nothing left to
    // answer.
    EXPECT_EQ(w.consent().snapshot()["pending"], 0);
}

}  // namespace admob_consent_test
