// A run that is asked to stop (SIGTERM from a shutdown, SIGINT from Ctrl-C, SIGHUP from a closed
// terminal) keeps what the player did: it ends the way a quit ends, flushing the store, says so in
// one line and exits with 128 + the signal's number. The runner and the window are started as
// programs of their own, so the test's process never meets the signal; each is signalled only once
// its own output shows it has reached the moment the test means (never after a wall-clock wait).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/temp_dir.h"

namespace stop_signal_test {

namespace {
namespace fs = std::filesystem;

// A program run with its standard input, output and error on pipes of the test's.
class ChildProgram {
public:
    ChildProgram(const std::vector<std::string>& arguments, const std::function<void()>& in_child) {
        std::vector<std::string> words = arguments;
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        int to_child[2];
        int from_child[2];
        int errors_of_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0 || pipe(errors_of_child) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(to_child[0], STDIN_FILENO);
            dup2(from_child[1], STDOUT_FILENO);
            dup2(errors_of_child[1], STDERR_FILENO);
            for (const int fd :
                 {to_child[0], to_child[1], from_child[0], from_child[1], errors_of_child[0], errors_of_child[1]}) {
                close(fd);
            }
            // The program starts as a shell would start it, whatever the test's runner does with
            // these signals.
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
                std::signal(signal, SIG_DFL);
            }
            if (in_child) {
                in_child();
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(to_child[0]);
        close(from_child[1]);
        close(errors_of_child[1]);
        in_ = to_child[1];
        out_ = from_child[0];
        err_ = errors_of_child[0];
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    ~ChildProgram() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (const int fd : {in_, out_, err_}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    void write_input(std::string_view text) const {
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t n = ::write(in_, text.data() + sent, text.size() - sent);
            if (n <= 0) {
                ADD_FAILURE() << "the program stopped reading its input";
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    // Reads standard output until it holds `text`; false when the output ends first.
    bool read_until(std::string_view text) {
        while (out.find(text) == std::string::npos) {
            if (!read_some(out_, out)) {
                return false;
            }
        }
        return true;
    }

    void send(int signal) const { kill(pid_, signal); }

    // Closes the program's input, reads the rest of its output and waits for its end.
    void wait() {
        close(in_);
        in_ = -1;
        while (read_some(out_, out)) {
        }
        while (read_some(err_, err)) {
        }
        int how = 0;
        waitpid(pid_, &how, 0);
        reaped_ = true;
        status = WIFEXITED(how) ? WEXITSTATUS(how) : -1;
        killed_by = WIFSIGNALED(how) ? WTERMSIG(how) : 0;
    }

    std::string out;
    std::string err;
    int status = -1;    // the exit status, -1 when a signal ended the program
    int killed_by = 0;  // the signal that ended it without a word

private:
    static bool read_some(int fd, std::string& into) {
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool reaped_ = false;
};

// A new player chooses the controls, types a name, goes on to the menu and moves the music slider:
// the slider's value waits for a flush, which only the end of the run gives it. The listing at the
// end shows that every line before it has run.
constexpr std::string_view player_lines =
    "until Engine.scene = 1 within 8\n"
    "frames 1\n"
    "click /Canvas/Control_Panel/Tilt\n"
    "type /Canvas/Player_Panel/Player_name \"Ali\"\n"
    "frames 1\n"
    "click /Canvas/Player_Panel/Continue\n"
    "click //Settings_Button\n"
    "slide //Music_Slider 0.5\n";
constexpr std::string_view listing_line = "list objects /Canvas/Player_Panel\n";
constexpr std::string_view listing_end = "/Canvas/Player_Panel/Continue [";

std::vector<std::string> console_run(const fs::path& data_dir, bool fresh) {
    std::vector<std::string> words{BUSGAME_EXE, "run", "--console", "--data-dir", data_dir.string()};
    if (fresh) {
        words.emplace_back("--fresh");
    }
    return words;
}

// What a later run finds in the store, by the console's own checks: "" when it holds the player's
// choices.
std::string stored_choices(const fs::path& data_dir) {
    ChildProgram next(console_run(data_dir, false), {});
    next.write_input("wait 0\nexpect setting name = \"Ali\"\nexpect setting Music = 0.5\n");
    next.wait();
    return next.status == 0 ? "" : next.out + next.err;
}

std::string last_line(const std::string& text) {
    const std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

// No file the program writes may grow: the store cannot take a single value.
void store_cannot_grow() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
}

}  // namespace

struct StopCase {
    const char* name;
    int signal;
    bool store_writable;
    const char* line;
};

class StoppedConsole : public ::testing::TestWithParam<StopCase> {};

// The run is waiting for the next console line when the signal comes.
TEST_P(StoppedConsole, FlushesTheStoreSaysSoAndExitsWith128PlusTheSignal) {
    const StopCase& c = GetParam();
    const fixtures::TempDir dir;
    const fs::path data_dir = dir.path() / "data";
    ChildProgram run(console_run(data_dir, true), c.store_writable ? std::function<void()>{} : store_cannot_grow);
    run.write_input(std::string(player_lines) + std::string(listing_line));
    ASSERT_TRUE(run.read_until(listing_end)) << run.out;
    run.send(c.signal);
    run.wait();
    EXPECT_EQ(run.killed_by, 0) << "ended by the signal without a word";
    EXPECT_EQ(run.status, 128 + c.signal);
    EXPECT_EQ(last_line(run.err), c.line) << run.err;
    EXPECT_EQ(run.err.find(c.line), run.err.rfind(c.line)) << "said once: " << run.err;
    if (c.store_writable) {
        EXPECT_EQ(stored_choices(data_dir), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StoppedConsole,
    ::testing::Values(StopCase{"sigterm", SIGTERM, true, "busgame: stopped by SIGTERM; progress saved"},
                      StopCase{"sigint", SIGINT, true, "busgame: stopped by SIGINT; progress saved"},
                      StopCase{"sighup", SIGHUP, true, "busgame: stopped by SIGHUP; progress saved"},
                      StopCase{"unwritable", SIGTERM, false,
                               "busgame: stopped by SIGTERM; progress not saved: the store cannot be written"}),
    [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

TEST(StoppedRun, ASignalIgnoredWhenTheRunBeganStaysIgnored) {
    const fixtures::TempDir dir;
    ChildProgram run(console_run(dir.path() / "data", true), [] { std::signal(SIGHUP, SIG_IGN); });
    run.write_input(std::string(player_lines) + std::string(listing_line));
    ASSERT_TRUE(run.read_until(listing_end)) << run.out;
    run.send(SIGHUP);
    run.write_input("expect setting Music = 0.5\nlist objects /Canvas/Control_Panel\n");
    EXPECT_TRUE(run.read_until("/Canvas/Control_Panel/Tilt")) << "the run went on: " << run.out;
    run.wait();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
}

// An autoplayed run is stepping frames when the signal comes: the log tells of the stop, then of
// the end a quit has.
TEST(StoppedRun, BetweenFramesTheEventLogTellsOfTheStopBeforeTheEnd) {
    const fixtures::TempDir dir;
    ChildProgram run({BUSGAME_EXE, "run", "--autoplay", "--fresh", "--data-dir", (dir.path() / "data").string(),
                      "--events", "-"},
                     {});
    ASSERT_TRUE(run.read_until("\"ev\":\"level_start\"")) << run.out;
    run.send(SIGTERM);
    run.wait();
    EXPECT_EQ(run.status, 128 + SIGTERM);
    EXPECT_EQ(run.err, "busgame: stopped by SIGTERM; progress saved\n");
    const auto stopped = run.out.find("\"ev\":\"stopped\",\"signal\":\"SIGTERM\"}\n");
    ASSERT_NE(stopped, std::string::npos) << last_line(run.out);
    EXPECT_EQ(run.out.find("\"ev\":\"stopped\"", stopped + 1), std::string::npos) << "told once";
    EXPECT_NE(run.out.find("\"ev\":\"shut_down\"", stopped), std::string::npos) << run.out.substr(stopped);
}

#ifdef BUSGAME_PLAY_EXE
// The window, on SDL's display that draws off screen (GL through EGL, no X server): played by a
// script (the store checked after) or live.
struct WindowStopCase {
    const char* name;
    int signal;
    bool scripted;
};

class StoppedWindow : public ::testing::TestWithParam<WindowStopCase> {};

TEST_P(StoppedWindow, FlushesTheStoreSaysSoAndExitsWith128PlusTheSignal) {
    const WindowStopCase& c = GetParam();
    const fixtures::TempDir dir;
    const fs::path data_dir = dir.path() / "data";
    std::vector<std::string> words{BUSGAME_PLAY_EXE, "--fresh", "--data-dir", data_dir.string(), "--events", "-"};
    if (c.scripted) {
        words.emplace_back("--script");
        words.push_back(dir.write("player.play", std::string(player_lines) + "wait 3600\n").string());
    }
    ChildProgram window(words, [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The system's display libraries keep allocations past the end of the process, which a
        // leak check would take for the window's.
        setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    });
    ASSERT_TRUE(window.read_until(c.scripted ? "\"cmd\":\"wait 3600\"" : "\"ev\":\"settings_flushed\""))
        << window.out << window.err;
    window.send(c.signal);
    window.wait();
    EXPECT_EQ(window.killed_by, 0) << "ended by the signal without a word";
    EXPECT_EQ(window.status, 128 + c.signal) << window.err;
    EXPECT_EQ(last_line(window.err), "busgame play: stopped by " + std::string(c.name) + "; progress saved")
        << window.err;
    EXPECT_NE(window.out.find("\"ev\":\"stopped\",\"signal\":\"" + std::string(c.name) + "\"}\n"),
              std::string::npos)
        << last_line(window.out);
    if (c.scripted) {
        EXPECT_EQ(stored_choices(data_dir), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedWindow,
                         ::testing::Values(WindowStopCase{"SIGTERM", SIGTERM, true},
                                           WindowStopCase{"SIGINT", SIGINT, false},
                                           WindowStopCase{"SIGHUP", SIGHUP, true}),
                         [](const ::testing::TestParamInfo<WindowStopCase>& param) {
                             return std::string(param.param.name);
                         });
#endif

}  // namespace stop_signal_test
