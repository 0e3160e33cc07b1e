#include "app/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/components/audio_source.h"
#include "engine/core/world.h"

namespace app::audio {

namespace {

// What the world asks of the mixer this frame.
struct Wanted {
    std::uint64_t source = 0;
    int plays = 0;
    std::shared_ptr<const Clip> clip;
    float gain = 0.0F;
    float pitch = 1.0F;
    bool loop = false;
};

// The clip's sample at `position`, read between its two neighbours; a looping clip's last sample
// leads back to its first, any other's holds at its end.
float sample_at(const std::vector<float>& samples, double position, bool loop) {
    const auto at = static_cast<std::size_t>(position);
    const std::size_t next = at + 1 < samples.size() ? at + 1 : (loop ? 0 : at);
    const auto between = static_cast<float>(position - static_cast<double>(at));
    return samples[at] + (samples[next] - samples[at]) * between;
}

// The source's pitch as the mixer plays it, held to the range the source's own setter keeps (the
// console writes the field directly): a clip never stands still or races through a block.
float playable_pitch(float pitch) {
    constexpr float lowest = 0.25F;
    constexpr float highest = 4.0F;
    return std::clamp(pitch, lowest, highest);
}

struct Asked {
    std::vector<Wanted> playing;    // a source's own clip, while it plays
    std::vector<Wanted> one_shots;  // begun since the last frame
    std::map<std::uint64_t, float> audible;  // every source on an active object: its gain
};

}  // namespace

Mixer::Mixer(std::filesystem::path clip_folder) : clips_(std::move(clip_folder), sample_rate) {}

void Mixer::update(engine::World& world) {
    // Clips are read here, outside the lock, so the device never waits on a file.
    Asked asked;
    if (const engine::TypeInfo* type = world.registry().find<engine::AudioSource>()) {
        const float listener = std::clamp(world.state().listener_volume, 0.0F, 1.0F);
        for (engine::Component* component : world.components_of(*type)) {
            const auto& source = static_cast<const engine::AudioSource&>(*component);
            if (!source.active_and_enabled()) {
                continue;
            }
            const std::uint64_t id = source.creation_order();
            const float gain = source.volume * std::clamp(source.gain, 0.0F, 1.0F) * listener;
            const float pitch = playable_pitch(source.pitch);
            asked.audible.emplace(id, gain);
            if (source.playing() && !source.clip.empty()) {
                if (auto clip = clips_.get(source.clip, world.log())) {
                    asked.playing.push_back({id, source.plays(), std::move(clip), gain, pitch, source.loop});
                }
            }
            int& heard = one_shots_heard_[id];
            if (source.one_shots() != heard) {
                heard = source.one_shots();
                auto clip = source.last_one_shot().empty() ? nullptr : clips_.get(source.last_one_shot(), world.log());
                if (clip) {
                    asked.one_shots.push_back({id, heard, std::move(clip), gain, pitch, false});
                }
            }
        }
    }

    const std::lock_guard lock(mutex_);
    std::vector<Voice> next;
    for (Wanted& w : asked.playing) {
        const auto old = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
            return !v.one_shot && v.source == w.source;
        });
        if (old != voices_.end() && old->plays == w.plays && old->clip == w.clip) {
            Voice kept = *old;
            kept.target = w.gain;
            kept.pitch = w.pitch;
            kept.loop = w.loop;
            next.push_back(std::move(kept));
        } else {
            // Started, or started again: from the clip's beginning, at its volume straight away.
            next.push_back({w.source, w.plays, std::move(w.clip), 0.0, w.pitch, w.gain, w.gain, w.loop, false});
        }
    }
    // A one-shot plays to its end while its source stays on an active object.
    for (Voice& v : voices_) {
        const auto audible = asked.audible.find(v.source);
        if (v.one_shot && audible != asked.audible.end() &&
            v.position < static_cast<double>(v.clip->samples.size())) {
            v.target = audible->second;
            next.push_back(std::move(v));
        }
    }
    for (Wanted& w : asked.one_shots) {
        next.push_back({w.source, w.plays, std::move(w.clip), 0.0, w.pitch, w.gain, w.gain, false, true});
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
            const auto length = static_cast<double>(samples.size());
            const float step = (v.target - v.gain) / steps;
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (v.position >= length) {
                    if (!v.loop || samples.empty()) {
                        break;
                    }
                    v.position = std::fmod(v.position, length);
                }
                out[i] += sample_at(samples, v.position, v.loop) * (v.gain + step * static_cast<float>(i + 1));
                v.position += v.pitch;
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
