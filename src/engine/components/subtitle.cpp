/*
 * Works out which spoken lines to show at the moment by looking at the sounds themselves. Nothing
 * is stored or timed here: a line appears while the AudioSource on its object is playing and goes
 * when that source stops or its clip ends.
 */
#include "engine/components/subtitle.h"

#include "engine/components/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void Subtitle::describe(TypeBuilder<Subtitle>& t) {
    t.field("speaker", &Subtitle::speaker)
        .about("who speaks, shown before the line (Narrator, Passenger, ...)")
        .field("line", &Subtitle::line)
        .about("the words the AudioSource on the same object says, in English");
}

std::string Subtitle::text() const {
    // Speaker "Narrator" and line "Hello" give "Narrator: Hello"; without a speaker the colon is
    // dropped too.
    return speaker.empty() ? line : speaker + ": " + line;
}

std::vector<std::string> active_subtitles(const World& world) {
    std::vector<std::string> texts;
    const TypeInfo* type = world.registry().find<Subtitle>();
    if (type == nullptr) {
        return texts;
    }
    for (const Component* c : world.components_of(*type)) {
        const auto& subtitle = static_cast<const Subtitle&>(*c);
        // A source on an inactive object is not heard, so its words are not shown either.
        if (!subtitle.object().active_in_hierarchy()) {
            continue;
        }
        const auto* source = subtitle.object().get_component<AudioSource>();
        // Several sources can play at once, so the list may hold more than one text.
        if (source != nullptr && source->playing() && !subtitle.line.empty()) {
            texts.push_back(subtitle.text());
        }
    }
    return texts;
}

}  // namespace engine
