// The analytics platform stand-in: the service's acceptance rules, the dependency check's delay
// and status, user properties, the session timeout and the collection switch.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"
#include "platform/analytics/analytics.h"

namespace analytics_platform_test {

namespace {

// Ties together a log, an in-memory settings store and a world, so a test can call the analytics
// service and read back what it recorded. Tests here build one per case, so events and properties
// from one case can't leak into the next.
struct AnalyticsWorld {
    AnalyticsWorld() : store(engine::make_memory_store()), world(game::registry(), log, *store) {
        // Switched on before the first service call, since events_of reads its answers from the
        // log's recorded events.
        log.record_events(true);
    }
    // Asks the world for the service on each call. Tests rely on getting the same instance back: a
    // status or switch set through one call governs the next.
    platform::Analytics& analytics() { return world.service<platform::Analytics>(); }
    // The details of every recorded event of `kind`, without the frame stamp.
    std::vector<engine::Json> events_of(std::string_view kind) const {
        // Keeps the order of recording, so logged[0] in a test is the first event logged. The kind
        // must match in full: asking for "analytics" does not bring in "analytics_refused".
        std::vector<engine::Json> found;
        for (const auto& event : log.recorded()) {
            if (event.at("ev") == kind) {
                // Works on a copy because the log is read through a const method and its stamped
                // events must stay whole for the next query.
                auto details = event;
                // Without the stamp the rest can be compared with a literal object as a whole, so
                // an unexpected extra field fails a test as surely as a missing one.
                for (const char* stamp : {"f", "t", "scene", "ev"}) {
                    details.erase(stamp);
                }
                found.push_back(std::move(details));
            }
        }
        return found;
    }

