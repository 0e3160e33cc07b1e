// The window's sound: a voice line reaches the audio device while its subtitle shows; each clip
// plays from its start while its source plays, at the source's volume times the listener's; a
// clip that cannot be read is one error line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/audio_device.h"
#include "app/audio/clip_library.h"
#include "app/audio/mixer.h"
#include "common/temp_dir.h"
#include "common/test_world.h"
#include "engine/components/audio_source.h"
#include "engine/components/subtitle.h"
#include "engine/core/scene_object.h"

namespace app::audio::audio_test {

namespace {

using fixtures::TempDir;
using fixtures::TestWorld;

// A mono 16-bit WAV at the mixer's rate holding `samples` (-1 to 1).
void audio_test_write_wav(const std::filesystem::path& file, const std::vector<float>& samples) {
    // Writes the lowest byte first, as WAV wants, by shifting and not by copying memory, so the
    // result does not depend on the machine's byte order. The value 16 becomes the bytes 16, 0, 0,
    // 0.
    const auto put32 = [](std::ofstream& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xFFU));
        }
    };
    const auto put16 = [](std::ofstream& out, std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFFU));
        out.put(static_cast<char>(v >> 8U));
    };
    std::ofstream out(file, std::ios::binary);
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size field counts what follows it: 4 bytes for "WAVE", 24 for the format chunk with its
    // header and 8 for the data chunk's header make 36, and then come the samples.
    put32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, Mixer::sample_rate);
    // Bytes per second: one channel of 2 bytes for every sample. The next two fields, 2 bytes a
    // frame and 16 bits a sample, have to agree with it.
    put32(out, Mixer::sample_rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, data_bytes);
    for (const float s : samples) {
        // Samples must lie within -1 to 1 to fit in 16 bits. 0.5 * 32767 = 16383.5 is rounded to
        // 16384, which is why the tests compare with a small tolerance. Going through the signed
        // type keeps the bits of negative values.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0F))));
    }
}

// A clip whose every sample tells where in it the mixer stands, (i + 1) / 1000, so a sample read
// between two is told by its value too.
void audio_test_write_ramp(const std::filesystem::path& file, std::size_t length) {
    std::vector<float> ramp(length);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        // The first sample is 0.001 and not 0, so that the clip's start can be told from silence.
        // A ramp may have at most 1000 samples before it would pass full scale.
        ramp[i] = static_cast<float>(i + 1) / 1000.0F;
    }
    audio_test_write_wav(file, ramp);
}

