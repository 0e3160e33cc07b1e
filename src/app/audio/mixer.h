#pragma once
// The window's sound: every frame it looks at the world's AudioSources and plays the clip of each
// one that plays, from its start whenever the source starts again (its `plays` count moves on),
// until it stops; a looping source goes round, any other ends with its clip. A one-shot (thunder,
// a dialog's clip) plays once to its end beside it. Each is heard at the source's volume times its
// gain and the listener's volume, at the source's pitch: a pitch of 2 plays the clip twice as fast, read between its
// samples (linearly), an octave higher.
//
// What pause means for sound: the game pauses by silencing the listener (its pause panel sets the
// listener's volume to 0 and the time scale to 0), so a paused game is silent. The time scale on
// its own does not hold sound: like the sources themselves, which time their clips in real time,
// a clip plays on while an ad's countdown holds the game.
//
// `update` runs on the main thread; `render` on the audio device's thread, which it shares
// nothing with but the voices, behind a lock held only to copy or advance them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "app/audio/clip_library.h"

namespace engine {
class World;
}

namespace app::audio {

class Mixer {
public:
    static constexpr int sample_rate = 44100;

    explicit Mixer(std::filesystem::path clip_folder = built_clip_folder());

    // Once a frame, after the world's step.
    void update(engine::World& world);

    // Mixes the next samples (mono, -1 to 1) into `out`, which it overwrites.
    void render(std::span<float> out);

    // Called with every block `render` mixed, on the thread that asked for it (under the mixer's
    // lock: it must not call the mixer): what reaches the device.
    void set_tap(std::function<void(std::span<const float>)> tap);

    // Voices now: one per playing source whose clip could be read, and each one-shot not over.
    [[nodiscard]] std::size_t voice_count() const;

private:
    struct Voice {
        std::uint64_t source = 0;  // the AudioSource's creation order: its identity for the run
        int plays = 0;
        std::shared_ptr<const Clip> clip;
        double position = 0.0;  // in the clip's samples, between two where the pitch is not 1
        float pitch = 1.0F;
        float gain = 0.0F;    // heard now
        float target = 0.0F;  // reached by the end of the next block, so a change never clicks
        bool loop = false;
        bool one_shot = false;
    };

    ClipLibrary clips_;
    std::map<std::uint64_t, int> one_shots_heard_;  // main thread only: each source's count so far
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::function<void(std::span<const float>)> tap_;
};

}  // namespace app::audio
