/*
 * Holds the shipped scene data to the code that reads it: the schema on disk must equal the one
 * made from the registry, and the scenes loaded from the same directory must build and step in a
 * world without logging an error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "engine/scene_data/scene_library.h"
#include "engine/scene_data/schema.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"

namespace schema_test {

namespace {
using game::registry;

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line + "\n";
    }
    return out;
}
}  // namespace

TEST(ShippedData, TheSchemaFileIsTheOneTheRegistryGenerates) {
    std::ifstream in(BUSGAME_SOURCE_DATA "/scene.schema.json");
    ASSERT_TRUE(in) << "data/scene.schema.json is missing";
    const nlohmann::json shipped = nlohmann::json::parse(in);
    // Parsed values are compared, so whitespace and key order in the file make no difference.
    EXPECT_TRUE(shipped == engine::scene_data::make_schema(registry()))
        << "data/scene.schema.json is out of date with the registry; regenerate it with\n"
        << "    busgame schema > data/scene.schema.json";
}

TEST(ShippedData, EverySceneLoadsAndBuildsInTurn) {
    const auto loaded = engine::scene_data::load(BUSGAME_SOURCE_DATA, registry());
    ASSERT_TRUE(loaded.library) << join(loaded.errors);
    EXPECT_EQ(loaded.library->scenes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(loaded.library->quality_presets(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));

    // Declared before the world, so both are destroyed after it.
    engine::EventLog log;
    auto store = engine::make_memory_store();
    engine::World world(registry(), log, *store);
    world.set_scene_builder([library = loaded.library](engine::World& w, int index) { return library->build(w, index); });
    // One world takes all three, last first, so scenes 1 and 0 are built where another has already
    // run.
    for (const int index : {2, 1, 0}) {
        world.load_scene(index);
        world.step();
        EXPECT_EQ(world.active_scene(), index);
        EXPECT_NE(world.find_path("/Canvas"), nullptr) << "scene " << index;
    }
    EXPECT_EQ(world.state().quality_presets.size(), 4U);
    // One log serves all three loads, so an error from any of them fails here.
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.level, engine::LogLevel::error) << line.message;
    }
}

}  // namespace schema_test
