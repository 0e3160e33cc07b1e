#pragma once
// The in-app review holder: the dialog's scene objects and sound clips, set in the scene data. No
// flow opens the dialog or asks the store for a review.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace game {

struct ReviewDialogUI {
    engine::ObjectRef reviewDialog;
    engine::Handle<engine::Button> submitButton;
    engine::Handle<engine::Button> laterButton;
    engine::Handle<engine::Text> Title;
    std::vector<engine::ObjectRef> stars;  // one per star

    [[nodiscard]] std::int32_t SelectedStars() const { return selected_stars_; }
    void SetSelectedStars(int count) { selected_stars_ = count; }

private:
    std::int32_t selected_stars_ = 0;
};

struct AudioManager {
    engine::Handle<engine::AudioSource> audioSource;
    // Clip names, as the sound sources name them.
    std::string sadClip;
    std::string happyClip;
    std::string clickClip;
    std::string openDialogClip;

    // Plays `clip` once on the source when both are present.
    void PlaySound(const std::string& clip) const;
};

class InAppReview : public engine::Component {
public:
    static constexpr const char* type_name = "InAppReview";
    static void describe(engine::TypeBuilder<InAppReview>& t);

    [[nodiscard]] static const engine::Handle<InAppReview>& instance() { return Instance; }

    ReviewDialogUI ui;
    AudioManager audioManager;

protected:
    void awake() override;

private:
    static inline engine::Handle<InAppReview> Instance;
};

}  // namespace game
