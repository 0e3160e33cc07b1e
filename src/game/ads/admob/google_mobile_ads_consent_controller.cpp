/*
 * Runs the consent flow that comes before ads: an update request to the platform service, then the
 * form if ads are still not allowed, then the caller's callback with an error text or none.
 * GatherConsent and ShowPrivacyOptionsForm both end in ShowFormThenComplete, which raises the
 * static Showform list when the platform reports no error. The callback travels by move from one
 * platform answer to the next.
 */
#include "game/ads/admob/google_mobile_ads_consent_controller.h"

#include <utility>

#include "engine/core/world.h"
#include "game/ads/admob/admob_manager.h"
#include "platform/consent/consent_platform.h"

namespace game {

namespace {

platform::consent::ConsentPlatform& consent_platform(engine::World& world) {
    return world.service<platform::consent::ConsentPlatform>();
}

}  // namespace

void GoogleMobileAdsConsentController::describe(engine::TypeBuilder<GoogleMobileAdsConsentController>& t) {
    t.property<bool>("CanRequestAds",
                     [](const GoogleMobileAdsConsentController& c) { return c.CanRequestAds(); })
        .about("consent obtained or not required, as the consent platform says now")
        .property<std::int32_t>("Showform",
                                [](const GoogleMobileAdsConsentController&) {
                                    // The list is static, so the number is the same whichever
                                    // controller is asked.
                                    return static_cast<std::int32_t>(Showform.size());
                                })
        .about("listeners told when a consent form has been completed (their number)");
}

bool GoogleMobileAdsConsentController::CanRequestAds() const { return consent_platform(world()).can_request_ads(); }

void GoogleMobileAdsConsentController::GatherConsent(Completion onComplete) {
    world().log().info("Gathering consent.");
    platform::consent::RequestParameters parameters;
    parameters.tag_for_under_age_of_consent = false;
    // With no callback the request ends here, before the platform is asked for anything.
    if (!onComplete) {
        return;
    }
    consent_platform(world()).update(
        parameters, [self = handle<GoogleMobileAdsConsentController>(),
                     onComplete = std::move(onComplete)](std::optional<std::string> error) mutable {
            // The answer can arrive after this component was destroyed; the handle then yields
            // null and onComplete is dropped uncalled.
            GoogleMobileAdsConsentController* gatherer = self.get();
            if (gatherer == nullptr) {
                return;
            }
            if (error) {
                onComplete(std::move(error));
                return;
            }
            gatherer->world().log().info("Consent information updated.");
            // Asked after the update, so the answer rests on the refreshed status; if ads are
            // already allowed, the form step is skipped.
            if (gatherer->CanRequestAds()) {
                onComplete(std::nullopt);
                return;
            }
            // The last use of onComplete on this path; moving it out of the capture is why the
            // lambda is mutable.
            gatherer->ShowFormThenComplete(std::move(onComplete));
        });
}

void GoogleMobileAdsConsentController::ShowPrivacyOptionsForm(Completion onComplete) {
    world().log().info("Showing privacy options form.");
    if (!onComplete) {
        return;
    }
    ShowFormThenComplete(std::move(onComplete));
}

void GoogleMobileAdsConsentController::ShowFormThenComplete(Completion onComplete) {
    consent_platform(world()).load_and_show_form_if_required(
        [self = handle<GoogleMobileAdsConsentController>(),
         onComplete = std::move(onComplete)](std::optional<std::string> error) {
            if (self.get() == nullptr) {
                return;
            }
            if (!error) {
                AdmobManager::Raise(Showform);
            }
            onComplete(std::move(error));
        });
}

}  // namespace game
