/*
 * Picks folders by trying places in a fixed order and taking the first that fits, without creating
 * anything on disk.
 */
#include "app/paths.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace app {

namespace fs = std::filesystem;

namespace {
// The error code overload turns a folder that is missing or unreadable into a plain no, so the
// search goes on.
bool holds_scene_data(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "scene0.json", ec);
}
}  // namespace

std::optional<fs::path> find_shipped_data(const char* argv0) {
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(fs::path(argv0 != nullptr ? argv0 : ""), ec);
    std::vector<fs::path> candidates;
    if (!ec && exe.has_parent_path()) {
        // A runner at /opt/g/bin/busgame looks in /opt/g/share/busgame/data.
        candidates.push_back(exe.parent_path() / ".." / "share" / "busgame" / "data");
    }
#ifdef BUSGAME_SOURCE_DATA
    candidates.emplace_back(BUSGAME_SOURCE_DATA);
#endif
    candidates.emplace_back("data");
    for (const auto& c : candidates) {
        if (holds_scene_data(c)) {
            return fs::weakly_canonical(c, ec);
        }
    }
    return std::nullopt;
}

fs::path player_data_dir() {
    // An empty variable counts as unset; used as it is, it would give the relative path `busgame`.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return fs::path(xdg) / "busgame";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "busgame";
    }
    return fs::path(".busgame");
}

fs::path store_file(const fs::path& data_dir) { return data_dir / "settings.sqlite"; }

}  // namespace app
