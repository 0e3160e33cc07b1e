// The analytics start-up and logger on the shipped start scene, and the service holders'
// singletons: what reaches the analytics service, when, and what a failed start leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/dependency_status.h"
#include "game/ads/ads_controller.h"
#include "game/services/firebase_analytics_handler.h"
#include "game/services/firebase_initializer.h"
#include "game/services/firebase_remote_config_handler.h"
#include "game/services/in_app_review.h"
#include "level_world.h"

namespace services_test {

namespace {

constexpr int services_start_scene = 0;
// Longer than the platform's dependency check takes.
constexpr double services_check_wait = platform::Analytics::dependency_check_seconds + 0.1;

// The shipped start scene on its first frame, with the dependency check reporting `status`.
class ServicesWorld : public game_test::LevelWorld {
public:
    // The status has to be set before the scene starts, because the start sets off the dependency
    // check that reports it.
    explicit ServicesWorld(platform::DependencyStatus status = platform::DependencyStatus::available) {
        world.service<platform::Analytics>().set_dependency_status(status);
        start_scene(services_start_scene);
    }
    // Reads the registered singleton anew on each call and throws if there is none, so a missing
    // logger fails the test with a message instead of a null dereference.
    static game::FirebaseAnalyticsHandler& logger() {
        auto* found = game::FirebaseAnalyticsHandler::Instance.get();
        if (found == nullptr) {
            throw std::runtime_error("no analytics logger is registered");
        }
        return *found;
    }
    // The analytics events the service accepted under `name`.
    [[nodiscard]] std::vector<engine::Json> sent(const std::string& name) const {
        // Collects copies of the matching events in the order they were logged, and is empty if
        // there are none. Dropped and refused events are logged under kinds of their own and so do
        // not show up here.
        std::vector<engine::Json> out;
        for (const auto& e : events("analytics")) {
            if (e["name"] == name) {
                out.push_back(e);
            }
        }
        return out;
    }
};

}  // namespace

// The logger itself holds events back until its start has completed. The early ones are neither
// queued nor sent later, and no analytics_dropped entry appears because the service was never
// called.
TEST(ServicesAnalytics, AnEventBeforeTheDependencyCheckCompletesIsDroppedAndOneAfterIsSent) {
    ServicesWorld w;
    ASSERT_FALSE(w.logger().isInitialized);
    w.logger().LogFirebaseEvent("early_paid", "amount", "1");
    w.logger().LogFirebaseEvent("early_plain");
    EXPECT_TRUE(w.sent("early_paid").empty());
    EXPECT_TRUE(w.sent("early_plain").empty());
    EXPECT_TRUE(w.events("analytics_dropped").empty()) << "dropped by the logger, never offered to the service";

    // Waits a tenth of a second longer than the check takes, so that the start which follows it
    // has finished as well.
    w.run_seconds(services_check_wait);
    ASSERT_TRUE(w.logger().isInitialized);
    ASSERT_NE(game::FireBaseInitializer::Instance.get(), nullptr);
    EXPECT_TRUE(game::FireBaseInitializer::Instance->_firebaseInitialized);
    EXPECT_EQ(w.world.service<platform::Analytics>().user_properties().at("sign_up_method"), "Google");
    EXPECT_EQ(w.world.service<platform::Analytics>().session_timeout(), std::chrono::minutes(30));

    w.logger().LogFirebaseEvent("late_paid", "amount", "1");
    const auto late = w.sent("late_paid");
    ASSERT_EQ(late.size(), 1U);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(late[0]["params"], (engine::Json{{"amount", "1"}}));
}

// The number of pairs sent is the smaller of the total and the array length: 2 gives two pairs,
// and 5 stops at three. With 0 or -1 the event still goes out, but without parameters.
TEST(ServicesAnalytics, TheGroupFormSendsTotalParametersPairsInArrayOrder) {
    struct GroupCase {
        int total;
        engine::Json expected;  // null: no parameters
    };
    const std::vector<std::string> names{"first", "second", "third"};
    const std::vector<std::string> values{"1", "2", "3"};
    const std::vector<GroupCase> cases{
        {2, {{"first", "1"}, {"second", "2"}}},
        {3, {{"first", "1"}, {"second", "2"}, {"third", "3"}}},
        {5, {{"first", "1"}, {"second", "2"}, {"third", "3"}}},  // stops at the arrays' end
        {0, nullptr},
        {-1, nullptr},
    };
    ServicesWorld w;
    w.run_seconds(services_check_wait);
    for (const auto& c : cases) {
        // Each case gets an event name of its own, because they share one world and the lookup
        // goes by name. The total -1 becomes group_99, which keeps a minus sign out of the name.
        const std::string event = "group_" + std::to_string(c.total < 0 ? 99 : c.total);
        w.logger().LogFirebaseEvent_Group(event, c.total, names, values);
        const auto got = w.sent(event);
        ASSERT_EQ(got.size(), 1U) << c.total;
        // An event without parameters has no params key at all. It is mapped to null here so that
        // it can be compared with the null in the case table.
        EXPECT_EQ(got[0].contains("params") ? got[0]["params"] : engine::Json(nullptr), c.expected) << c.total;
    }
}

// Each of the three failing statuses gets its own world. The failure must leave one error line,
// the status kept on the initializer, and both initialized flags false.
TEST(ServicesAnalytics, AFailedDependencyCheckLeavesTheLoggerOffWithAnErrorLine) {
    for (const auto status : {platform::DependencyStatus::missing, platform::DependencyStatus::update_required,
                              platform::DependencyStatus::other}) {
        ServicesWorld w(status);
        w.run_seconds(services_check_wait);
        const std::string line =
            "Could not resolve all Firebase dependencies: " + std::string(platform::to_string(status));
        EXPECT_EQ(w.count_lines(line), 1) << line;
        const auto& lines = w.log.lines();
        // Text and level are matched on the same log line, since the count above looks at the text
        // alone.
        const bool as_error = std::any_of(lines.begin(), lines.end(), [&line](const engine::LogLine& l) {
            return l.message == line && l.level == engine::LogLevel::error;
        });
        EXPECT_TRUE(as_error) << "written whatever DebugMode says";
        EXPECT_FALSE(w.logger().isInitialized);
        EXPECT_FALSE(game::FireBaseInitializer::Instance->_firebaseInitialized);
        EXPECT_EQ(game::FireBaseInitializer::Instance->_dependencyStatus, status);
        EXPECT_TRUE(w.events("analytics_collection").empty());

        // Ten more waiting periods would give a retry ample time to show up. The single dependency
        // event afterwards proves that the check ran once, and the logger still sends nothing.
        w.run_seconds(services_check_wait * 10);
        w.logger().LogFirebaseEvent("after_failure");
        EXPECT_TRUE(w.sent("after_failure").empty());
        EXPECT_EQ(w.events("analytics_dependencies").size(), 1U) << "no second attempt";
    }
}

TEST(ServicesAnalytics, TheLoggerStartWritesItsStatusLinesOnlyInDebugMode) {
    for (const bool debug : {false, true}) {
        ServicesWorld w;
        ASSERT_NE(game::AdsController::Instance.get(), nullptr);
        // Set after the scene has started but before the check completes, because the status lines
        // are written only once the check has succeeded.
        game::AdsController::Instance->DebugMode = debug;
        w.run_seconds(services_check_wait);
        // Guards the case with debug off: without it, a start that never happened would also give
        // the expected count of zero lines.
        ASSERT_TRUE(w.logger().isInitialized);
        EXPECT_EQ(w.count_lines("Enabling data collection."), debug ? 1 : 0);
        EXPECT_EQ(w.count_lines("Set user properties."), debug ? 1 : 0);
    }
}

// Starts the same scene twice and compares the registered singletons before and after. The three
// holders treat a duplicate differently: the initializer's stays but is idle, the logger's loses
// only its component, and the review holder's loses its whole object.
TEST(ServicesSingletons, LaterCopiesGiveWayToTheRegisteredOnes) {
    ServicesWorld w;
    auto* const first_initializer = game::FireBaseInitializer::Instance.get();
    auto* const first_logger = game::FirebaseAnalyticsHandler::Instance.get();
    ASSERT_NE(first_initializer, nullptr);

    // The start scene again: its initializer stays and checks nothing; its logger component goes.
    w.start_scene(services_start_scene);
    // Long enough for a second check to finish if the new initializer had begun one, so the single
    // events counted below mean that it did not.
    w.run_seconds(services_check_wait);
    EXPECT_EQ(game::FireBaseInitializer::Instance.get(), first_initializer);
    EXPECT_EQ(game::FirebaseAnalyticsHandler::Instance.get(), first_logger);
    EXPECT_EQ(w.events("analytics_dependencies").size(), 1U);
    EXPECT_EQ(w.events("analytics_collection").size(), 1U);
    const auto initializers = w.world.components_of(*game_test::registry().find<game::FireBaseInitializer>()).size();
    const auto loggers = w.world.components_of(*game_test::registry().find<game::FirebaseAnalyticsHandler>()).size();
    // Counts the objects by name, separately from the components. Two carriers with only one
    // logger between them show that the duplicate's component went while its object stayed.
    const auto carriers = std::count_if(w.world.objects().begin(), w.world.objects().end(),
                                        [](const auto& o) { return o->name() == "FireBaseInitializer"; });
    EXPECT_EQ(carriers, 2);
    EXPECT_EQ(initializers, 2U) << "the second initializer stays in its scene";
    EXPECT_EQ(loggers, 1U) << "the second logger's component is destroyed, its object kept";

    // A second review holder takes its whole scene object with it.
    w.world.create_object("Review").add_component<game::InAppReview>();
    w.world.create_object("Review copy").add_component<game::InAppReview>();
    // The duplicate is looked up only after a frame has passed, when its removal has taken effect.
    w.step();
    EXPECT_NE(w.world.find_path("/Review"), nullptr);
    EXPECT_EQ(w.world.find_path("/Review copy"), nullptr);
    ASSERT_NE(game::InAppReview::instance().get(), nullptr);
    EXPECT_EQ(game::InAppReview::instance()->object().name(), "Review");
}

// The logger passes names on as they are and the service rejects them. The first call fails on its
// event name, which contains blanks and an equals sign. The second has a valid event name but a
// bad parameter name, so its refusal names the parameter.
TEST(ServicesAnalytics, TheServicesRefusalOfAnInvalidNameReachesTheLog) {
    ServicesWorld w;
    w.run_seconds(services_check_wait);
    // The ad manager's texts are sent unchanged; the service refuses what breaks its naming rules.
    w.logger().LogFirebaseEvent("Ad Action = Show", "RewardedInterstitial", ", RewardedInterstitial Ad Id = x");
    w.logger().LogFirebaseEvent("ad_shown", "adValue.Value = 5", "unit");
    const auto refused = w.events("analytics_refused");
    // A fatal check, because the two refusals are read by index below. They stand in the order of
    // the calls.
    ASSERT_EQ(refused.size(), 2U);
    EXPECT_EQ(refused[0]["name"], "Ad Action = Show");
    EXPECT_EQ(refused[0]["rule"], "name-characters");
    EXPECT_EQ(refused[1]["name"], "ad_shown");
    EXPECT_EQ(refused[1]["parameter"], "adValue.Value = 5");
    EXPECT_TRUE(w.sent("Ad Action = Show").empty());
}

// The list is filled one member at a time: the keys arrive as one list and the value types as
// another, and items at the same index end up in the same entry.
TEST(ServicesRemoteConfig, EntriesAreSetByMemberAndAValueTypeThatNamesNoneIsRefused) {
    game_test::LevelWorld w;
    auto& holder = w.world.create_object("RemoteConfig").add_component<game::FirebaseRemoteConfigHandler>();
    const auto& type = *game_test::registry().find<game::FirebaseRemoteConfigHandler>();
    // Writes through the registered field, as opposed to assigning the member directly, so the
    // range check on value types takes part. The result tells whether the list was accepted.
    const auto set = [&](const char* field, engine::ValueList items) {
        return type.find_field(field)->set(&holder, engine::Value::list(std::move(items)));
    };
    ASSERT_TRUE(set("RemoteData.key", {engine::Value(std::string("ads_on")), engine::Value(std::string("gap"))}));
    // The checks below show that 2 stands for Bool and 1 for Number.
    ASSERT_TRUE(set("RemoteData.valueType", {engine::Value(std::int32_t{2}), engine::Value(std::int32_t{1})}));
    // The values just outside the accepted range, one on each side.
    for (const std::int32_t bad : {-1, 3}) {
        // The first item is valid and only the second is bad. Had the list been applied item by
        // item, entry 0 would have changed to type 0 before the refusal; the checks below find it
        // still Bool.
        EXPECT_FALSE(set("RemoteData.valueType", {engine::Value(std::int32_t{0}), engine::Value(bad)})) << bad;
    }
    ASSERT_EQ(holder.RemoteData.size(), 2U);
    EXPECT_EQ(holder.RemoteData[0].key, "ads_on");
    EXPECT_EQ(holder.RemoteData[0].valueType, game::remoteData::Type::Bool);
    EXPECT_EQ(holder.RemoteData[1].valueType, game::remoteData::Type::Number) << "a refused list changes nothing";
    EXPECT_EQ(holder.RemoteData[1].defaultvalue, "");
}

}  // namespace services_test
