#pragma once
// The bus the player chose in the garage, on the road: the model stored under "Paint", the paint
// and the parts bought. It reads only what the garage stored, on the level's first frame, and
// keeps the body in that paint whatever livery or texture the level puts on it.

#include <optional>
#include <vector>

#include "engine/components/rendering.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace game {

class ChosenBus : public engine::Component {
public:
    static constexpr const char* type_name = "ChosenBus";
    static void describe(engine::TypeBuilder<ChosenBus>& t);

    using Objects = std::vector<engine::ObjectRef>;

    engine::Handle<engine::Renderer> body;          // the painted body; its first slot is the level's livery
    std::vector<engine::MaterialRef> Model_materials;  // one per bus offer, 1 to 5, in order
    // The part variants on this bus, in the garage's button order.
    Objects hoods;
    Objects grillights;
    Objects steelframes;
    Objects monuments;
    Objects headlightframes;
    Objects interior_lights;

    // What the stored keys choose; none where the garage stored nothing of it.
    [[nodiscard]] std::optional<int> model() const { return model_; }
    [[nodiscard]] std::optional<engine::Color> paint() const { return paint_; }

protected:
    void start() override;
    void late_update() override;

private:
    void fit_parts();

    std::optional<int> model_;
    std::optional<engine::Color> paint_;
};

}  // namespace game
