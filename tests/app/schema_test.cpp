#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/components/engine_types.h"
#include "engine/components/ui.h"
#include "engine/core/world.h"
#include "engine/scene_data/scene_library.h"
#include "engine/scene_data/schema.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"

namespace {

const engine::Registry& game_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::register_engine_types(r);
        game::register_game_types(r);
        return r;
    }();
    return registry;
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line + "\n";
    }
    return out;
}

TEST(ShippedData, TheSchemaFileIsTheOneTheRegistryGenerates) {
    std::ifstream in(BUSGAME_SOURCE_DATA "/scene.schema.json");
    ASSERT_TRUE(in) << "data/scene.schema.json is missing";
    const nlohmann::json shipped = nlohmann::json::parse(in);
    EXPECT_TRUE(shipped == engine::scene_data::make_schema(game_registry()))
        << "data/scene.schema.json is out of date with the registry; regenerate it with\n"
        << "    busgame schema > data/scene.schema.json";
}

TEST(ShippedData, EverySceneLoadsAndTheGameplayPlaceholderOpensItsWinPanel) {
    const auto loaded = engine::scene_data::load(BUSGAME_SOURCE_DATA, game_registry());
    ASSERT_TRUE(loaded.library) << join(loaded.errors);
    EXPECT_EQ(loaded.library->scenes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(loaded.library->quality_presets(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));

    engine::EventLog log;
    auto store = engine::make_memory_store();
    engine::World world(game_registry(), log, *store);
    world.set_scene_builder([library = loaded.library](engine::World& w, int index) { return library->build(w, index); });
    world.load_scene(2);
    world.step();
    ASSERT_EQ(world.active_scene(), 2);
    engine::SceneObject* panel = world.find_path("/Canvas/Win_Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->active_self());
    ASSERT_NE(world.find_path("/Bus"), nullptr);
    auto* button = world.find_path("/Canvas/Win_Button")->get_component<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->click());
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(world.state().quality_presets.size(), 4U);
}

}  // namespace
