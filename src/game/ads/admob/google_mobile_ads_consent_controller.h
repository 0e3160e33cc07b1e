#pragma once
// The consent gatherer: brings the consent information up to date through the consent platform,
// shows the consent form when consent is required, and tells its caller the outcome. The AdMob
// manager's start-up asks it on every start and starts the SDK only when consent allows ads.
//
// It keeps nothing of its own beyond its calls in flight: the status lives in the platform. The
// platform answers on the main thread; a gatherer that is gone by then hears nothing more.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace game {

class GoogleMobileAdsConsentController : public engine::Component {
public:
    static constexpr const char* type_name = "GoogleMobileAdsConsentController";
    static void describe(engine::TypeBuilder<GoogleMobileAdsConsentController>& t);

    // An error text, or none when gathering succeeded.
    using Completion = std::function<void(std::optional<std::string> error)>;
    using Notification = std::vector<std::function<void()>>;

    // Raised when a consent form has been completed without error.
    static inline Notification Showform;

    // Consent obtained or not required, read afresh from the platform at every use.
    [[nodiscard]] bool CanRequestAds() const;
    // Updates the consent information and shows the form if required. A form the player
    // completes without error raises `Showform` and then completes with no text, so the caller
    // may start ads in the very run in which consent is first given.
    void GatherConsent(Completion onComplete);
    // Shows the consent form again (a privacy options entry), if the platform says one is required.
    void ShowPrivacyOptionsForm(Completion onComplete);

private:
    // Loads and shows the form; its error reaches `onComplete`, a success raises `Showform` first.
    void ShowFormThenComplete(Completion onComplete);
};

}  // namespace game
