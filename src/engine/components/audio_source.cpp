/*
 * Keeps what a sound source is doing as plain state and writes each change to the world's event
 * log. `play` raises the playing flag and notes the real time; `update` measures from that mark to
 * end a clip that has a length and does not loop. `stop` lowers the same flag under another action
 * name, so the log tells a cut from a natural end. One-shots have their own counter and leave the
 * flag alone.
 */
#include "engine/components/audio_source.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .about("the name of the sound clip it plays")
        .field("clip_length", &AudioSource::clip_length)
        .about("how long one play of the clip lasts, 0 for one that plays until stopped", "s")
        .property<float>("volume", [](const AudioSource& a) { return a.volume; },
                         [](AudioSource& a, const float& v) { a.set_volume(v); }, FieldRole::designer)
        .about("0 silent to 1 full, before the listener's volume")
        .field("loop", &AudioSource::loop)
        .about("starts the clip again at its end")
        .field("play_on_awake", &AudioSource::play_on_awake)
        .about("plays as soon as the component wakes")
        .state("pitch", &AudioSource::pitch)
        .about("the speed the clip plays at: 1 as recorded, 2 twice as fast and an octave higher")
        .state("gain", &AudioSource::gain)
        .about("the share of its volume it is heard at, 0 silent to 1 the whole")
        .property<bool>("playing", [](const AudioSource& a) { return a.playing(); })
        .property<std::int32_t>("plays", [](const AudioSource& a) { return a.plays(); })
        .operation<&AudioSource::play>("Play")
        .operation<&AudioSource::stop>("Stop");
}

void AudioSource::play() {
    playing_ = true;
    ++plays_;
    // Moving the mark on each call gives a restarted clip its full length again.
    started_at_ = world().clock().real_time();
    world().log().emit("audio", Json{{"obj", object().path()}, {"action", "play"}, {"clip", clip}});
}

void AudioSource::play_one_shot(const std::string& other_clip) {
    // The count tells two one-shots of the same clip apart, which the name alone cannot.
    ++one_shots_;
    last_one_shot_ = other_clip;
    world().log().emit("audio", Json{{"obj", object().path()}, {"action", "play_one_shot"}, {"clip", other_clip}});
}

void AudioSource::stop() {
    if (playing_) {
        playing_ = false;
        world().log().emit("audio", Json{{"obj", object().path()}, {"action", "stop"}, {"clip", clip}});
    }
}

void AudioSource::set_volume(float v) {
    volume = v < 0.0F ? 0.0F : (v > 1.0F ? 1.0F : v);
}

void AudioSource::set_pitch(float p) {
    // Beyond these a clip is no longer heard as itself, and a mixer's step stays bounded.
    constexpr float lowest = 0.25F;
    constexpr float highest = 4.0F;
    pitch = p < lowest ? lowest : (p > highest ? highest : p);
}

void AudioSource::set_gain(float g) { gain = g < 0.0F ? 0.0F : (g > 1.0F ? 1.0F : g); }

void AudioSource::on_enable() {
    // A source already playing when it is enabled keeps its mark and its count of plays.
    if (play_on_awake && !playing_) {
        play();
    }
}

void AudioSource::update() {
    // A 2 second clip started at 10 ends on the first update at or after 12, so the event can come
    // up to a frame late. The tiny addition keeps rounding in the subtraction from costing one
    // more update.
    if (playing_ && !loop && clip_length > 0.0F &&
        world().clock().real_time() - started_at_ + 1e-9 >= static_cast<double>(clip_length)) {
        playing_ = false;
        world().log().emit("audio", Json{{"obj", object().path()}, {"action", "ended"}, {"clip", clip}});
    }
}

}  // namespace engine
