#pragma once
// Scene data: the JSON files of a data folder (scene0.json, scene1.json, ... by build index, and
// project.json), checked whole against the registry before anything is built, then built into a
// world scene by scene. docs/scene-data.md describes the format.
//
//     auto loaded = engine::scene_data::load(data_dir, registry);
//     if (!loaded.library) { for (const auto& e : loaded.errors) std::cerr << e << '\n'; return 1; }
//     world.set_scene_builder([lib = loaded.library](engine::World& w, int i) { return lib->build(w, i); });

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene_data/languages_file.h"

namespace engine::scene_data {

struct SceneModel;
class Errors;

class Library {
public:
    // Made by load(); the registry must outlive the library, which points at its type descriptions.
    Library(const Registry& registry, std::map<int, std::shared_ptr<const SceneModel>> scenes,
            std::vector<std::string> quality_presets, Languages languages = {});

    // Creates scene `index` in the world's active scene, and sets the sky and the quality preset
    // names. Objects wake together when the build ends (or when the caller's batch closes); those
    // the data marks inactive stay asleep until they are activated. False, after an error line,
    // for a scene the data does not have.
    bool build(World& world, int index) const;
    // Builds as build() does, and gives why the scene is not whole: each value a field refused
    // ("AdmobManager._appOpenAd on /AdsController refused 5"), or that the data has no such
    // scene; each is an error line of the log as well. None when the scene was built whole.
    [[nodiscard]] std::vector<std::string> build_reporting(World& world, int index) const;

    [[nodiscard]] bool has_scene(int index) const { return scenes_.contains(index); }
    [[nodiscard]] std::vector<int> scenes() const;
    [[nodiscard]] const std::vector<std::string>& quality_presets() const { return quality_presets_; }
    // The tables of strings.json, by language code; none where the folder has no such file.
    [[nodiscard]] const Languages& languages() const { return languages_; }
    // The checked model of scene `index` (null when the data has none), for rules that know more
    // than the format, such as the game's level rules.
    [[nodiscard]] const SceneModel* model(int index) const;

private:
    const Registry* registry_;
    std::map<int, std::shared_ptr<const SceneModel>> scenes_;
    std::vector<std::string> quality_presets_;
    Languages languages_;
};

struct LoadResult {
    std::shared_ptr<const Library> library;  // null when there is any error
    // Every error found, none left out: "scene2.json:12:7: /objects/3/components/0/fields/Levels:
    // expected 10 entries, found 9", file paths relative to the data folder.
    std::vector<std::string> errors;
};

// Checks that know more than the format (the game's level rules). They run on data whose format
// holds, while the files are still at hand, so their errors carry a line and column too.
using Rules = std::function<void(const Library&, Errors&)>;

// Reads and checks every scene file of `data_dir`, their includes and project.json. A scene of
// `required_scenes` (the build indices the game loads) that the folder lacks is an error; so is
// anything `rules` reports.
[[nodiscard]] LoadResult load(const std::filesystem::path& data_dir, const Registry& registry,
                              std::span<const int> required_scenes = {}, const Rules& rules = {});

}  // namespace engine::scene_data
