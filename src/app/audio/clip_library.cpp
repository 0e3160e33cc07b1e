/*
 * Loads WAV files, converts them to mono floats at a requested rate and keeps the results by name.
 * ClipLibrary::get looks in its map first and calls read_wav_clip only for a name it has not met.
 * The map has no lock, so calls to get must not overlap.
 */
#include "app/audio/clip_library.h"

#include <SDL.h>
#include <fmt/format.h>

#include <utility>

#include "engine/core/event_log.h"

namespace app::audio {

namespace {

// SDL hands out buffers and streams that it frees itself.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    WavBuffer() = default;
    WavBuffer(const WavBuffer&) = delete;
    WavBuffer& operator=(const WavBuffer&) = delete;
    // Runs on every return path, also after a failed load, when data is still null and SDL_FreeWAV
    // does nothing.
    ~WavBuffer() { SDL_FreeWAV(data); }
};

struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

}  // namespace

std::shared_ptr<const Clip> read_wav_clip(const std::filesystem::path& file, int sample_rate, std::string& error) {
    // The error_code overload does not throw; a path that cannot be examined is reported as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = fmt::format("{} does not exist", file.string());
        return nullptr;
    }
    SDL_AudioSpec spec{};
    WavBuffer wav;
    if (SDL_LoadWAV(file.string().c_str(), &spec, &wav.data, &wav.length) == nullptr) {
        error = fmt::format("{} is not a readable WAV file: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    const std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, sample_rate));
    // The flush makes the stream give up samples its conversion still holds back; without it the
    // end of the clip could be lost.
    if (!stream || SDL_AudioStreamPut(stream.get(), wav.data, static_cast<int>(wav.length)) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        error = fmt::format("{} cannot be converted: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    auto clip = std::make_shared<Clip>();
    // The stream counts bytes: 8000 available bytes make room for 2000 floats.
    clip->samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream.get(), clip->samples.data(),
                                       static_cast<int>(clip->samples.size() * sizeof(float)));
    if (got < 0) {
        error = fmt::format("{} cannot be converted: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    // Trims to what was really delivered, so no silent samples trail the clip.
    clip->samples.resize(static_cast<std::size_t>(got) / sizeof(float));
    return clip;
}

ClipLibrary::ClipLibrary(std::filesystem::path folder, int sample_rate)
    : folder_(std::move(folder)), sample_rate_(sample_rate) {}

std::shared_ptr<const Clip> ClipLibrary::get(const std::string& name, engine::EventLog& log) {
    if (const auto found = clips_.find(name); found != clips_.end()) {
        return found->second;
    }
    std::string error;
    auto clip = read_wav_clip(folder_ / (name + ".wav"), sample_rate_, error);
    if (!clip) {
        log.error(fmt::format("sound clip {} cannot be played: {}", name, error));
    }
    // Null is stored too, which is what keeps a bad file from being read and reported again.
    clips_.emplace(name, clip);
    return clip;
}

std::filesystem::path built_clip_folder() { return BUSGAME_CLIP_FOLDER; }

}  // namespace app::audio
