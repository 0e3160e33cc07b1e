#pragma once
// The analytics logger: the one way the ad manager reports to the analytics service. It forwards
// nothing until the initializer has seen the platform's dependencies resolve and switched it on,
// so events sent before that, or on a device where the platform never comes up, are dropped.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace game {

class FirebaseAnalyticsHandler : public engine::Component {
public:
    static constexpr const char* type_name = "FirebaseAnalyticsHandler";
    static void describe(engine::TypeBuilder<FirebaseAnalyticsHandler>& t);

    // The registered logger; a later copy gives way to it.
    static inline engine::Handle<FirebaseAnalyticsHandler> Instance;

    bool isInitialized = false;

    void LogFirebaseEvent(const std::string& eventName);
    void LogFirebaseEvent(const std::string& eventName, const std::string& parameterName,
                          const std::string& parameterValue);
    // Sends the first `totalParameters` name/value pairs, in array order; a count past either
    // array stops at the shorter one rather than reading beyond it.
    void LogFirebaseEvent_Group(const std::string& eventName, int totalParameters,
                                const std::vector<std::string>& parameterName,
                                const std::vector<std::string>& parameterValue);
    void InitializeFirebase_Analytics();

protected:
    void awake() override;

private:
    void PrintStatus(const std::string& _string, bool errorLog);
};

}  // namespace game
