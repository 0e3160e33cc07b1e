#pragma once
// One `busgame run` in this process, with what it printed, for the tests that play the runner
// itself. It starts from a new app's process-wide values (the game's statics), as a launch does,
// and leaves them so for whatever runs next.

#include <iostream>
#include <sstream>
#include <string>

#include "app/run_options.h"
#include "engine/core/registry.h"
#include "game/game_types.h"

namespace fixtures {

// Takes what a stream is given, and puts the stream's own buffer back however the scope ends.
class StreamCapture {
public:
    explicit StreamCapture(std::ostream& stream) : stream_(stream), old_(stream.rdbuf(text_.rdbuf())) {}
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;
    ~StreamCapture() { stream_.rdbuf(old_); }
    [[nodiscard]] std::string text() const { return text_.str(); }

private:
    std::ostream& stream_;
    std::ostringstream text_;
    std::streambuf* old_;
};

struct CapturedRun {
    int status = 0;
    std::string out;
    std::string err;
};

inline CapturedRun run_game_captured(const app::RunOptions& options) {
    game::registry().reset_statics();
    CapturedRun run;
    {
        const StreamCapture out(std::cout);
        const StreamCapture err(std::cerr);
        run.status = app::run_game(options);
        run.out = out.text();
        run.err = err.text();
    }
    game::registry().reset_statics();
    return run;
}

}  // namespace fixtures
