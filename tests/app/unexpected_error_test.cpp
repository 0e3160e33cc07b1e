// An error nobody planned for, thrown from inside a frame, still ends the run the way a quit
// does: the store is flushed, so what the player did is kept, one line says what went wrong, and
// the exit status is 70.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/paths.h"
#include "app/run_game.h"
#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"

namespace unexpected_error_test {

// Runs a whole game in the test's own process for each row of the table at the end, throws from
// work posted to the world, and checks what is left behind. The exit status and standard error
// come from the run itself; the stored setting and the event log are read from disk once the run
// object is gone. The registry's statics are shared between cases, so they are reset before a run
// opens and again after the test.
struct ThrownCase {
    const char* name;
    std::function<void()> thrower;
    const char* line;
};

class UnexpectedError : public ::testing::TestWithParam<ThrownCase> {
protected:
    // Runs even when an ASSERT leaves the test body early, so a failed case does not hand its
    // statics to the next.
    void TearDown() override { game::registry().reset_statics(); }
};

TEST_P(UnexpectedError, FlushesTheStoreSaysWhatWentWrongAndExitsWith70) {
    const ThrownCase& c = GetParam();
    const fixtures::TempDir dir;
    app::RunOptions options;
    options.data_dir = dir.path() / "data";
    options.scenes = BUSGAME_SOURCE_DATA;
    options.fresh = true;
    options.events = (dir.path() / "events.jsonl").string();
    game::registry().reset_statics();
    auto opened = app::GameRun::open(options);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<app::GameRun>>(opened));
    auto run = std::move(std::get<std::unique_ptr<app::GameRun>>(opened));

    int status = 0;
    std::string err;
    {
        const fixtures::StreamCapture captured(std::cerr);
        status = run->play_to_end("busgame", [&run, &c]() {
            run->begin();
            // A value that waits for a flush, then a frame that throws.
            run->world().settings().set_float("Music", 0.5F);
            run->world().post(c.thrower);
            while (run->step()) {
            }
            // Reached only if the steps end with nothing thrown; the status is then 0 and the
            // check for 70 fails.
            return 0;
        });
        err = captured.text();
    }
    // The run is destroyed before its store and log are opened again, so the checks below read
    // what a finished run leaves.
    run.reset();
    EXPECT_EQ(status, 70);
    EXPECT_EQ(err, std::string(c.line) + "\n");
    const auto store = engine::make_sqlite_store(app::store_file(options.data_dir).string(), {});
    // The fallback of 1.0 differs from the 0.5 written, so a lost value cannot pass.
    EXPECT_FLOAT_EQ(store->get_float("Music", 1.0F), 0.5F) << "the value written before the error is kept";
    std::ifstream log(options.events);
    const std::string events(std::istreambuf_iterator<char>(log), {});
    const auto noted = events.find("\"ev\":\"unexpected_error\"");
    ASSERT_NE(noted, std::string::npos);
    // The search starts at the error's own entry, so a shut_down logged earlier would not count.
    EXPECT_NE(events.find("\"ev\":\"shut_down\"", noted), std::string::npos) << events.substr(noted);
}

// An int has no what() to quote, so the second row covers the wording for exceptions outside
// std::exception.
INSTANTIATE_TEST_SUITE_P(
    Thrown, UnexpectedError,
    ::testing::Values(ThrownCase{"standard", [] { throw std::runtime_error("the bus left the road"); },
                                 "busgame: unexpected error: the bus left the road; progress saved"},
                      ThrownCase{"unknown", [] { throw 42; },
                                 "busgame: unexpected error: an exception of unknown type; progress saved"}),
    [](const ::testing::TestParamInfo<ThrownCase>& param) { return std::string(param.param.name); });

}  // namespace unexpected_error_test
