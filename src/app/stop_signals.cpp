#include "app/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <cstddef>

#include <poll.h>
#include <pthread.h>

#include <fmt/format.h>

namespace app {

namespace {

constexpr std::array<int, 3> stopping{SIGTERM, SIGINT, SIGHUP};

// Written by the handler and read between frames and lines: setting it is all a handler may
// safely do.
volatile std::sig_atomic_t caught = 0;

void note_stop(int signal) {
    if (caught == 0) {
        caught = signal;
    }
}

sigset_t stopping_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : stopping) {
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

StopSignals::StopSignals() {
    caught = 0;
    for (std::size_t i = 0; i < stopping.size(); ++i) {
        sigaction(stopping[i], nullptr, &before_[i]);
        if ((before_[i].sa_flags & SA_SIGINFO) == 0 && before_[i].sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = note_stop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: a blocking read returns, so the run sees the flag
        sigaction(stopping[i], &action, nullptr);
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < stopping.size(); ++i) {
        sigaction(stopping[i], &before_[i], nullptr);
    }
    caught = 0;
}

int stop_signal() { return caught; }

std::string signal_name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return fmt::format("signal {}", signal);
    }
}

bool wait_readable_unless_stopped(int fd) {
    // Held back, no stop signal can land between the look at the flag and the wait (where it
    // would interrupt nothing and the wait would go on); ppoll lets them in only while it waits.
    const sigset_t held = stopping_set();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &held, &before);
    pollfd watched{fd, POLLIN, 0};
    while (caught == 0 && ppoll(&watched, 1, nullptr, &before) < 0 && errno == EINTR) {
    }
    const bool stopped = caught != 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return !stopped;
}

}  // namespace app
