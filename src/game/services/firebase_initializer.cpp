/*
 * Runs the analytics start-up as a two-step handshake. awake registers the first copy and asks the
 * service to check its dependencies; the answer arrives later in on_dependencies_checked, which
 * records it and, when the platform is available, initializes the logger found through
 * FirebaseAnalyticsHandler::Instance.
 */
#include "game/services/firebase_initializer.h"

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "platform/analytics/analytics.h"
#include "game/services/firebase_analytics_handler.h"

namespace game {

void FireBaseInitializer::describe(engine::TypeBuilder<FireBaseInitializer>& t) {
    t.static_field("Instance", &Instance)
        .about("the registered analytics initializer")
        .property<std::string>(
            "_dependencyStatus",
            [](const FireBaseInitializer& c) { return std::string(platform::to_string(c._dependencyStatus)); })
        .about("what the analytics platform's dependency check reported")
        .state("_firebaseInitialized", &FireBaseInitializer::_firebaseInitialized)
        .about("the analytics logger has been switched on");
}

void FireBaseInitializer::awake() {
    if (Instance.alive()) {
        return;
    }
    Instance = handle<FireBaseInitializer>();
    // keep_alive holds the whole root, so it is called only when this object is itself a root;
    // calling it on a child would keep its parent's entire tree across scene loads.
    if (object().parent() == nullptr) {
        world().keep_alive(object());
    }
    // The answer comes through the main-thread queue; the handle guards against a component
    // destroyed in the meantime.
    world().service<platform::Analytics>().check_and_fix_dependencies(
        [self = handle<FireBaseInitializer>()](platform::DependencyStatus status) {
            if (auto* initializer = self.get()) {
                initializer->on_dependencies_checked(status);
            }
        });
}

void FireBaseInitializer::on_dependencies_checked(platform::DependencyStatus status) {
    // Stored before the test, so the registry's _dependencyStatus shows the reason for a failure
    // as well as a success.
    _dependencyStatus = status;
    if (status != platform::DependencyStatus::available) {
        world().log().error(
            fmt::format("Could not resolve all Firebase dependencies: {}", platform::to_string(status)));
        return;
    }
    _firebaseInitialized = true;
    if (auto* logger = FirebaseAnalyticsHandler::Instance.get()) {
        logger->InitializeFirebase_Analytics();
    }
}

}  // namespace game
