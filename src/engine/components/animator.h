#pragma once
// Animation state the game drives through boolean parameters ("DoorOpen", "Walk"). Parameters
// are read by their own names: a script reaches `Door_Animator.DoorOpen` directly.

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace engine {

class Animator : public Component {
public:
    static constexpr const char* type_name = "Animator";
    static void describe(TypeBuilder<Animator>& t) {
        t.field("parameters", &Animator::parameters).about("the names of its bool parameters, each false at first");
    }

    // The boolean parameters the controller declares; all start false.
    std::vector<std::string> parameters;

    void set_bool(const std::string& name, bool value);
    [[nodiscard]] bool get_bool(const std::string& name) const;
    [[nodiscard]] bool has_parameter(const std::string& name) const;

private:
    std::map<std::string, bool, std::less<>> values_;
};

}  // namespace engine
