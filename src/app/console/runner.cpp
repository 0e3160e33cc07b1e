// Running a parsed script: the setup lines, then every other line between two frames, each
// written to the event log before it acts, until the first line that does not hold.

#include <ostream>

#include <fmt/format.h>

#include "app/console/actions.h"
#include "app/console/checks.h"
#include "app/console/script.h"
#include "engine/core/world.h"

namespace app::console {

namespace {

class Runner {
public:
    Runner(const Script& script, engine::World& world, std::ostream& out, const std::function<void()>& begin,
           const std::function<bool()>& step)
        : script_(script), world_(world), out_(out), begin_(begin), step_(step) {}

    int run() {
        const auto& commands = script_.commands;
        for (std::size_t k = 0; k < commands.size(); ++k) {
            const Command& c = commands[k];
            if (c.advances_frames()) {
                ensure_begun();
            }
            world_.log().emit("script", engine::Json{{"line", c.line}, {"cmd", c.text}});
            if (const auto* frames = std::get_if<RunFrames>(&c.action)) {
                if (!run_frames(frames->frames)) {
                    // Nothing is left to check when this was the last line.
                    return k + 1 < commands.size() ? fail(commands[k + 1], "the run to reach this line", ended()) : 0;
                }
            } else if (const auto* until = std::get_if<Until>(&c.action)) {
                if (!run_until(c, *until)) {
                    return 1;
                }
            } else if (const auto* expect = std::get_if<Expect>(&c.action)) {
                const Verdict v = evaluate(expect->what, world_);
                if (!v.holds) {
                    return fail(c, v.expected, v.found);
                }
            } else if (std::holds_alternative<Quit>(c.action)) {
                ensure_begun();
                world_.request_quit();
                return 0;
            } else {
                const Verdict v = perform(c.action, world_);
                if (!v.holds) {
                    return fail(c, v.expected, v.found);
                }
            }
        }
        ensure_begun();
        return 0;
    }

private:
    void ensure_begun() {
        if (!begun_) {
            begun_ = true;
            begin_();
        }
    }

    bool run_frames(std::int64_t frames) {
        for (std::int64_t i = 0; i < frames; ++i) {
            if (!step_()) {
                return false;
            }
        }
        return true;
    }

    bool run_until(const Command& c, const Until& until) {
        const std::string within =
            fmt::format(" within {} s", engine::describe(engine::Value(static_cast<float>(until.seconds))));
        for (std::int64_t waited = 0;; ++waited) {
            const Verdict v = evaluate(until.what, world_);
            if (v.holds) {
                return true;
            }
            if (waited == until.frames || v.hopeless) {
                fail(c, v.expected + within, v.found);
                return false;
            }
            if (!step_()) {
                const Verdict last = evaluate(until.what, world_);
                if (last.holds) {
                    return true;
                }
                fail(c, last.expected + within, fmt::format("{} when {}", last.found, ended()));
                return false;
            }
        }
    }

    [[nodiscard]] std::string ended() const {
        const auto frame = world_.clock().frame();
        return world_.quit_requested() ? fmt::format("the game quit at frame {}", frame)
                                       : fmt::format("the run stopped at frame {} (its time cap)", frame);
    }

    int fail(const Command& c, const std::string& expected, const std::string& found) {
        const std::string message = fmt::format("expected {}, found {}", expected, found);
        out_ << fmt::format("FAIL line {}: {}\n", c.line, message);
        world_.log().emit("script_failed", engine::Json{{"line", c.line}, {"msg", message}});
        return 1;
    }

    const Script& script_;
    engine::World& world_;
    std::ostream& out_;
    const std::function<void()>& begin_;
    const std::function<bool()>& step_;
    bool begun_ = false;
};

}  // namespace

int run(const Script& script, engine::World& world, std::ostream& out, const std::function<void()>& begin,
        const std::function<bool()>& step) {
    return Runner(script, world, out, begin, step).run();
}

}  // namespace app::console
