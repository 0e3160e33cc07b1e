#pragma once
// A sound source. There is no mixer on this side: playing and stopping are recorded in the event
// log, and a clip with a length stops by itself once that much real time has passed (sound does
// not pause with the time scale).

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
