/*
 * Connects SDL's audio callback to a Mixer and ties the device and the audio subsystem to one
 * object's lifetime. The subsystem starts first, then the device, which stays paused until the
 * AudioDevice constructor unpauses it. If the device does not open, the subsystem is shut down
 * again at once; otherwise the destructor releases both, device first.
 */
#include "app/audio/audio_device.h"

#include <fmt/format.h>

#include <span>

#include "app/audio/mixer.h"
#include "engine/core/event_log.h"

namespace app::audio {

namespace {

// SDL gives the length in bytes: 4096 bytes become a span of 1024 floats.
void pull_from_mixer(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->render(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace

AudioDevice::AudioDevice(SDL_AudioDeviceID id) : id_(id) { SDL_PauseAudioDevice(id_, 0); }

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioDevice> open_audio_device(Mixer& mixer, engine::EventLog& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.error(fmt::format("no sound: the audio system does not start: {}", SDL_GetError()));
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = pull_from_mixer;
    want.userdata = &mixer;
    // No changes allowed: SDL converts to whatever the card takes, so the mixer has one format.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        log.error(fmt::format("no sound: no audio device opens: {}", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<AudioDevice>(id);
}

}  // namespace app::audio
