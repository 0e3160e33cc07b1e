// Running a parsed script: the setup lines, then every other line between two frames, each
// written to the event log before it acts, until the first line that does not hold.

#include <ostream>

#include <fmt/format.h>

#include "app/console/actions.h"
#include "app/console/checks.h"
#include "app/console/listing.h"
#include "app/console/script.h"
#include "app/console/session.h"
#include "app/stop_signals.h"
#include "engine/core/world.h"

namespace app::console {

// Dispatches on the type held in c.action. Frame lines and quit return their own outcome, while
// checks, help, listings and actions share one Verdict that the last line turns into held or a
// FAIL line. Help assigns no verdict, so its outcome rests on Verdict's default values.
Session::Outcome Session::execute(const Command& c) {
    if (c.advances_frames()) {
        ensure_begun();
    }
    world_.log().emit("script", engine::Json{{"line", c.line}, {"cmd", c.text}});
    if (const auto* frames = std::get_if<RunFrames>(&c.action)) {
        return run_frames(frames->frames) ? Outcome::held : Outcome::run_over;
    }
    if (const auto* until = std::get_if<Until>(&c.action)) {
        return run_until(c, *until);
    }
    if (std::holds_alternative<Quit>(c.action)) {
        // A quit can be the first line that needs the scene, so begin_ runs before the request if
        // it has not yet.
        ensure_begun();
        world_.request_quit();
        return Outcome::run_over;
    }
    Verdict v;
    if (const auto* expect = std::get_if<Expect>(&c.action)) {
        v = evaluate(expect->what, world_);
    } else if (std::holds_alternative<Help>(c.action)) {
        print_help(out_);
    } else if (const auto* list = std::get_if<List>(&c.action)) {
        v = print_list(*list, world_, out_);
    } else {
        v = perform(c.action, world_);
    }
    return v.holds ? Outcome::held : fail(c, v.expected, v.found);
}

void Session::ensure_begun() {
    if (!begun_) {
        // Set before the call, so begin_ is not run a second time if it throws or leads back here.
        begun_ = true;
        begin_();
    }
}

void Session::unreached(const Command& c) { fail(c, "the run to reach this line", ended()); }

std::string Session::ended() const {
    const auto frame = world_.clock().frame();
    // The signal is asked first, so a run that was both signalled and told to quit is reported as
    // stopped by the signal. The time cap is what remains when neither applies.
    if (const int signal = stop_signal(); signal != 0) {
        return fmt::format("the run was stopped by {} at frame {}", signal_name(signal), frame);
    }
    return world_.quit_requested() ? fmt::format("the game quit at frame {}", frame)
                                   : fmt::format("the run stopped at frame {} (its time cap)", frame);
}

// False means the run ended, even when the step that ended it was the last one asked for. A count
// of zero steps nothing and holds.
bool Session::run_frames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) {
        if (!step_()) {
            return false;
        }
    }
    return true;
}

Session::Outcome Session::run_until(const Command& c, const Until& until) {
    const std::string within =
        fmt::format(" within {} s", engine::describe(engine::Value(static_cast<float>(until.seconds))));
    // The condition is checked before each step, so it can hold without advancing. With
    // until.frames at 3 there are up to four checks and three steps. The limit is compared for
    // equality, so it must not be negative.
    for (std::int64_t waited = 0;; ++waited) {
        const Verdict v = evaluate(until.what, world_);
        if (v.holds) {
            return Outcome::held;
        }
        if (waited == until.frames || v.hopeless) {
            return fail(c, v.expected + within, v.found);
        }
        if (!step_()) {
            // The step that ended the run may also have made the condition true, so it is judged
            // once more. Success gives held, not run_over, and the script goes on to its next
            // line.
            const Verdict last = evaluate(until.what, world_);
            if (last.holds) {
                return Outcome::held;
            }
            return fail(c, last.expected + within, fmt::format("{} when {}", last.found, ended()));
        }
    }
}

Session::Outcome Session::fail(const Command& c, const std::string& expected, const std::string& found) {
    const std::string message = fmt::format("expected {}, found {}", expected, found);
    out_ << fmt::format("FAIL line {}: {}\n", c.line, message);
    world_.log().emit("script_failed", engine::Json{{"line", c.line}, {"msg", message}});
    return Outcome::failed;
}

int run(const Script& script, engine::World& world, std::ostream& out, const std::function<void()>& begin,
        const std::function<bool()>& step) {
    Session session(world, out, begin, step);
    const auto& commands = script.commands;
    for (std::size_t k = 0; k < commands.size(); ++k) {
        switch (session.execute(commands[k])) {
            case Session::Outcome::held: break;
            case Session::Outcome::failed: return 1;
            case Session::Outcome::run_over:
                // Nothing is left to check when this was the last line (a script's quit always is).
                if (k + 1 < commands.size()) {
                    // Only the next line is reported, under its own line number, and later ones
                    // are not listed.
                    session.unreached(commands[k + 1]);
                    return 1;
                }
                return 0;
        }
    }
    session.ensure_begun();
    return 0;
}

}  // namespace app::console
