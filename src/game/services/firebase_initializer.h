#pragma once
// Start-up of the analytics service: checks once that the platform can run and, if it can,
// switches the analytics logger on. Kept across scene loads with its scene object; a later copy
// (the start scene loaded again) stays in its scene and does nothing.

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "platform/analytics/dependency_status.h"

namespace game {

class FireBaseInitializer : public engine::Component {
public:
    static constexpr const char* type_name = "FireBaseInitializer";
    static void describe(engine::TypeBuilder<FireBaseInitializer>& t);

    static inline engine::Handle<FireBaseInitializer> Instance;

    platform::DependencyStatus _dependencyStatus = platform::DependencyStatus::other;
    bool _firebaseInitialized = false;

protected:
    void awake() override;

private:
    void on_dependencies_checked(platform::DependencyStatus status);
};

}  // namespace game
