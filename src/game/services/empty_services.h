/*
 * Declares component types that carry a registered name and a describe hook but override no
 * lifecycle method, so they run no code of their own in a scene. Four of them describe nothing to
 * the registry. IAP_Controller adds a class-wide handle, which outside code reads through
 * instance() because the field itself is private.
 */
#pragma once
// Services that stand in the scene as named places and do nothing: none talks to a service.

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace game {

class IAP_Controller : public engine::Component {
public:
    static constexpr const char* type_name = "IAP_Controller";
    static void describe(engine::TypeBuilder<IAP_Controller>& t) {
        t.static_field("Instance", &Instance).about("never assigned: no flow registers the controller");
    }

    // Hands out a reference to the shared handle rather than a copy, so test the handle before
    // following it to a component.
    [[nodiscard]] static const engine::Handle<IAP_Controller>& instance() { return Instance; }

private:
    static inline engine::Handle<IAP_Controller> Instance;
};

class InAppUpdate : public engine::Component {
public:
    static constexpr const char* type_name = "InAppUpdate";
    static void describe(engine::TypeBuilder<InAppUpdate>& /*t*/) {}
};

class AttPermissionRequest : public engine::Component {
public:
    static constexpr const char* type_name = "AttPermissionRequest";
    static void describe(engine::TypeBuilder<AttPermissionRequest>& /*t*/) {}
};

class GameAnalyticsInitializer : public engine::Component {
public:
    static constexpr const char* type_name = "GameAnalyticsInitializer";
    static void describe(engine::TypeBuilder<GameAnalyticsInitializer>& /*t*/) {}
};

class MintegralRoas : public engine::Component {
public:
    static constexpr const char* type_name = "MintegralRoas";
    static void describe(engine::TypeBuilder<MintegralRoas>& /*t*/) {}
};

}  // namespace game
