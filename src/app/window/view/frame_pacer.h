#pragma once
// Real time turned into engine frames: the wall clock's time since the last drawn frame is
// carried over in an accumulator and spent in whole 1/60 s steps, so the game runs at the speed
// it runs headless whatever the display's rate. A long stall (a dragged window, a debugger) is
// clamped, so the game slows down for it rather than racing through the missed frames.

namespace app::window {

class FramePacer {
public:
    static constexpr double step_seconds = 1.0 / 60.0;
    static constexpr double longest_frame = 0.25;

    // The engine steps due after `wall_seconds` more of real time.
    [[nodiscard]] int advance(double wall_seconds);
    // What is carried over to the next frame, less than one step.
    [[nodiscard]] double carried() const { return carried_; }

private:
    double carried_ = 0.0;
};

}  // namespace app::window
