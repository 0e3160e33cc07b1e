#pragma once
// The frame clock. Time comes from an integer frame counter so that arithmetic never drifts: at
// 60 frames a second a 2-second wait that begins on frame f ends on frame f + 120. Game time
// follows the global time scale; real time does not. Nothing reads the wall clock.

#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr double frame_seconds = 1.0 / 60.0;

    // Called once at the top of every frame except the first, which stands at time 0.
    void advance();

    [[nodiscard]] std::int64_t frame() const { return frame_; }
    // Simulated real time since launch, unaffected by the time scale.
    [[nodiscard]] double real_time() const { return static_cast<double>(frame_) * frame_seconds; }
    // Game time since launch: the sum of every frame's scaled step.
    [[nodiscard]] double game_time() const { return scaled_frames_ * frame_seconds; }
    // Game time counted in frames; exact while the scale is 0 or 1.
    [[nodiscard]] double scaled_frames() const { return scaled_frames_; }

    [[nodiscard]] float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0.0F ? 0.0F : scale; }

    // Length of the current frame: scaled (game) and unscaled (real).
    [[nodiscard]] float delta_time() const { return static_cast<float>(frame_seconds) * time_scale_; }
    [[nodiscard]] static float unscaled_delta_time() { return static_cast<float>(frame_seconds); }

private:
    std::int64_t frame_ = 0;
    double scaled_frames_ = 0.0;
    float time_scale_ = 1.0F;
};

}  // namespace engine
