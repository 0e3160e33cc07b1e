// A data folder with one file replaced by the input: checked as `busgame validate` checks it, and
// when it holds, built scene by scene into a world. The input's first line names the file it
// replaces (a file of the shipped data, "scene2.json" or "levels/level_1.json"); the rest is the
// file's bytes. The shipped files stay around it, so includes and references still find their
// targets and the checks go deep.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "app/scene_source.h"
#include "engine/core/event_log.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"
#include "broken.h"
#include "common/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped data, copied once; each input changes one file and puts it back after.
struct ScenesUnderTest {
    fixtures::TempDir dir = fixtures::TempDir::with_shipped_data();
    std::map<std::string, std::string, std::less<>> originals;  // by path relative to the folder

    ScenesUnderTest() {
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            const std::string relative = fs::relative(entry.path(), dir.path()).generic_string();
            // The schema is for editors; the loader never reads it.
            if (entry.is_regular_file() && relative != "scene.schema.json") {
                originals.emplace(relative, read_whole(entry.path()));
            }
        }
    }
};

ScenesUnderTest& scenes_under_test() {
    static ScenesUnderTest scenes;
    return scenes;
}

void build_every_scene(const app::SceneSource& source) {
    for (const int index : source.scenes) {
        engine::EventLog log;
        const auto store = engine::make_memory_store();
        engine::World world(game::registry(), log, *store);
        source.builder(world, index);
    }
}

// The report ends in a count of the errors above it, one line each: an error that ran over two
// lines would read as two errors to whoever counts them.
void check_one_line_each(const std::string& report) {
    const std::size_t lines = static_cast<std::size_t>(std::count(report.begin(), report.end(), '\n'));
    const std::size_t last_start = report.rfind('\n', report.size() - 2);
    const std::string last = report.substr(last_start == std::string::npos ? 0 : last_start + 1);
    std::size_t errors = 0;
    if (std::sscanf(last.c_str(), "%zu error(s)", &errors) == 1 && errors + 1 != lines) {
        fuzz::broken(std::to_string(errors) + " error(s) on " + std::to_string(lines - 1) + " lines:\n" + report);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScenesUnderTest& scenes = scenes_under_test();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end_of_name = input.find('\n');
    if (end_of_name == std::string_view::npos) {
        return -1;
    }
    const auto original = scenes.originals.find(input.substr(0, end_of_name));
    if (original == scenes.originals.end()) {
        return -1;  // names no file of the data: not worth keeping
    }
    scenes.dir.write(original->first, input.substr(end_of_name + 1));

    std::ostringstream report;
    const int status = app::validate_scenes(scenes.dir.path(), game::registry(), report);
    check_one_line_each(report.str());
    if (status == 0) {
        auto source = app::load_scene_source(scenes.dir.path(), game::registry());
        // What validate passes, the runner must load as well.
        if (!std::holds_alternative<app::SceneSource>(source)) {
            fuzz::broken("data that validates does not load");
        }
        build_every_scene(std::get<app::SceneSource>(source));
    }
    scenes.dir.write(original->first, original->second);
    return 0;
}