float audio_test_peak(const std::vector<float>& block) {
    float peak = 0.0F;
    for (const float s : block) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// Each call moves the playing voices on by the length of the block, so consecutive calls hear
// consecutive stretches of a clip. That is why some tests render a block only to throw it away.
std::vector<float> audio_test_render(Mixer& mixer, std::size_t samples = 512) {
    std::vector<float> block(samples);
    mixer.render(block);
    return block;
}

// The clip is named without its extension: "hum" stands for hum.wav in the mixer's folder. The
// source is not started here; the caller does that once loop, volume or pitch are set.
engine::AudioSource& audio_test_source(TestWorld& w, const std::string& name, const std::string& clip) {
    auto& source = w.object(name).add_component<engine::AudioSource>();
    source.clip = clip;
    return source;
}

bool audio_test_tool_present(const char* tool) {
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Sets an environment variable for as long as it lives, then puts back what was there.
class AudioTestEnv {
public:
    AudioTestEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // The old value is copied, as the pointer from getenv may no longer be good after
            // setenv.
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    // A copy would put the old value back twice, the first time while the other object still needs
    // the new one.
    AudioTestEnv(const AudioTestEnv&) = delete;
    AudioTestEnv& operator=(const AudioTestEnv&) = delete;
    ~AudioTestEnv() {
        // An empty optional means that the variable was not set at all, which is not the same as
        // set to an empty string, so it is removed again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// What the device's thread has been handed, for the test's thread to wait on.
class AudioTestListener {
public:
    void hear(std::span<const float> block) {
        // The block is judged before the lock is taken, to hold up the device's thread as briefly
        // as possible. One sample above 0.01 is enough to make a block loud.
        const bool loud = std::any_of(block.begin(), block.end(), [](float s) { return std::abs(s) > 0.01F; });
        const std::lock_guard lock(mutex_);
        (loud ? loud_blocks_ : silent_blocks_) += 1;
        changed_.notify_all();
    }
    // True once a block of the kind has come after `since` of them; false after ten seconds.
    bool wait_for(bool loud, int since) {
        std::unique_lock lock(mutex_);
        // The condition is checked under the lock before and after each wake-up, so a block that
        // came before the call counts too, and a wake-up for the other kind just waits on.
        return changed_.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return (loud ? loud_blocks_ : silent_blocks_) > since; });
    }
    int count(bool loud) {
        const std::lock_guard lock(mutex_);
        return loud ? loud_blocks_ : silent_blocks_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Both counts are written on the device's thread and read on the test's, so they are touched
    // only with mutex_ held.
    int loud_blocks_ = 0;
    int silent_blocks_ = 0;
};

}  // namespace

TEST(AudioDevice, AVoiceLineReachesTheDeviceWhileItsSubtitleShows) {
    // Without the two tools there is no clip to play, so the test is skipped; with them, a missing
    // clip is a failure.
    if (!audio_test_tool_present("espeak-ng") || !audio_test_tool_present("sox")) {
        GTEST_SKIP() << "espeak-ng and sox make the clips at set-up; scripts/setup.sh installs them";
    }
    const std::filesystem::path clip = built_clip_folder() / "pani_pila_do.wav";
    ASSERT_TRUE(std::filesystem::exists(clip)) << clip << " is made by the build";

    TempDir dir;
    const std::filesystem::path heard = dir.path() / "device.raw";
    // SDL reads these variables when audio is opened, so they must be set first. Its disk driver
    // writes the samples to the named file and needs no sound hardware.
    const AudioTestEnv driver("SDL_AUDIODRIVER", "disk");
    const AudioTestEnv file("SDL_DISKAUDIOFILE", heard.string());
    TestWorld w;
    auto& voice = audio_test_source(w, "Water_sound", "pani_pila_do");
    auto& subtitle = voice.object().add_component<engine::Subtitle>();
    subtitle.speaker = "Passenger";
    subtitle.line = "Please, some water!";
    w.step();

    Mixer mixer;
    AudioTestListener listener;
    // The tap is set before the device opens, so the first block is heard too. Mixer and listener
    // live outside the inner scope because the device's thread uses both until the device is
    // closed at the end of it.
    mixer.set_tap([&](std::span<const float> block) { listener.hear(block); });
    {
        const auto device = open_audio_device(mixer, w.log);
        ASSERT_NE(device, nullptr) << ::testing::PrintToString(w.errors());
        ASSERT_TRUE(listener.wait_for(false, 0)) << "the device asks for samples";
        EXPECT_EQ(listener.count(true), 0) << "nothing plays yet";

        voice.play();
        w.step();
        // play() alone changes only the source; the mixer learns of it in update(), after the step
        // has brought the subtitle up.
        mixer.update(w.world);
        ASSERT_THAT(engine::active_subtitles(w.world), ::testing::ElementsAre("Passenger: Please, some water!"));
        EXPECT_TRUE(listener.wait_for(true, 0)) << "the voice line reaches the device";
        EXPECT_THAT(engine::active_subtitles(w.world), ::testing::ElementsAre("Passenger: Please, some water!"))
            << "while its subtitle still shows";

        voice.stop();
        w.step();
        mixer.update(w.world);
        EXPECT_TRUE(engine::active_subtitles(w.world).empty());
        // The silent blocks from before the play are already in the count, so taking it here makes
        // the wait ask for a new one.
        const int silent = listener.count(false);
        EXPECT_TRUE(listener.wait_for(false, silent)) << "silence follows the stop";
    }
    // The device is closed: what it was handed is in its file, as mono float samples.
    std::ifstream in(heard, std::ios::binary);
    std::vector<float> samples;
    for (float s = 0.0F; in.read(reinterpret_cast<char*>(&s), sizeof s);) {
        samples.push_back(s);
    }
    EXPECT_GT(audio_test_peak(samples), 0.05F) << samples.size() << " samples written";
    EXPECT_TRUE(w.errors().empty()) << ::testing::PrintToString(w.errors());
}

// The peak to expect is 0.5 * source volume * gain * listener volume, with the listener capped at
// 1. For the last case that is 0.5 * 0.5 * 0.5 * 0.4 = 0.05. The gain stands last so that cases
// without one can leave it out.
struct AudioVolumeCase {
    const char* what;
    float source_volume;
    float listener_volume;
    float heard;  // the peak of a clip held at 0.5
    float gain = 1.0F;
};

class AudioVolume : public ::testing::TestWithParam<AudioVolumeCase> {};

TEST_P(AudioVolume, IsTheSourcesTimesItsGainTimesTheListeners) {
    const AudioVolumeCase& c = GetParam();
    TempDir dir;
    audio_test_write_wav(dir.path() / "hum.wav", std::vector<float>(4096, 0.5F));
    TestWorld w;
    auto& source = audio_test_source(w, "Hum", "hum");
    source.loop = true;
    source.set_volume(c.source_volume);
    source.set_gain(c.gain);
    w.world.state().listener_volume = c.listener_volume;
    source.play();
    w.step();

    Mixer mixer(dir.path());
    mixer.update(w.world);
    // This is the first block after the play, so a new voice has to start at its own volume. Were
    // it to glide down from full, the muted source would not give a peak of 0.
    EXPECT_NEAR(audio_test_peak(audio_test_render(mixer)), c.heard, 1e-3F) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioVolume,
                         ::testing::Values(AudioVolumeCase{"full", 1.0F, 1.0F, 0.5F},
                                           AudioVolumeCase{"a quieter source", 0.5F, 1.0F, 0.25F},
                                           AudioVolumeCase{"a quieter listener", 1.0F, 0.5F, 0.25F},
                                           AudioVolumeCase{"both", 0.5F, 0.4F, 0.1F},
                                           AudioVolumeCase{"a muted source", 0.0F, 1.0F, 0.0F},
                                           AudioVolumeCase{"a listener past full counts as full", 1.0F, 3.0F, 0.5F},
                                           AudioVolumeCase{"half its gain", 1.0F, 1.0F, 0.25F, 0.5F},
                                           AudioVolumeCase{"gain, volume and listener", 0.5F, 0.4F, 0.05F, 0.5F}));

TEST(AudioMixer, AVolumeChangeGlidesAcrossOneBlockAndThePauseIsSilent) {
    TempDir dir;
    audio_test_write_wav(dir.path() / "hum.wav", std::vector<float>(4096, 0.5F));
    TestWorld w;
    auto& source = audio_test_source(w, "Hum", "hum");
    source.loop = true;
    source.play();
    w.step();
    Mixer mixer(dir.path());
    mixer.update(w.world);
    (void)audio_test_render(mixer);

    source.set_volume(0.5F);
    mixer.update(w.world);
    // The block before this one settled the voice at 0.5. The new volume is reached over this
    // block whatever its length, so its last sample already stands at 0.25.
    const std::vector<float> glide = audio_test_render(mixer, 100);
    EXPECT_GT(glide.front(), 0.25F);
    EXPECT_NEAR(glide.back(), 0.25F, 1e-4F);
    // Sorted when read backwards means that the samples never rise from first to last.
    EXPECT_TRUE(std::is_sorted(glide.rbegin(), glide.rend())) << "no step, so no click";

    // The game's pause silences the listener.
    w.world.state().listener_volume = 0.0F;
    mixer.update(w.world);
    (void)audio_test_render(mixer);
    // The block after the change still holds the glide down to 0 and was thrown away; from the
    // next one on, silence must be exact.
    EXPECT_EQ(audio_test_peak(audio_test_render(mixer)), 0.0F);
}

TEST(AudioMixer, PlaysFromTheStartOnEveryPlayUntilTheSourceStopsOrTheClipEnds) {
    TempDir dir;
    audio_test_write_ramp(dir.path() / "ramp.wav", 300);
    TestWorld w;
    auto& source = audio_test_source(w, "Ramp", "ramp");
    w.step();
    Mixer mixer(dir.path());
    mixer.update(w.world);
    EXPECT_EQ(audio_test_peak(audio_test_render(mixer)), 0.0F) << "nothing before a play";

    source.play();
    mixer.update(w.world);
    std::vector<float> block = audio_test_render(mixer, 100);
    // 100 samples from the start cover the ramp from 0.001 to 0.100. Without the restart below,
    // the next block would begin at 0.101.
    EXPECT_NEAR(block.front(), 0.001F, 1e-4F);
    EXPECT_NEAR(block.back(), 0.100F, 1e-4F);

    source.play();  // again, while it plays: from the start
    mixer.update(w.world);
    // 400 samples are asked of a 300-sample clip, so index 299 holds its last sample and the rest
    // must be silent.
    block = audio_test_render(mixer, 400);
    EXPECT_NEAR(block.front(), 0.001F, 1e-4F);
    EXPECT_NEAR(block[299], 0.300F, 1e-4F);
    EXPECT_EQ(block[300], 0.0F) << "a clip that does not loop ends with itself";
    mixer.update(w.world);
    EXPECT_EQ(audio_test_peak(audio_test_render(mixer)), 0.0F) << "and does not start again on its own";

    source.loop = true;
    source.play();
    mixer.update(w.world);
    block = audio_test_render(mixer, 400);
    // With the loop on, index 300 is the first sample again, where the same block ended in silence
    // before.
    EXPECT_NEAR(block[300], 0.001F, 1e-4F) << "a looping clip goes round";

    source.object().set_active(false);
    mixer.update(w.world);
    // Silence is complete in the very next block, so the voice is dropped at once and not faded as
    // a volume change is.
    EXPECT_EQ(audio_test_peak(audio_test_render(mixer)), 0.0F) << "a source on an inactive object is unheard";
    source.object().set_active(true);

    // The object is active again by now, so the silence that follows is due to the stop alone.
    source.stop();
    mixer.update(w.world);
    EXPECT_EQ(audio_test_peak(audio_test_render(mixer)), 0.0F);
    EXPECT_EQ(mixer.voice_count(), 0U);
}

TEST(AudioMixer, AOneShotPlaysOnceToItsEndBesideTheSourcesOwnClip) {
    TempDir dir;
    audio_test_write_wav(dir.path() / "thunder.wav", std::vector<float>(300, 0.5F));
    audio_test_write_wav(dir.path() / "rain.wav", std::vector<float>(100, 0.125F));
    TestWorld w;
    auto& sky = audio_test_source(w, "Lightning", "rain");
    sky.loop = true;
    sky.play();
    w.step();
    Mixer mixer(dir.path());

    sky.play_one_shot("thunder");
    mixer.update(w.world);
    std::vector<float> block = audio_test_render(mixer, 200);
    // 0.5 of thunder plus 0.125 of rain. The rain lasts only 100 samples, so it has already gone
    // round once here.
    EXPECT_NEAR(block.back(), 0.625F, 1e-3F) << "thunder over the rain";
    mixer.update(w.world);  // no new one-shot: the thunder goes on, it does not start again
    // The thunder has 100 of its 300 samples left, so it ends halfway through this block: 0.625 at
    // the front, 0.125 at the back.
    block = audio_test_render(mixer, 200);
    EXPECT_NEAR(block.front(), 0.625F, 1e-3F);
    EXPECT_NEAR(block.back(), 0.125F, 1e-3F) << "the thunder is over, the rain goes on";
    mixer.update(w.world);
    EXPECT_EQ(mixer.voice_count(), 1U);

    sky.stop();
    sky.play_one_shot("thunder");
    mixer.update(w.world);
    EXPECT_NEAR(audio_test_peak(audio_test_render(mixer, 100)), 0.5F, 1e-3F) << "a one-shot needs no playing source";
    sky.object().set_active(false);
    mixer.update(w.world);
    // The one-shot still had 200 samples to play, so it is the inactive object that ends it and
    // not the end of the clip.
    EXPECT_EQ(mixer.voice_count(), 0U) << "but an active object";
}

TEST(AudioMixer, SourcesMixAndAClipThatCannotBeReadIsOneErrorLine) {
    TempDir dir;
    audio_test_write_wav(dir.path() / "hum.wav", std::vector<float>(4096, 0.25F));
    dir.write("broken.wav", "RIFF, but nothing after it");
    TestWorld w;
    for (const char* name : {"Hum_1", "Hum_2"}) {
        auto& hum = audio_test_source(w, name, "hum");
        hum.loop = true;
        hum.play();
    }
    // Two sources ask for the same missing clip, to show that the error is reported once for the
    // clip and not once for each source.
    for (const char* name : {"Missing_1", "Missing_2"}) {
        audio_test_source(w, name, "no_such_clip").play();
    }
    audio_test_source(w, "Broken", "broken").play();
    w.step();

    Mixer mixer(dir.path());
    // Three updates with the sources still set to play would repeat an error that was reported on
    // every frame.
    for (int frame = 0; frame < 3; ++frame) {
        mixer.update(w.world);
        w.step();
    }
    EXPECT_NEAR(audio_test_peak(audio_test_render(mixer)), 0.5F, 1e-3F) << "two sources add up";
    // Only the two hums hold a voice; a source whose clip cannot be read takes none.
    EXPECT_EQ(mixer.voice_count(), 2U);
    EXPECT_THAT(w.errors(), ::testing::ElementsAre(::testing::HasSubstr("sound clip no_such_clip cannot be played"),
                                                   ::testing::HasSubstr("sound clip broken cannot be played")));
}

struct AudioPitchCase {
    const char* what;
    float pitch;
    std::size_t heard_for;  // samples of the 300-sample ramp's one play
    float tenth;            // the sample heard tenth after the first
};

class AudioPitch : public ::testing::TestWithParam<AudioPitchCase> {};

TEST_P(AudioPitch, ResamplesTheClipFasterOrSlower) {
    const AudioPitchCase& c = GetParam();
    TempDir dir;
    audio_test_write_ramp(dir.path() / "ramp.wav", 300);
    TestWorld w;
    auto& source = audio_test_source(w, "Ramp", "ramp");
    source.pitch = c.pitch;
    source.play();
    w.step();
    Mixer mixer(dir.path());
    mixer.update(w.world);
    const std::vector<float> block = audio_test_render(mixer, 1000);
    // The ramp holds no zero, so the count of samples other than 0 is the length of the play.
    const auto heard = static_cast<std::size_t>(std::count_if(block.begin(), block.end(), [](float s) { return s != 0.0F; }));
    EXPECT_EQ(heard, c.heard_for) << c.what;
    EXPECT_NEAR(block[0], 0.001F, 1e-4F) << c.what << ": from the clip's start";
    EXPECT_NEAR(block[10], c.tenth, 1e-4F) << c.what;
}

// At pitch p the clip lasts 300 / p samples, and the tenth sample on stands at position 10 * p,
// with the value (10 * p + 1) / 1000. For 1.5 that is 200 samples and 0.016. A pitch of 10 is held
// to 4, giving 75 and 0.041. A pitch of 0 is raised to 0.25: position 2.5 reads 0.0035, and the
// 1200 samples it would last fill the whole block of 1000.
INSTANTIATE_TEST_SUITE_P(Cases, AudioPitch,
                         ::testing::Values(AudioPitchCase{"as recorded", 1.0F, 300, 0.011F},
                                           AudioPitchCase{"an octave up: twice as fast", 2.0F, 150, 0.021F},
                                           AudioPitchCase{"an octave down, read between samples", 0.5F, 600, 0.006F},
                                           AudioPitchCase{"a fifth up", 1.5F, 200, 0.016F},
                                           AudioPitchCase{"past the highest plays at it", 10.0F, 75, 0.041F},
                                           AudioPitchCase{"none plays at the lowest", 0.0F, 1000, 0.0035F}));

TEST(AudioMixer, APitchChangeGoesOnFromWhereTheLoopStands) {
    TempDir dir;
    audio_test_write_ramp(dir.path() / "ramp.wav", 100);
    TestWorld w;
    auto& source = audio_test_source(w, "Engine", "ramp");
    source.loop = true;
    source.play();
    w.step();
    Mixer mixer(dir.path());
    mixer.update(w.world);
    (void)audio_test_render(mixer, 40);  // stands at sample 40

    source.set_pitch(2.0F);
    mixer.update(w.world);
    const std::vector<float> block = audio_test_render(mixer, 40);
    // Index i now stands at position 40 + 2 * i. Index 0 reads 0.041, index 29 is at 98 and reads
    // 0.099, and index 30 reaches 100, the clip's length, and so wraps to the first sample.
    EXPECT_NEAR(block[0], 0.041F, 1e-4F) << "no jump back to the start";
    EXPECT_NEAR(block[29], 0.099F, 1e-4F);
    EXPECT_NEAR(block[30], 0.001F, 1e-4F) << "the loop goes round at the new pitch";
}

}  // namespace app::audio::audio_test
