#pragma once
// A run of the game in a child process, its event log read back from a pipe: a launch the test
// may kill with SIGKILL at a chosen line of the log, or start with fewer rights, without touching
// the test's own process. The child starts from the process-wide values of a new app, not from
// what earlier tests left.
//
// Header-only: only the runner's test program links what it needs.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "app/run_options.h"
#include "engine/core/event_log.h"
#include "game/level/game_play.h"
#include "game/shell/level_selection.h"

namespace fixtures {

struct ChildGame {
    engine::EventLogContents log;  // every whole line the run wrote
    bool killed = false;
    int status = -1;  // the exit status of a run that was not killed
};

// Runs `options` with the event log on standard output and standard error dropped. `in_child`
// runs in the child first; when it returns false the child ends with status 4. With `kill_after`,
// the child is killed once that many lines have arrived (a run that ends first is simply over).
inline ChildGame run_game_in_child(app::RunOptions options, const std::function<bool()>& in_child = {},
                                   std::optional<long> kill_after = std::nullopt) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        if (std::FILE* null = std::freopen("/dev/null", "w", stderr); null == nullptr) {
            _exit(3);
        }
        if (in_child && !in_child()) {
            _exit(4);
        }
        game::Level_Selection::Level_No = 0;
        game::GamePlay::coin = 0;
        options.events = "-";
        _exit(app::run_game(options));
    }
    close(pipe_ends[1]);
    std::string bytes;
    long lines = 0;
    ChildGame result;
    char buffer[4096];
    for (ssize_t n = 0; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            lines += buffer[i] == '\n' ? 1 : 0;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (kill_after && !result.killed && lines >= *kill_after) {
            kill(child, SIGKILL);
            result.killed = true;
        }
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream text(bytes);
    result.log = engine::read_event_log(text);
    return result;
}

// For `in_child`: the child goes on as somebody with no rights over the test's folders, so a run
// meets what it may not write even when the suite runs as root, who may write anywhere. False
// when the child cannot give its rights up.
inline bool without_rights() {
    constexpr uid_t nobody = 65534;
    return setgid(nobody) == 0 && setuid(nobody) == 0;
}

}  // namespace fixtures
