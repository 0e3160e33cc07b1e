#pragma once
// Two ways of keeping a scene object (its whole root, in fact) alive across scene loads: one when
// the component is created, one on its first frame. Neither looks for an earlier copy, so a scene
// that holds one and is loaded again leaves a further copy beside the first.

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace game {

class PluginManager : public engine::Component {
public:
    static constexpr const char* type_name = "PluginManager";
    static void describe(engine::TypeBuilder<PluginManager>& /*t*/) {}

protected:
    void awake() override;
};

class DontDestroyOnLoad : public engine::Component {
public:
    static constexpr const char* type_name = "DontDestroyOnLoad";
    static void describe(engine::TypeBuilder<DontDestroyOnLoad>& /*t*/) {}

protected:
    void start() override;
};

}  // namespace game