    // The declaration order matters: the world is built from references to the log and the store,
    // so both must exist before it and are destroyed after it.
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store;
    engine::World world;
};

// Builds the parameters p0, p1 and so on, each with the value "v"; a count of 25 ends at p24.
// Names are distinct and valid, so the number of parameters is the one thing that can break a
// rule.
platform::AnalyticsParameters analytics_test_parameters(std::size_t count) {
    platform::AnalyticsParameters parameters;
    for (std::size_t i = 0; i < count; ++i) {
        parameters.emplace_back("p" + std::to_string(i), "v");
    }
    return parameters;
}

// One event with its expected fate. The parameter is set just when the refusal is about a
// parameter rather than the event. An empty string there is not the same as nullopt: a parameter
// with an empty name must be reported, with that empty name.
struct EventCase {
    std::string name;
    platform::AnalyticsParameters parameters;
    std::optional<std::string> rule;  // nullopt: accepted
    std::optional<std::string> parameter;
};

}  // namespace

TEST(AnalyticsRules, EventsAreAcceptedOrRefusedByTheFirstRuleTheyBreak) {
    // Limits are tested from both sides: names of 40 and 41 characters, 25 and 26 parameters,
    // values of 100 and 101. The empty name is reported for its length, not its characters. Where
    // a parameter breaks a name rule, the rule's word is the same as for an event and the extra
    // field tells the two apart.
    const std::vector<EventCase> cases{
        {"user_Enter_In_Game_Play", {}, std::nullopt, std::nullopt},
        {"user_Move_From_Splash_To_Main_Menue", {}, std::nullopt, std::nullopt},
        {"a", {}, std::nullopt, std::nullopt},
        {std::string(40, 'e'), {}, std::nullopt, std::nullopt},
        {"level_end", {{"level", "3"}, {"result", std::string(100, 'x')}}, std::nullopt, std::nullopt},
        {"level_end", analytics_test_parameters(25), std::nullopt, std::nullopt},
        {"firebase", {}, std::nullopt, std::nullopt},  // only the prefix with its underscore is kept back
        {"", {}, "name-length", std::nullopt},
        {std::string(41, 'e'), {}, "name-length", std::nullopt},
        {"1st_level", {}, "name-characters", std::nullopt},
        {"_level", {}, "name-characters", std::nullopt},
        {"level end", {}, "name-characters", std::nullopt},
        {"level-end", {}, "name-characters", std::nullopt},
        {"niveau_\xC3\xA9", {}, "name-characters", std::nullopt},
        {"Ad Action = Show", {}, "name-characters", std::nullopt},
        {"firebase_level", {}, "name-prefix", std::nullopt},
        {"google_level", {}, "name-prefix", std::nullopt},
        {"ga_level", {}, "name-prefix", std::nullopt},
        {"first_open", {}, "reserved-name", std::nullopt},
        {"session_start", {}, "reserved-name", std::nullopt},
        {"ad_click", {}, "reserved-name", std::nullopt},
        {"user_engagement", {}, "reserved-name", std::nullopt},
        {"level_end", analytics_test_parameters(26), "parameter-count", std::nullopt},
        {"level_end", {{"level", "3"}, {"ga_source", "x"}}, "name-prefix", "ga_source"},
        {"level_end", {{"", "x"}}, "name-length", ""},
        {"level_end", {{", adValue.Value = 0.1", "x"}}, "name-characters", ", adValue.Value = 0.1"},
        {"level_end", {{"result", std::string(101, 'x')}}, "value-length", "result"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so the counts below concern one event alone.
        AnalyticsWorld w;
        w.analytics().log_event(c.name, c.parameters);
        const auto refused = w.events_of("analytics_refused");
        if (!c.rule) {
            // The message's front() is reached just when the check fails, that is when the list
            // has an entry; gtest does not evaluate the streamed part on success.
            EXPECT_TRUE(refused.empty()) << refused.front().dump();
            ASSERT_EQ(w.log.analytics_events(), std::vector<std::string>{c.name});
            continue;
        }
        EXPECT_TRUE(w.log.analytics_events().empty());
        ASSERT_EQ(refused.size(), 1U);
        // For the ga_source case this becomes name "level_end", rule "name-prefix", parameter
        // "ga_source". Comparing the whole object also proves that a refusal about the event
        // itself carries no parameter field.
        engine::Json expected{{"name", c.name}, {"rule", *c.rule}};
        if (c.parameter) {
            expected["parameter"] = *c.parameter;
        }
        EXPECT_EQ(refused.front(), expected);
    }
}

// The accented letter takes two bytes in UTF-8, so a hundred of them make 200 bytes but 100
// characters and pass. Adding one "e" gives 101 characters and is refused. A limit counted in
// bytes would refuse both.
TEST(AnalyticsRules, ValuesCountCharactersNotBytes) {
    AnalyticsWorld w;
    std::string hundred_accents;
    for (int i = 0; i < 100; ++i) {
        hundred_accents += "\xC3\xA9";
    }
    w.analytics().log_event("label", "text", hundred_accents);
    w.analytics().log_event("label", "text", hundred_accents + "e");
    EXPECT_EQ(w.log.analytics_events().size(), 1U);
    EXPECT_EQ(w.events_of("analytics_refused").size(), 1U);
}

// Covers the call with a name alone, with a single parameter and with a list of them. The last
// check compares dumped text because the order of keys shows there: zeta was given first and must
// stay before alpha.
TEST(AnalyticsEvents, TheThreeFormsLogTheirParametersInOrder) {
    AnalyticsWorld w;
    w.analytics().log_event("plain");
    w.analytics().log_event("one", "kind", "banner");
    w.analytics().log_event("several", {{"zeta", "1"}, {"alpha", "2"}});
    const auto logged = w.events_of("analytics");
    ASSERT_EQ(logged.size(), 3U);
    EXPECT_EQ(logged[0], (engine::Json{{"name", "plain"}})) << "no empty parameter block";
    EXPECT_EQ(logged[1], (engine::Json{{"name", "one"}, {"params", {{"kind", "banner"}}}}));
    EXPECT_EQ(logged[2].at("params").dump(), R"({"zeta":"1","alpha":"2"})");
}

// "first_open" is a reserved name and would be refused with collection on. Seeing it dropped and
// not refused shows that the switch is consulted before the rules. Both calls of the switch leave
// an event of their own, hence the count of two.
TEST(AnalyticsEvents, CollectionSwitchedOffDropsEventsBeforeTheRules) {
    AnalyticsWorld w;
    w.analytics().set_collection_enabled(false);
    w.analytics().log_event("first_open");
    w.analytics().set_collection_enabled(true);
    w.analytics().log_event("level_start");
    EXPECT_EQ(w.events_of("analytics_dropped"), std::vector<engine::Json>{(engine::Json{{"name", "first_open"}})});
    EXPECT_TRUE(w.events_of("analytics_refused").empty());
    EXPECT_EQ(w.log.analytics_events(), std::vector<std::string>{"level_start"});
    EXPECT_EQ(w.events_of("analytics_collection").size(), 2U);
}

TEST(AnalyticsDependencies, TheCheckAnswersOnTheMainThreadAfterItsDelay) {
    // Turns seconds into frames at 60 per second; adding 0.5 before the cast rounds to the nearest
    // frame instead of cutting down. A delay of 0.5 seconds, for instance, would give 30.5 and so
    // frame 30.
    const auto due_frame = static_cast<int>(platform::Analytics::dependency_check_seconds * 60.0 + 0.5);
    for (const auto status : {platform::DependencyStatus::available, platform::DependencyStatus::update_required,
                              platform::DependencyStatus::other}) {
        SCOPED_TRACE(std::string(platform::to_string(status)));
        AnalyticsWorld w;
        w.analytics().set_dependency_status(status);
        // With frame 0 already run, the frame number seen in the callback is itself the delay in
        // frames and can be compared with due_frame directly.
        w.world.step();  // frame 0
        std::optional<platform::DependencyStatus> answer;
        std::optional<std::int64_t> answered_in;
        // The callback writes to locals by reference, so the stepping that delivers the answer has
        // to stay inside this loop body.
        w.analytics().check_and_fix_dependencies([&](platform::DependencyStatus s) {
            answer = s;
            answered_in = w.world.clock().frame();
        });
        EXPECT_FALSE(answer) << "never within the call";
        // The five frames beyond the due one let a late answer arrive, so it is reported as a
        // wrong frame number rather than as no answer.
        for (int i = 0; i < due_frame + 5; ++i) {
            w.world.step();
        }
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, status);
        EXPECT_EQ(*answered_in, due_frame);
        EXPECT_EQ(w.events_of("analytics_dependencies"),
                  std::vector<engine::Json>{(engine::Json{{"status", platform::to_string(status)}})});
    }
}

// Takes each listed name through parse and back, so the list, the parser and to_string must agree.
// Matching is exact: "update-required" is read, while the underscore spelling, a capital letter
// and the empty string give nothing. The end checks the status a new service starts with.
TEST(AnalyticsDependencies, StatusNamesReadBackAndUnknownOnesAreRefused) {
    for (const auto name : platform::dependency_status_names) {
        const auto status = platform::parse_dependency_status(name);
        ASSERT_TRUE(status) << name;
        EXPECT_EQ(platform::to_string(*status), name);
    }
    EXPECT_EQ(platform::parse_dependency_status("update-required"), platform::DependencyStatus::update_required);
    for (const char* bad : {"", "Available", "update_required", "unavailable"}) {
        EXPECT_FALSE(platform::parse_dependency_status(bad)) << bad;
    }
    AnalyticsWorld w;
    EXPECT_EQ(w.analytics().dependency_status(), platform::DependencyStatus::available);
}

// User properties have tighter limits than events: names up to 24 characters and values up to 36,
// each tried at the limit and one past it. An empty value is kept, an empty name is refused. A
// refused property must leave the stored set empty, and its event names it under "user_property"
// where an event's refusal uses "name".
TEST(AnalyticsUserProperties, KeptWhenTheyFollowTheRulesAndRefusedWithTheRuleOtherwise) {
    struct PropertyCase {
        std::string name;
        std::string value;
        std::optional<std::string> rule;
    };
    const std::vector<PropertyCase> cases{
        {"sign_up_method", "Google", std::nullopt},
        {std::string(24, 'p'), std::string(36, 'v'), std::nullopt},
        {"p", "", std::nullopt},
        {std::string(25, 'p'), "v", "name-length"},
        {"", "v", "name-length"},
        {"9lives", "v", "name-characters"},
        {"google_account", "v", "name-prefix"},
        {"sign_up_method", std::string(37, 'v'), "value-length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsWorld w;
        w.analytics().set_user_property(c.name, c.value);
        if (!c.rule) {
            EXPECT_EQ(w.analytics().user_properties().at(c.name), c.value);
            EXPECT_EQ(w.events_of("analytics_user_property"),
                      std::vector<engine::Json>{(engine::Json{{"name", c.name}, {"value", c.value}})});
            continue;
        }
        EXPECT_TRUE(w.analytics().user_properties().empty());
        EXPECT_EQ(w.events_of("analytics_refused"),
                  std::vector<engine::Json>{(engine::Json{{"user_property", c.name}, {"rule", *c.rule}})});
    }
}

// The chrono comparison works across units, so 30min needs no conversion. The negative timeout is
// refused and must leave the earlier 90 seconds in force. Just the accepted change records an
// analytics_session_timeout event; the refused one goes to analytics_refused with the value it was
// given.
TEST(AnalyticsSession, TimeoutStartsAtThirtyMinutesAndRefusesANegativeOne) {
    using namespace std::chrono_literals;
    AnalyticsWorld w;
    EXPECT_EQ(w.analytics().session_timeout(), 30min);
    w.analytics().set_session_timeout(90s);
    w.analytics().set_session_timeout(-1s);
    EXPECT_EQ(w.analytics().session_timeout(), 90s);
    EXPECT_EQ(w.events_of("analytics_session_timeout"), std::vector<engine::Json>{(engine::Json{{"seconds", 90.0}})});
    EXPECT_EQ(w.events_of("analytics_refused"),
              std::vector<engine::Json>{(engine::Json{{"session_timeout", -1.0}, {"rule", "timeout-negative"}})});
}

}  // namespace analytics_platform_test
