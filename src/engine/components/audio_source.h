#pragma once
// A sound source. There is no mixer on this side: playing and stopping are recorded in the event
// log, and a clip with a length stops by itself once that much real time has passed (sound does
// not pause with the time scale). Its pitch and gain are set by code as it plays (an engine's note
// rising and swelling with speed): a mixer plays the clip that much faster, higher in tone, and
// at that share of the volume the player's sliders set.

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace engine {

class AudioSource : public Component {
public:
    static constexpr const char* type_name = "AudioSource";
    static void describe(TypeBuilder<AudioSource>& t);

    std::string clip;
    float clip_length = 0.0F;  // seconds; 0 plays until stopped
    float volume = 1.0F;
    bool loop = false;
    bool play_on_awake = false;
    float pitch = 1.0F;  // set by code: 1 as recorded, 2 twice as fast and an octave up
    float gain = 1.0F;   // set by code: the share of `volume` it is heard at

    // Starts the clip from the beginning, also when it is already playing.
    void play();
    void play_one_shot(const std::string& other_clip);
    void stop();
    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] int plays() const { return plays_; }
    // The one-shots so far and the clip of the last: what a mixer needs to hear each once.
    [[nodiscard]] int one_shots() const { return one_shots_; }
    [[nodiscard]] const std::string& last_one_shot() const { return last_one_shot_; }
    void set_volume(float v);
    void set_pitch(float p);
    void set_gain(float g);

protected:
    void on_enable() override;
    void update() override;

private:
    bool playing_ = false;
    int plays_ = 0;
    int one_shots_ = 0;
    std::string last_one_shot_;
    double started_at_ = 0.0;
};

}  // namespace engine
