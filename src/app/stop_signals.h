#pragma once
// The signals that ask a run to stop: SIGTERM (a shutdown, a service manager), SIGINT (Ctrl-C),
// SIGHUP (the terminal closed). Left to their default they end the process at once and the values
// not yet flushed are lost; while a `StopSignals` is alive they only mark the run as stopped, and
// the run ends between two frames (or two console lines) the way it ends at a quit.

#include <array>
#include <string>

// sigaction and sigset_t are POSIX, declared by this header and not by <csignal>.
#include <signal.h>  // NOLINT(modernize-deprecated-headers)

namespace app {

class StopSignals {
public:
    // Catches the three signals, without restarting a read they interrupt, so a run blocked on
    // its input notices at once. A signal that was ignored when the run began (`nohup`, a
    // background job) stays ignored: whoever started the run asked for that.
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // Puts back what each signal did before, and forgets a signal caught.
    ~StopSignals();

private:
    std::array<struct sigaction, 3> before_{};
};

// The first stop signal caught while a `StopSignals` is alive, or 0.
[[nodiscard]] int stop_signal();

// "SIGTERM", "SIGINT", "SIGHUP"; another signal by its number ("signal 10").
[[nodiscard]] std::string signal_name(int signal);

// Waits until `fd` has something to read (or its end), true; false once a stop signal has been
// caught, whether it came before the wait or during it.
[[nodiscard]] bool wait_readable_unless_stopped(int fd);

}  // namespace app
