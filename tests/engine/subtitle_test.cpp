// Subtitles show while their own object's source plays, and only then.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/components/audio_source.h"
#include "engine/components/subtitle.h"
#include "engine/core/scene_object.h"

namespace engine::subtitle_test {

namespace {
using fixtures::TestWorld;
using ::testing::ElementsAre;

// Puts an AudioSource and a Subtitle on one new object, giving the tests pairs they can start,
// stop or hide. The tests then read active_subtitles, which builds its list from the world's state
// at the moment of the call, so play() and stop() show up without a step in between. A speaker is
// joined to the line with a colon.
AudioSource& subtitled_source(TestWorld& w, const std::string& name, std::string speaker, std::string line,
                              float clip_length = 0.0F) {
    SceneObject& o = w.object(name);
    auto& source = o.add_component<AudioSource>();
    source.clip = name;
    source.clip_length = clip_length;
    auto& subtitle = o.add_component<Subtitle>();
    subtitle.speaker = std::move(speaker);
    subtitle.line = std::move(line);
    return source;
}
}  // namespace

TEST(Subtitle, ShowsWhileItsSourcePlaysInCreationOrderAndNotAfter) {
    TestWorld w;
    AudioSource& narration = subtitled_source(w, "Narration", "Narrator", "Next stop, Abu Dhabi.", 2.0F);
    AudioSource& passenger = subtitled_source(w, "Passenger", "Passenger", "Please, some water!");
    w.step();
    EXPECT_TRUE(active_subtitles(w.world).empty()) << "nothing plays yet";

    // Started in reverse of creation: had narration gone first, both orders would give the same
    // list and the check would prove nothing.
    passenger.play();
    narration.play();
    EXPECT_THAT(active_subtitles(w.world),
                ElementsAre("Narrator: Next stop, Abu Dhabi.", "Passenger: Please, some water!"))
        << "creation order, not the order they started in";

    passenger.stop();
    EXPECT_THAT(active_subtitles(w.world), ElementsAre("Narrator: Next stop, Abu Dhabi."));

    // Nobody calls stop() on narration, so these 121 steps have to carry its clip, of length 2.0,
    // past its end.
    w.step(2 * 60 + 1);
    EXPECT_FALSE(narration.playing());
    EXPECT_TRUE(active_subtitles(w.world).empty()) << "the clip ended by itself";
}

TEST(Subtitle, NeedsAPlayingSourceOnItsOwnActiveObject) {
    TestWorld w;
    AudioSource& hidden = subtitled_source(w, "Hidden", "Narrator", "Unheard.");
    SceneObject& bare = w.object("Bare");
    bare.add_component<Subtitle>().line = "No source here.";
    SceneObject& quiet = w.object("Quiet");
    quiet.add_component<Subtitle>().line = "A source on a child does not count.";
    // This source keeps playing through both checks below, so Quiet's line would turn up in them
    // if the lookup went down to children.
    w.object("Child", &quiet).add_component<AudioSource>().play();
    AudioSource& unnamed = subtitled_source(w, "Unnamed", "", "Mind the doors.");
    w.step();

    hidden.play();
    unnamed.play();
    hidden.object().set_active(false);
    EXPECT_THAT(active_subtitles(w.world), ElementsAre("Mind the doors.")) << "no speaker, no colon";

    // There is no second play() here: becoming active again is enough to bring the line back, and
    // in its creation place ahead of Unnamed.
    hidden.object().set_active(true);
    EXPECT_THAT(active_subtitles(w.world), ElementsAre("Narrator: Unheard.", "Mind the doors."));
}

}  // namespace engine::subtitle_test
