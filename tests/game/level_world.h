#pragma once
// A world running the shipped scene data with the game's own types, for tests of the screens:
// a store in memory, an event log that keeps everything, and the process-wide statics reset, as
// at a fresh launch.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/components/animator.h"
#include "engine/components/audio_source.h"
#include "engine/components/ui.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene_data/scene_library.h"
#include "engine/settings/settings_store.h"
#include "game/ads/ads_controller.h"
#include "game/game_types.h"
#include "game/level/game_play.h"
#include "game/level/player.h"
#include "game/shell/level_selection.h"
#include "game/common/scene_index.h"

namespace game_test {

inline const engine::Registry& registry() { return game::registry(); }

inline std::shared_ptr<const engine::scene_data::Library> shipped_scenes() {
    static const auto library = [] {
        auto loaded = engine::scene_data::load(BUSGAME_SOURCE_DATA, registry());
        for (const auto& e : loaded.errors) {
            ADD_FAILURE() << e;
        }
        return loaded.library;
    }();
    return library;
}

// Statics outlive scenes, not test cases: every test starts from a fresh launch.
inline void reset_statics() { registry().reset_statics(); }

class LevelWorld {
public:
    explicit LevelWorld(engine::WorldOptions options = {})
        : store(engine::make_memory_store()), world(registry(), log, *store, options) {
        reset_statics();
        log.record_events(true);
        world.set_scene_builder([library = shipped_scenes()](engine::World& w, int index) {
            return library != nullptr && library->build(w, index);
        });
    }
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;
    ~LevelWorld() { reset_statics(); }

    // A registered ad facade kept alive, as the start scene leaves one behind.
    game::AdsController& add_facade() {
        engine::SceneObject& o = world.create_object("Ads");
        return o.add_component<game::AdsController>();
    }

    // Loads a scene and runs its first frame.
    void start_scene(int index) {
        world.load_scene(index);
        world.step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step();
        }
    }
    void run_seconds(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }

    [[nodiscard]] engine::SceneObject& at(std::string_view path) const {
        engine::SceneObject* o = world.find_path(path);
        if (o == nullptr) {
            throw std::runtime_error("no object at " + std::string(path));
        }
        return *o;
    }
    [[nodiscard]] bool shown(std::string_view path) const { return at(path).active_in_hierarchy(); }
    [[nodiscard]] std::string text(std::string_view path) const { return at(path).get_component<engine::Text>()->text(); }
    // Clicks as a player does; false when the button is hidden or not interactable.
    bool click(std::string_view path) { return at(path).get_component<engine::Button>()->click(); }
    // How many log lines so far contain `part`.
    [[nodiscard]] int count_lines(std::string_view part) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [part](const engine::LogLine& l) {
            return l.message.find(part) != std::string::npos;
        }));
    }
    [[nodiscard]] game::GamePlay& game_play() const {
        game::GamePlay* g = game::GamePlay::instance.get();
        if (g == nullptr) {
            throw std::runtime_error("no level controller");
        }
        return *g;
    }
    [[nodiscard]] std::vector<engine::Json> events(std::string_view kind) const {
        std::vector<engine::Json> out;
        for (const auto& e : log.recorded()) {
            if (e["ev"] == kind) {
                out.push_back(e);
            }
        }
        return out;
    }
    // ---- the bus and its trigger events ----
    [[nodiscard]] engine::SceneObject& bus() const { return at("/Bus"); }
    [[nodiscard]] engine::Rigidbody& body() const { return *bus().get_component<engine::Rigidbody>(); }
    [[nodiscard]] game::Player& player() const { return *bus().get_component<game::Player>(); }
    // The driving camera and the controls are both up: the player drives.
    [[nodiscard]] bool has_control() const { return shown("/Drive_camera") && shown("/Canvas/Controllers"); }
    [[nodiscard]] bool door_open() const { return at("/Bus/Door").get_component<engine::Animator>()->get_bool("DoorOpen"); }
    [[nodiscard]] engine::AudioSource& sound(std::string_view path) const {
        return *at(path).get_component<engine::AudioSource>();
    }
    // A trigger volume that physics never tests (its collider is disabled), yet events can name,
    // as the console's spawn-trigger makes one.
    engine::SceneObject& volume(const std::string& name, const std::string& tag) {
        engine::World::Batch batch(world);
        engine::SceneObject& o = world.create_object(name);
        o.set_tag(tag);
        auto& box = o.add_component<engine::BoxCollider>();
        box.is_trigger = true;
        box.set_enabled(false);
        return o;
    }
    void enter(engine::SceneObject& v) { send(engine::TriggerPhase::enter, v); }
    void stay(engine::SceneObject& v) { send(engine::TriggerPhase::stay, v); }
    void exit(engine::SceneObject& v) { send(engine::TriggerPhase::exit, v); }
    void collide(engine::SceneObject& other) {
        engine::Physics::send_collision(*other.get_component<engine::Collider>(), *bus().get_component<engine::Collider>());
    }
    // The start cut-scene skipped and the engine started: the bus is the player's.
    void start_driving() {
        game_play().Start_Skip_Code();
        game_play().camera_Active();
        run_seconds(0.5);
    }

    // The ad requests made so far, by operation name.
    [[nodiscard]] std::vector<std::string> ad_requests() const {
        std::vector<std::string> out;
        for (const auto& e : events("ad_request")) {
            out.push_back(e["op"].get<std::string>() + (e.contains("index") ? "(" + e["index"].dump() + ")" : ""));
        }
        return out;
    }

    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store;
    engine::World world;

private:
    void send(engine::TriggerPhase phase, engine::SceneObject& v) {
        engine::Physics::send_trigger(phase, *v.get_component<engine::Collider>(), *bus().get_component<engine::Collider>());
    }
};

// A level at the given index on its first frames: the start cut-scene skipped and the engine
// started, so the bus is the player's.
class DrivingWorld : public LevelWorld {
public:
    explicit DrivingWorld(int level = 0) {
        game::Level_Selection::Level_No = level;
        start_scene(game::scene_index::gameplay);
        start_driving();
    }
};

}  // namespace game_test
