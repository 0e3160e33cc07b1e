#pragma once
// The places of the managers of the facade's two other networks. Neither network is in the game,
// so they carry nothing and do nothing; scenes may still hold them.

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace game {

class MaxMediation : public engine::Component {
public:
    static constexpr const char* type_name = "MaxMediation";
    static void describe(engine::TypeBuilder<MaxMediation>& /*t*/) {}
};

class ThirdNetManager : public engine::Component {
public:
    static constexpr const char* type_name = "ThirdNetManager";
    static void describe(engine::TypeBuilder<ThirdNetManager>& /*t*/) {}
};

}  // namespace game
