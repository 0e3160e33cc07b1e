#pragma once
// The start scene's splash screen: banners at once, the splash picture for 3 seconds, the loading
// picture for 4 more with an interstitial asked for halfway, then the main menu. It never waits
// for an ad.

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace game {

class splash : public engine::Component {
public:
    static constexpr const char* type_name = "splash";
    static void describe(engine::TypeBuilder<splash>& t);

    engine::ObjectRef Loading;  // the loading picture
    engine::ObjectRef Splash;   // the splash picture

    // Returns a new, not yet started sequence; the splash hosts it from its first frame.
    [[nodiscard]] engine::Sequence Load_Scene();

protected:
    void start() override;
};

}  // namespace game
