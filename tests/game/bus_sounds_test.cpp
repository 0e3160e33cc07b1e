/*
 * Checks the bus's engine, horn and brake sounds in a running level. The note cases call
 * engine_note directly with fixed idle and top values; the other tests drive or click through the
 * level world and then read the audio sources. A sound's play count tells a sound that kept going
 * from one that was started again, which its playing state alone can't show. Scenes are started
 * and frames stepped before sounds are read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/components/ui.h"
#include "game/level/bus_sounds.h"
#include "level_world.h"
#include "platform/vehicle/vehicle_controller.h"

namespace bus_sounds_test {

namespace {
using game_test::DrivingWorld;
using game_test::LevelWorld;

// Paths of the sound objects in the level's scene, as the world's sound lookup takes them.
constexpr const char* engine_path = "/Sounds/Sound";
constexpr const char* horn_path = "/Sounds/Horn_sound";
constexpr const char* brake_path = "/Sounds/Brake_sound";

// The instance is a static handle, so a scene has to be started first. With none there, the throw
// fails the test with a clear message instead of dereferencing null.
game::BusSounds& bus_sounds() {
    game::BusSounds* sounds = game::BusSounds::instance.get();
    if (sounds == nullptr) {
        throw std::runtime_error("no bus sounds");
    }
    return *sounds;
}

platform::VehicleController& vehicle(const LevelWorld& w) { return *w.bus().get_component<platform::VehicleController>(); }

// The bus driven at full throttle until it goes at least `speed` m/s, then left to roll.
void speed_up(DrivingWorld& w, float speed) {
    // The loop gives up after 1800 frames, so a bus that can't reach the speed fails the assertion
    // instead of hanging. A failed ASSERT leaves this helper alone; the calling test goes on. No
    // frame is stepped after the throttle is let go, so the bus still has its speed on return.
    platform::VehicleController& v = vehicle(w);
    v.throttle = 1.0F;
    for (int frame = 0; frame < 60 * 30 && v.speed() < speed; ++frame) {
        w.step();
    }
    v.throttle = 0.0F;
    ASSERT_GE(v.speed(), speed);
}

}  // namespace

// One speed and top speed with the pitch and volume expected for them; `what` is printed when the
// case fails.
struct NoteCase {
    const char* what;
    float speed;
    float top_speed;
    float pitch;
    float volume;
};

class EngineNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(EngineNote, RisesWithSpeedFromIdleToTop) {
    const NoteCase& c = GetParam();
    LevelWorld w;
    w.start_scene(game::scene_index::gameplay);
    game::BusSounds& sounds = bus_sounds();
    // Fixed ends make the expected numbers independent of the scene's own values. A quarter of the
    // top speed, 5.5 of 22, gives 0.8 + 0.25 * 1.0 = 1.05 for pitch and 0.5 + 0.25 * 0.5 = 0.625
    // for volume.
    sounds.idle_pitch = 0.8F;
    sounds.top_pitch = 1.8F;
    sounds.idle_volume = 0.5F;
    sounds.top_volume = 1.0F;
    const game::BusSounds::Note note = sounds.engine_note(c.speed, c.top_speed);
    EXPECT_NEAR(note.pitch, c.pitch, 1e-5F) << c.what;
    EXPECT_NEAR(note.volume, c.volume, 1e-5F) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineNote,
                         ::testing::Values(NoteCase{"at rest: idle", 0.0F, 22.0F, 0.8F, 0.5F},
                                           NoteCase{"a quarter of the top speed", 5.5F, 22.0F, 1.05F, 0.625F},
                                           NoteCase{"half the top speed", 11.0F, 22.0F, 1.3F, 0.75F},
                                           NoteCase{"the top speed", 22.0F, 22.0F, 1.8F, 1.0F},
                                           NoteCase{"reversing revs as driving does", -11.0F, 22.0F, 1.3F, 0.75F},
                                           NoteCase{"past the top speed holds at the top", 40.0F, 22.0F, 1.8F, 1.0F},
                                           NoteCase{"a bus that cannot move idles", 5.0F, 0.0F, 0.8F, 0.5F}));

TEST(BusEngine, RunsFromTheLevelsStartUntilPausedOrWon) {
    LevelWorld w;
    w.start_scene(game::scene_index::gameplay);
    engine::AudioSource& engine_sound = w.sound(engine_path);
    EXPECT_TRUE(engine_sound.playing()) << "from the level's first frame, through the start cut-scene";
    EXPECT_TRUE(engine_sound.loop);
    EXPECT_EQ(engine_sound.plays(), 1);

    w.start_driving();
    w.click("/Canvas/Controllers/Pause_Button");
    EXPECT_FALSE(engine_sound.playing()) << "a paused game's engine stops";
    w.run_seconds(2.0);
    EXPECT_FALSE(engine_sound.playing());
    w.click("/Canvas/Pause_panel/Resume");
    EXPECT_TRUE(engine_sound.playing());
    // Resuming counts as a second start; the two paused seconds added none.
    EXPECT_EQ(engine_sound.plays(), 2);

    w.game_play().Win();
    w.step();
    EXPECT_FALSE(engine_sound.playing()) << "the level is over";
    w.run_seconds(3.0);
    EXPECT_FALSE(engine_sound.playing());
    EXPECT_EQ(engine_sound.plays(), 2);
}

TEST(BusEngine, FollowsTheBusesSpeedWithinThePlayersVolume) {
    DrivingWorld w;
    // The source keeps the player's slider in `volume` and the note's own loudness in `gain`, so a
    // change of speed must leave the 0.6 untouched.
    engine::Slider& slider = *w.game_play().soundslider.get();
    slider.set_value(0.6F);
    engine::AudioSource& engine_sound = w.sound(engine_path);
    const game::BusSounds& sounds = bus_sounds();
    w.step();
    EXPECT_NEAR(engine_sound.pitch, sounds.idle_pitch, 1e-5F) << "at rest";
    EXPECT_NEAR(engine_sound.volume, 0.6F, 1e-5F) << "the slider's";
    EXPECT_NEAR(engine_sound.gain, sounds.idle_volume, 1e-5F);

    speed_up(w, 10.0F);
    w.step();
    const platform::VehicleController& v = vehicle(w);
    // Worked out from the speed as it stands after the frame, so the sound must have been set from
    // that same speed.
    const game::BusSounds::Note note = sounds.engine_note(v.speed(), v.max_speed);
    EXPECT_GT(note.pitch, sounds.idle_pitch);
    EXPECT_NEAR(engine_sound.pitch, note.pitch, 1e-5F);
    EXPECT_NEAR(engine_sound.gain, note.volume, 1e-5F);
    EXPECT_NEAR(engine_sound.volume, 0.6F, 1e-5F);
    EXPECT_EQ(engine_sound.plays(), 1) << "the loop goes on as its note changes";
}

TEST(Horn, TheDrivingScreensButtonSoundsItAgainAtEachPress) {
    DrivingWorld w;
    engine::AudioSource& horn = w.sound(horn_path);
    EXPECT_FALSE(horn.playing());
    ASSERT_TRUE(w.click("/Canvas/Controllers/Horn"));
    EXPECT_TRUE(horn.playing());
    EXPECT_EQ(horn.clip, "horn");
    // No time is run between the two presses, so the second comes while the first blast is still
    // sounding.
    ASSERT_TRUE(w.click("/Canvas/Controllers/Horn"));
    EXPECT_EQ(horn.plays(), 2) << "from its start again";
    w.run_seconds(1.0);
    EXPECT_FALSE(horn.playing()) << "a short blast";
}

TEST(Brakes, AreHeardOnceAPressAtSpeedAndNotAtRest) {
    DrivingWorld w;
    engine::AudioSource& brakes = w.sound(brake_path);
    platform::VehicleController& v = vehicle(w);
    v.brake = 1.0F;
    w.step(10);
    EXPECT_EQ(brakes.plays(), 0) << "a bus at rest makes no brake sound";
    v.brake = 0.0F;

    speed_up(w, 10.0F);
    // The sound belongs to the moment of pressing: one more play for a press at speed, none for
    // the 20 frames the pedal stays down.
    v.brake = 1.0F;
    w.step();
    EXPECT_TRUE(brakes.playing());
    w.step(20);
    EXPECT_EQ(brakes.plays(), 1) << "held down, one sound";
    v.brake = 0.0F;
    // A frame with the brake released must pass, or the next press would look like the old one
    // still held.
    w.step();
    v.brake = 1.0F;
    w.step();
    EXPECT_EQ(brakes.plays(), 2) << "pressed again while still fast";
    // The brake stays down for these three seconds, which brings the bus to a stop before the last
    // press.
    w.run_seconds(3.0);
    v.brake = 0.0F;
    w.step();
    v.brake = 1.0F;
    w.step();
    EXPECT_EQ(brakes.plays(), 2) << "pressed again once it has stopped";
}

}  // namespace bus_sounds_test
