#include "app/audio/mixer.h"

#include <algorithm>
#include <utility>

#include "engine/components/audio_source.h"
#include "engine/core/world.h"

namespace app::audio {

namespace {

// What a playing source asks of the mixer this frame.
struct Wanted {
    std::uint64_t source = 0;
    int plays = 0;
    std::shared_ptr<const Clip> clip;
    float gain = 0.0F;
    bool loop = false;
};

std::vector<Wanted> wanted_voices(engine::World& world, ClipLibrary& clips) {
    std::vector<Wanted> wanted;
    const engine::TypeInfo* type = world.registry().find<engine::AudioSource>();
    if (type == nullptr) {
        return wanted;
    }
    const float listener = std::clamp(world.state().listener_volume, 0.0F, 1.0F);
    for (engine::Component* component : world.components_of(*type)) {
        const auto& source = static_cast<const engine::AudioSource&>(*component);
        if (!source.playing() || !source.active_and_enabled() || source.clip.empty()) {
            continue;
        }
        auto clip = clips.get(source.clip, world.log());
        if (!clip) {
            continue;
        }
        wanted.push_back({source.creation_order(), source.plays(), std::move(clip), source.volume * listener,
                          source.loop});
    }
    return wanted;
}

}  // namespace

Mixer::Mixer(std::filesystem::path clip_folder) : clips_(std::move(clip_folder), sample_rate) {}

void Mixer::update(engine::World& world) {
    // Clips are read here, outside the lock, so the device never waits on a file.
    std::vector<Wanted> wanted = wanted_voices(world, clips_);
    const std::lock_guard lock(mutex_);
    std::vector<Voice> next;
    next.reserve(wanted.size());
    for (Wanted& w : wanted) {
        const auto old = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == w.source; });
        if (old != voices_.end() && old->plays == w.plays && old->clip == w.clip) {
            Voice kept = *old;
            kept.target = w.gain;
            kept.loop = w.loop;
            next.push_back(std::move(kept));
        } else {
            // Started, or started again: from the clip's beginning, at its volume straight away.
            next.push_back({w.source, w.plays, std::move(w.clip), 0, w.gain, w.gain, w.loop});
        }
    }
    voices_ = std::move(next);
}

void Mixer::render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0F);
    const std::lock_guard lock(mutex_);
    {
        const float steps = static_cast<float>(std::max<std::size_t>(out.size(), 1));
        for (Voice& v : voices_) {
            const std::vector<float>& samples = v.clip->samples;
            const float step = (v.target - v.gain) / steps;
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (v.position >= samples.size()) {
                    if (!v.loop || samples.empty()) {
                        break;
                    }
                    v.position = 0;
                }
                out[i] += samples[v.position++] * (v.gain + step * static_cast<float>(i + 1));
            }
            v.gain = v.target;
        }
        for (float& s : out) {
            s = std::clamp(s, -1.0F, 1.0F);
        }
        if (tap_) {
            tap_(out);
        }
    }
}

void Mixer::set_tap(std::function<void(std::span<const float>)> tap) {
    const std::lock_guard lock(mutex_);
    tap_ = std::move(tap);
}

std::size_t Mixer::voice_count() const {
    const std::lock_guard lock(mutex_);
    return voices_.size();
}

}  // namespace app::audio
