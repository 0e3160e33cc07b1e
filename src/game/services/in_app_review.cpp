/*
 * Registers the review dialog's parts and sounds with the registry and keeps a single live holder.
 * The nested ui and audioManager records are flattened into dotted field names, each backed by a
 * getter and a setter that reach through the holder into the record. PlaySound is the helper that
 * plays one of the configured clips.
 */
#include "game/services/in_app_review.h"

#include "engine/core/world.h"

namespace game {

namespace {
// The registry knows no records: a record's member is a field named "record.member".
template <class Record, class M>
void review_record_member(engine::TypeBuilder<InAppReview>& t, const std::string& name, Record InAppReview::*record,
                          M Record::*member, const std::string& about) {
    // Member access through pointers groups from the left, so the record is picked first and its
    // member second: &InAppReview::ui with &ReviewDialogUI::Title reads and writes c.ui.Title. M
    // is deduced from the member pointer and so fixes the property's value type.
    t.property<M>(
         name, [record, member](const InAppReview& c) { return c.*record.*member; },
         [record, member](InAppReview& c, const M& value) { c.*record.*member = value; }, engine::FieldRole::designer)
        .about(about);
}
}  // namespace

void AudioManager::PlaySound(const std::string& clip) const {
    // A missing source or an unset clip name makes the call a silent no-op, so callers need no
    // check of their own.
    if (auto* source = audioSource.get(); source != nullptr && !clip.empty()) {
        source->play_one_shot(clip);
    }
}

void InAppReview::describe(engine::TypeBuilder<InAppReview>& t) {
    t.static_field("Instance", &Instance).about("the registered review holder");
    review_record_member(t, "ui.reviewDialog", &InAppReview::ui, &ReviewDialogUI::reviewDialog,
                         "the review dialog's scene object");
    review_record_member(t, "ui.submitButton", &InAppReview::ui, &ReviewDialogUI::submitButton,
                         "the dialog's submit button");
    review_record_member(t, "ui.laterButton", &InAppReview::ui, &ReviewDialogUI::laterButton,
                         "the dialog's later button");
    review_record_member(t, "ui.Title", &InAppReview::ui, &ReviewDialogUI::Title, "the dialog's title text");
    review_record_member(t, "ui.stars", &InAppReview::ui, &ReviewDialogUI::stars,
                         "the star scene objects, one per star");
    // The count is private to ReviewDialogUI, so no member pointer to it can be formed here. It
    // goes through the accessor instead, and with no setter given.
    t.property<std::int32_t>("ui.SelectedStars", [](const InAppReview& c) { return c.ui.SelectedStars(); })
        .about("the stars the player picked; nothing but storing it counts them");
    review_record_member(t, "audioManager.audioSource", &InAppReview::audioManager, &AudioManager::audioSource,
                         "the sound source the dialog's clips play on");
    review_record_member(t, "audioManager.sadClip", &InAppReview::audioManager, &AudioManager::sadClip,
                         "the clip for a low rating");
    review_record_member(t, "audioManager.happyClip", &InAppReview::audioManager, &AudioManager::happyClip,
                         "the clip for a high rating");
    review_record_member(t, "audioManager.clickClip", &InAppReview::audioManager, &AudioManager::clickClip,
                         "the clip of a button press");
    review_record_member(t, "audioManager.openDialogClip", &InAppReview::audioManager, &AudioManager::openDialogClip,
                         "the clip played when the dialog opens");
}

void InAppReview::awake() {
    if (Instance.alive()) {
        // Scene data placed on the same object, children included, is lost with a duplicate, so
        // keep unrelated components off the holder's object.
        world().destroy(object());  // the later copy goes with its whole scene object
        return;
    }
    Instance = handle<InAppReview>();
}

}  // namespace game
