#include "engine/scene_data/scene_library.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "engine/scene_data/data_files.h"
#include "engine/scene_data/model.h"
#include "engine/scene_data/scene_builder.h"
#include "engine/scene_data/scene_reader.h"
#include "engine/scene_data/values.h"

namespace engine::scene_data {

namespace {

constexpr const char* project_file = "project.json";

// project.json: {"quality_presets": [{"name": "Low", "shadows": false, ...}, ...]}; only the names
// reach the engine, the other values are there for the renderer that a device build would have.
std::vector<std::string> read_project(DataFiles& files, Errors& errors) {
    std::vector<std::string> names;
    const DataFiles::Read r = files.read(project_file);
    if (r.missing) {
        errors.add_file(project_file, "cannot read the file");
    }
    // Null JSON that is not `missing` adds no error here; `load` constructed `files` on the same
    // error list.
    if (r.json == nullptr) {
        return names;
    }
    const Json& root = *r.json;
    const Where top{project_file, ""};
    if (!root.is_object()) {
        errors.add(top, fmt::format("expected an object, found {}", found(root)));
        return names;
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "$schema" && key != "quality_presets") {
            errors.add(top / key, "unknown key");
        }
    }
    const auto presets = root.find("quality_presets");
    if (presets == root.end()) {
        errors.add(top, "missing key \"quality_presets\"");
        return names;
    }
    const Where at = top / "quality_presets";
    if (!presets->is_array()) {
        errors.add(at, fmt::format("expected a list of quality presets, found {}", found(*presets)));
        return names;
    }
    for (std::size_t i = 0; i < presets->size(); ++i) {
        const Json& preset = (*presets)[i];
        const Where p = at / i;
        if (!preset.is_object()) {
            errors.add(p, fmt::format("expected a quality preset object, found {}", found(preset)));
            continue;
        }
        std::string name;
        for (const auto& [key, value] : preset.items()) {
            // Only somewhere for the readers to write: they are called for the errors they add,
            // and the values are dropped.
            bool flag = false;
            std::int32_t level = 0;
            if (key == "name") {
                (void)read_string(value, p / key, errors, name);
            } else if (key == "shadows") {
                (void)read_bool(value, p / key, errors, flag);
            } else if (key == "texture_quality" || key == "anti_aliasing") {
                (void)read_int(value, p / key, errors, level);
            } else {
                errors.add(p / key, "unknown key");
            }
        }
        // Asked of the object, not of `name`: an empty string could not tell a missing key from a
        // name written as "".
        if (!preset.contains("name")) {
            errors.add(p, "missing key \"name\"");
        }
        // A preset without a name goes in as an empty one, but the error just added keeps the
        // whole list from reaching a library.
        names.push_back(std::move(name));
    }
    return names;
}

// The build index's digits of scene0.json, scene12.json; nothing for scene.schema.json or scene01.json.
std::optional<std::string_view> scene_number(std::string_view name) {
    constexpr std::string_view prefix = "scene";
    constexpr std::string_view suffix = ".json";
    // `<=` demands at least one character in between: "scene.json" has 10, exactly prefix plus
    // suffix, and is turned away. It also means `digits.front()` below has something to read.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const bool all_digits = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A lone "0" passes but "01" does not, so an index has one spelling: scene1.json and
    // scene01.json cannot both claim scene 1.
    if (!all_digits || (digits.size() > 1 && digits.front() == '0')) {
        return std::nullopt;
    }
    // A view into the caller's `name`, which must outlive it.
    return digits;
}

std::vector<std::pair<int, std::string>> scene_files(const std::filesystem::path& dir, Errors& errors) {
    std::vector<std::pair<int, std::string>> result;
    std::error_code ec;
    // Stepped with an error code: a folder that cannot be listed is an error, not an exception.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto digits = scene_number(name);
        // Whatever is not a regular file is reported when it is read, not skipped: a scene the
        // designer meant to ship would otherwise quietly go missing.
        if (!digits) {
            continue;
        }
        int index = 0;
        // The text is known to be digits, so the failure left is a number out of range, such as
        // 2147483648 for a 32-bit int.
        if (std::from_chars(digits->data(), digits->data() + digits->size(), index).ec != std::errc{}) {
            errors.add_file(name, "the scene number is too large");
            continue;
        }
        result.emplace_back(index, name);
    }
    // Files listed before the failure are still returned, so their own errors are reported in the
    // same load.
    if (ec) {
        errors.add_file(dir.string(), fmt::format("cannot list the folder: {}", ec.message()));
    }
    // Directory order is unspecified. Sorting by number first puts scene2.json before scene10.json
    // and keeps the order of reading and of errors the same between runs.
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace

Library::Library(const Registry& registry, std::map<int, std::shared_ptr<const SceneModel>> scenes,
                 std::vector<std::string> quality_presets, Languages languages)
    : registry_(&registry),
      scenes_(std::move(scenes)),
      quality_presets_(std::move(quality_presets)),
      languages_(std::move(languages)) {}

// Ascending, as the map is ordered by index.
std::vector<int> Library::scenes() const {
    std::vector<int> indices;
    for (const auto& [index, scene] : scenes_) {
        indices.push_back(index);
    }
    return indices;
}

// The model stays owned by the library; an unknown index gives null.
const SceneModel* Library::model(int index) const {
    const auto it = scenes_.find(index);
    return it != scenes_.end() ? it->second.get() : nullptr;
}

bool Library::build(World& world, int index) const { return build_reporting(world, index).empty(); }

std::vector<std::string> Library::build_reporting(World& world, int index) const {
    if (&world.registry() != registry_) {
        // The model points at one registry's type descriptions; another's components would not match.
        world.log().error(fmt::format("Scene {}: the scene data was checked against another registry", index));
        return {"the scene data was checked against another registry"};
    }
    const auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        world.log().error(fmt::format("No scene data for scene {}", index));
        return {"the data has no such scene"};
    }
    world.state().quality_presets = quality_presets_;
    return build_scene(*it->second, world);
}

LoadResult load(const std::filesystem::path& data_dir, const Registry& registry, std::span<const int> required_scenes,
                const Rules& rules) {
    Errors errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(data_dir, ec)) {
        errors.add_file(data_dir.string(), "no such data folder");
        return LoadResult{nullptr, errors.list()};
    }
    DataFiles files(data_dir, errors);
    std::vector<std::string> presets = read_project(files, errors);
    Languages languages = read_languages(files, errors);
    std::map<int, std::shared_ptr<const SceneModel>> scenes;
    const auto found_files = scene_files(data_dir, errors);
    if (found_files.empty()) {
        errors.add_file(data_dir.string(), "no scene files (scene0.json, scene1.json, ...)");
    }
    for (const auto& [index, file] : found_files) {
        SceneReader reader(registry, files, errors);
        scenes.emplace(index, std::make_shared<const SceneModel>(reader.read(index, file)));
    }
    for (const int index : required_scenes) {
        if (!scenes.contains(index)) {
            errors.add_file(fmt::format("scene{}.json", index),
                            fmt::format("missing; the game loads scene {} by its build index", index));
        }
    }
    if (!errors.empty()) {
        return LoadResult{nullptr, errors.list()};
    }
    auto library = std::make_shared<const Library>(registry, std::move(scenes), std::move(presets), std::move(languages));
    if (rules) {
        rules(*library, errors);
        if (!errors.empty()) {
            return LoadResult{nullptr, errors.list()};
        }
    }
    return LoadResult{std::move(library), {}};
}

}  // namespace engine::scene_data
