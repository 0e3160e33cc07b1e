#pragma once
// Running commands one at a time against a world: the state a script's run and a person's console
// share (whether the first scene is built yet), and the FAIL lines both print.

#include <functional>
#include <iosfwd>
#include <string>

#include "app/console/commands.h"

namespace engine {
class World;
}

namespace app::console {

class Session {
public:
    enum class Outcome {
        held,
        failed,    // its FAIL line is printed
        run_over,  // the game quit or the run reached its time cap; nothing more can run
    };

    Session(engine::World& world, std::ostream& out, const std::function<void()>& begin,
            const std::function<bool()>& step)
        : world_(world), out_(out), begin_(begin), step_(step) {}

    // Writes the line to the event log, then runs it; the first scene is built before the first
    // line that advances frames.
    Outcome execute(const Command& c);
    // Builds the first scene now, if no line has yet.
    void ensure_begun();
    // The FAIL line for a line that the run ended before.
    void unreached(const Command& c);
    // "the game quit at frame 412", "the run stopped at frame 600 (its time cap)", "the run was
    // stopped by SIGTERM at frame 900"
    [[nodiscard]] std::string ended() const;

private:
    bool run_frames(std::int64_t frames);
    Outcome run_until(const Command& c, const Until& until);
    Outcome fail(const Command& c, const std::string& expected, const std::string& found);

    engine::World& world_;
    std::ostream& out_;
    const std::function<void()>& begin_;
    const std::function<bool()>& step_;
    bool begun_ = false;
};

}  // namespace app::console
