#pragma once
// A loading screen's bar: it fills from empty to full over the time the screen is known to wait,
// counted in game time from the moment the screen is shown, as the screens that load count theirs.
// The bar's fill is a rectangle whose right anchor moves; nothing of it reaches the event log.

#include "engine/components/layout.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace game {

class LoadingProgress : public engine::Component {
public:
    static constexpr const char* type_name = "LoadingProgress";
    static void describe(engine::TypeBuilder<LoadingProgress>& t);

    engine::Handle<engine::RectTransform> fill;  // stretched from its left anchor to the share done
    float duration = 4.0F;                       // seconds of game time from shown to full

    // The share done, 0 to 1.
    [[nodiscard]] float progress() const;

protected:
    void on_enable() override;
    void update() override;

private:
    double shown_at_ = 0.0;
};

}  // namespace game
