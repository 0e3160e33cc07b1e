/*
 * Keeps a list of voices in step with the world's audio sources and sums them into blocks of
 * samples. update first collects what the enabled sources want, then builds a new voice list under
 * the lock, taking over the position of voices that continue. render advances those same voices
 * under the same lock and slides their gain to the target update set. A voice ends early simply
 * because update does not carry it into the new list.
 */
#include "app/audio/mixer.h"

#include <algorithm>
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
    bool loop = false;
};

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
            const float gain = source.volume * listener;
            // Recorded even for a source that is not playing, because a one-shot still sounding
            // takes its gain from here.
            asked.audible.emplace(id, gain);
            if (source.playing() && !source.clip.empty()) {
                if (auto clip = clips_.get(source.clip, world.log())) {
                    asked.playing.push_back({id, source.plays(), std::move(clip), gain, source.loop});
                }
            }
            int& heard = one_shots_heard_[id];
            // The counts are compared, not subtracted: if a source goes from 2 to 5 between two
            // updates, only its last one-shot starts, and once.
            if (source.one_shots() != heard) {
                heard = source.one_shots();
                auto clip = source.last_one_shot().empty() ? nullptr : clips_.get(source.last_one_shot(), world.log());
                if (clip) {
                    asked.one_shots.push_back({id, heard, std::move(clip), gain, false});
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
        // Comparing clip pointers is enough, since the library hands out the same pointer for the
        // same name.
        if (old != voices_.end() && old->plays == w.plays && old->clip == w.clip) {
            Voice kept = *old;
            kept.target = w.gain;
            kept.loop = w.loop;
            next.push_back(std::move(kept));
        } else {
            // Started, or started again: from the clip's beginning, at its volume straight away.
            next.push_back({w.source, w.plays, std::move(w.clip), 0, w.gain, w.gain, w.loop, false});
        }
    }
    // A one-shot plays to its end while its source stays on an active object.
    for (Voice& v : voices_) {
        const auto audible = asked.audible.find(v.source);
        // Being absent from audible, as when the source is disabled, cuts the one-shot off; a
        // finished one is dropped here too.
        if (v.one_shot && audible != asked.audible.end() && v.position < v.clip->samples.size()) {
            v.target = audible->second;
            next.push_back(std::move(v));
        }
    }
    for (Wanted& w : asked.one_shots) {
        next.push_back({w.source, w.plays, std::move(w.clip), 0, w.gain, w.gain, false, true});
    }
    voices_ = std::move(next);
}

void Mixer::render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0F);
    const std::lock_guard lock(mutex_);
    {
        // At least 1, so an empty block does not divide by zero.
        const float steps = static_cast<float>(std::max<std::size_t>(out.size(), 1));
        for (Voice& v : voices_) {
            const std::vector<float>& samples = v.clip->samples;
            // The gain moves in equal steps and lands on the target at the last sample: from 0 to
            // 1 over 4 samples it is 0.25, 0.5, 0.75, 1.
            const float step = (v.target - v.gain) / steps;
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (v.position >= samples.size()) {
                    // The empty check matters for a looping clip: going back to position 0 would
                    // still read past the end.
                    if (!v.loop || samples.empty()) {
                        break;
                    }
                    v.position = 0;
                }
                out[i] += samples[v.position++] * (v.gain + step * static_cast<float>(i + 1));
            }
            v.gain = v.target;
        }
        // Voices add up freely, so 0.8 and 0.7 make 1.5, which is cut to 1 before the tap sees the
        // block.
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
