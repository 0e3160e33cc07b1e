#pragma once
// The sound card, through SDL: a device that pulls mono float samples from a Mixer on SDL's
// audio thread. Which driver plays them is SDL's choice (SDL_AUDIODRIVER picks one: "disk" writes
// them to a file, "dummy" drops them), so a machine without a sound card runs silently.

#include <SDL.h>

#include <memory>

namespace engine {
class EventLog;
}

namespace app::audio {

class Mixer;

class AudioDevice {
public:
    explicit AudioDevice(SDL_AudioDeviceID id);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Stops the device's thread before the mixer may go.
    ~AudioDevice();

private:
    SDL_AudioDeviceID id_;
};

// Opens the default output and starts it playing what `mixer` mixes; the mixer must outlive the
// device. Where no device opens, one error line in `log` and null: the game goes on unheard.
[[nodiscard]] std::unique_ptr<AudioDevice> open_audio_device(Mixer& mixer, engine::EventLog& log);

}  // namespace app::audio
