/*
 * Forwards named events, with or without text parameters, to the world's analytics service. Each
 * send is gated on isInitialized, which InitializeFirebase_Analytics sets as its last step, once
 * collection, the user property and the session timeout are in place. Other components find the
 * logger through the static Instance, which awake claims for the first live copy.
 */
#include "game/services/firebase_analytics_handler.h"

#include <algorithm>
#include <chrono>

#include "engine/core/world.h"
#include "platform/analytics/analytics.h"
#include "game/ads/ads_controller.h"

namespace game {

namespace {
// The service's standard sign-up-method property.
constexpr const char* sign_up_method_property = "sign_up_method";
constexpr std::chrono::minutes session_timeout{30};
}  // namespace

void FirebaseAnalyticsHandler::describe(engine::TypeBuilder<FirebaseAnalyticsHandler>& t) {
    t.static_field("Instance", &Instance)
        .about("the registered analytics logger")
        .state("isInitialized", &FirebaseAnalyticsHandler::isInitialized)
        .about("the analytics service is ready; until then every event is dropped")
        .operation<&FirebaseAnalyticsHandler::InitializeFirebase_Analytics>("InitializeFirebase_Analytics");
}

void FirebaseAnalyticsHandler::awake() {
    // The handle stops being alive once its component is destroyed, so a new copy can register
    // after the old one has gone.
    if (Instance.alive()) {
        // The cast to the base class picks the destroy overload for a single component; passing
        // object() would remove the whole scene object.
        world().destroy(static_cast<engine::Component&>(*this));  // the scene object stays
        return;
    }
    Instance = handle<FirebaseAnalyticsHandler>();
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName) {
    if (isInitialized) {
        world().service<platform::Analytics>().log_event(eventName);
    }
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName, const std::string& parameterName,
                                                const std::string& parameterValue) {
    if (isInitialized) {
        world().service<platform::Analytics>().log_event(eventName, parameterName, parameterValue);
    }
}

void FirebaseAnalyticsHandler::LogFirebaseEvent_Group(const std::string& eventName, int totalParameters,
                                                      const std::vector<std::string>& parameterName,
                                                      const std::vector<std::string>& parameterValue) {
    if (!isInitialized) {
        return;
    }
    // A negative total becomes 0 before the cast, which would otherwise wrap it to a huge count.
    // With a total of 3, five names and two values, two pairs are sent; with a total of -1 the
    // event still goes out, with no pairs.
    const auto count = std::min({static_cast<std::size_t>(std::max(totalParameters, 0)), parameterName.size(),
                                 parameterValue.size()});
    platform::AnalyticsParameters parameters;
    for (std::size_t k = 0; k < count; ++k) {
        parameters.emplace_back(parameterName[k], parameterValue[k]);
    }
    world().service<platform::Analytics>().log_event(eventName, parameters);
}

void FirebaseAnalyticsHandler::InitializeFirebase_Analytics() {
    auto& analytics = world().service<platform::Analytics>();
    PrintStatus("Enabling data collection.", false);
    analytics.set_collection_enabled(true);
    PrintStatus("Set user properties.", false);
    analytics.set_user_property(sign_up_method_property, "Google");
    analytics.set_session_timeout(session_timeout);
    // Opens the gate for the log methods. Nothing here closes it again, so a second call only
    // repeats the same settings.
    isInitialized = true;
}

void FirebaseAnalyticsHandler::PrintStatus(const std::string& _string, bool errorLog) {
    AdsController::PrintStatus(world(), _string, errorLog);
}

}  // namespace game
