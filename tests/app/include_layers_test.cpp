// Every quoted include of the sources goes down the layers: engine includes only itself; platform
// the engine; each folder of the game the engine, the platform, game/common and the ad facade
// that every screen asks; only the file that registers every type sees all of the game; the
// runner sees everything. A failure names the file and line that goes against the layers. Only the
// window's and the sound's folders include a display or GL library (SDL, GL, GLES, EGL, epoxy,
// glad, Dear ImGui): the headless runner and the layers below it never see one.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The part of the tree a path under src/ belongs to: "engine", "platform", "app", "game" (the
// files directly in src/game) or "game/<folder>".
std::string include_layers_part(const std::string& relative) {
    const auto first = relative.find('/');
    if (first == std::string::npos) {
        return relative;
    }
    const std::string top = relative.substr(0, first);
    if (top != "game") {
        return top;
    }
    const auto second = relative.find('/', first + 1);
    return second == std::string::npos ? std::string("game") : relative.substr(0, second);
}

bool include_layers_allowed(const std::string& from, const std::string& to) {
    if (from == "app" || from == to || to == "engine") {
        return true;
    }
    if (from == "engine") {
        return false;
    }
    if (to == "platform") {
        return from != "engine";
    }
    if (from == "platform" || to == "app") {
        return false;
    }
    // Inside the game.
    if (from == "game") {
        return to.starts_with("game/");
    }
    if (to == "game/common") {
        return true;
    }
    return to == "game/ads" && from != "game/common";
}

struct IncludeLayersLine {
    std::string file;
    int line = 0;
    std::string target;
};

// Every include that `pattern` finds (its first group the target), by file and line.
std::vector<IncludeLayersLine> include_layers_scan_for(const fs::path& root, const std::regex& pattern) {
    std::vector<IncludeLayersLine> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::smatch match;
            if (std::regex_search(text, match, pattern)) {
                found.push_back({fs::relative(entry.path(), root).generic_string(), number, match[1].str()});
            }
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return found;
}

std::vector<IncludeLayersLine> include_layers_scan(const fs::path& root) {
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    return include_layers_scan_for(root, quoted);
}

// Any include, quoted or in angle brackets.
std::vector<IncludeLayersLine> include_layers_scan_all(const fs::path& root) {
    static const std::regex any(R"re(^\s*#\s*include\s*[<"]([^>"]+)[>"])re");
    return include_layers_scan_for(root, any);
}

bool include_layers_is_display_library(const std::string& target) {
    static const std::regex display(R"re(^(SDL|GL/|GLES|EGL/|epoxy/|glad/|imgui))re");
    return std::regex_search(target, display);
}

bool include_layers_may_use_display(const std::string& relative) {
    return relative.starts_with("app/window/") || relative.starts_with("app/audio/");
}

const fs::path include_layers_source_root = fs::path(BUSGAME_SOURCE_DATA).parent_path() / "src";

}  // namespace

TEST(IncludeLayers, TheRuleReadsAsWritten) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"engine", "engine", true},          {"engine", "platform", false},     {"engine", "game/level", false},
        {"platform", "engine", true},        {"platform", "game/common", false}, {"game/level", "game/level", true},
        {"game/level", "game/common", true}, {"game/level", "game/ads", true},  {"game/level", "game/shell", false},
        {"game/shell", "game/garage", false}, {"game/garage", "game/level", false}, {"game/common", "game/ads", false},
        {"game/common", "platform", true},   {"game/ads", "game/shell", false}, {"game", "game/garage", true},
        {"game/level", "game", false},       {"game/level", "app", false},      {"app", "game/level", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(include_layers_allowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(include_layers_part("game/game_types.cpp"), "game");
    EXPECT_EQ(include_layers_part("game/level/player.cpp"), "game/level");
    EXPECT_EQ(include_layers_part("engine/core/world.h"), "engine");
}

TEST(IncludeLayers, EveryIncludeOfTheSourcesGoesDownTheLayers) {
    ASSERT_TRUE(fs::is_directory(include_layers_source_root)) << include_layers_source_root;
    const auto includes = include_layers_scan(include_layers_source_root);
    ASSERT_FALSE(includes.empty());
    for (const auto& inc : includes) {
        EXPECT_TRUE(fs::is_regular_file(include_layers_source_root / inc.target))
            << fmt::format("src/{}:{} includes \"{}\", which is not a file under src/", inc.file, inc.line, inc.target);
        const std::string from = include_layers_part(inc.file);
        const std::string to = include_layers_part(inc.target);
        EXPECT_TRUE(include_layers_allowed(from, to))
            << fmt::format("src/{}:{} includes \"{}\": {} may not include {}", inc.file, inc.line, inc.target, from, to);
    }
}

TEST(IncludeLayers, TheDisplayRuleNamesTheLibrariesAndTheFoldersThatMayUseThem) {
    struct Case {
        const char* file;
        const char* target;
        bool allowed;
    };
    const Case cases[] = {
        {"app/window/display.cpp", "SDL.h", true},         {"app/audio/mixer.cpp", "SDL2/SDL_audio.h", true},
        {"app/window/ui/overlay.cpp", "imgui.h", true},    {"app/window/gl.cpp", "epoxy/gl.h", true},
        {"app/main.cpp", "SDL.h", false},                  {"app/console/widgets.cpp", "imgui_stdlib.h", false},
        {"engine/render/frame.cpp", "GL/gl.h", false},     {"engine/render/frame.cpp", "GLES3/gl3.h", false},
        {"platform/ads/view.cpp", "EGL/egl.h", false},     {"game/level/hud.cpp", "glad/gl.h", false},
        {"game/shell/splash.cpp", "SDL2/SDL.h", false},    {"engine/render/frame.cpp", "glm/glm.hpp", true},
        {"app/run_game.cpp", "fmt/format.h", true},        {"engine/core/world.h", "engine/core/clock.h", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(include_layers_may_use_display(c.file) || !include_layers_is_display_library(c.target), c.allowed)
            << c.file << " -> " << c.target;
    }
}

TEST(IncludeLayers, OnlyTheWindowAndTheSoundIncludeADisplayOrGlLibrary) {
    ASSERT_TRUE(fs::is_directory(include_layers_source_root)) << include_layers_source_root;
    const auto includes = include_layers_scan_all(include_layers_source_root);
    ASSERT_FALSE(includes.empty());
    for (const auto& inc : includes) {
        EXPECT_TRUE(include_layers_may_use_display(inc.file) || !include_layers_is_display_library(inc.target))
            << fmt::format("src/{}:{} includes {}: only src/app/window/ and src/app/audio/ may include a display "
                           "or GL library",
                           inc.file, inc.line, inc.target);
    }
}
