#pragma once
// A small world for the console's tests: the engine's own types, a `Board` with one field of every
// kind a script reaches (a static, a list of objects, a component reference, bound operations, one
// of several arguments) and
// a `Player` that writes down the trigger and collision events the bus hears.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/script.h"
#include "console_script_run.h"
#include "engine/components/animator.h"
#include "engine/components/audio_source.h"
#include "engine/components/engine_types.h"
#include "engine/components/rendering.h"
#include "engine/components/ui.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/settings/settings_store.h"

namespace console_test {

class Board : public engine::Component {
public:
    static constexpr const char* type_name = "Board";
    static void describe(engine::TypeBuilder<Board>& t) {
        t.field("title", &Board::title)
            .field("speed", &Board::speed)
            .field("lives", &Board::lives)
            .field("flag", &Board::flag)
            .field("spot", &Board::spot)
            .field("tint", &Board::tint)
            .field("Levels", &Board::Levels)
            .field("scores", &Board::scores)
            .field("Door", &Board::Door)
            .field("Panel", &Board::Panel)
            .static_field("coin", &Board::coin)
            .operation<&Board::Add>("Add")
            .operation<&Board::Rename>("Rename")
            .operation<&Board::Reset>("Reset")
            .operation<&Board::Toggle>("Toggle")
            .operation<&Board::SetSpeed>("SetSpeed")
            .operation<&Board::Post>("Post");
    }

    std::string title;
    float speed = 2.0F;
    std::int32_t lives = 3;
    bool flag = false;
    engine::Vec3 spot{1.0F, 2.0F, 3.0F};
    engine::Color tint{1.0F, 0.5F, 0.0F, 1.0F};
    std::vector<engine::Handle<engine::SceneObject>> Levels;
    std::vector<std::int32_t> scores{10, 20, 30};
    engine::Handle<engine::Animator> Door;
    engine::Handle<engine::SceneObject> Panel;
    inline static std::int32_t coin = 0;

    void Add(int n) { coin += n; }
    void Rename(std::string text) { title = std::move(text); }
    void Reset() { coin = 0; }
    void Toggle(bool on) { flag = on; }
    void SetSpeed(float v) { speed = v; }
    void Post(std::string text, float seconds, bool urgent) {
        title = std::move(text);
        speed = seconds;
        flag = urgent;
    }
};

class Player : public engine::Component {
public:
    static constexpr const char* type_name = "Player";
    static void describe(engine::TypeBuilder<Player>& /*t*/) {}

    std::vector<std::string> heard;  // "enter Finish Line": the event and the other side's tag

protected:
    void on_trigger_enter(engine::Collider& other) override { heard.push_back("enter " + other.object().tag()); }
    void on_trigger_stay(engine::Collider& other) override { heard.push_back("stay " + other.object().tag()); }
    void on_trigger_exit(engine::Collider& other) override { heard.push_back("exit " + other.object().tag()); }
    void on_collision_enter(engine::Collider& other) override { heard.push_back("collide " + other.object().tag()); }
};

// The registry, log, store and world a script runs against, and a record of the runner's calls.
class ConsoleWorld : public ::testing::Test {
protected:
    ConsoleWorld() {
        // Before the type is added: the registry takes a static's value then as its default.
        Board::coin = 0;
        engine::register_engine_types(registry);
        registry.add<Board>();
        registry.add<Player>();
        log.record_events(true);
    }

    engine::World& world() { return *world_; }
    Board& board(int ordinal = 1) {
        return *static_cast<Board*>(
            world().components_of(*registry.find<Board>()).at(static_cast<std::size_t>(ordinal - 1)));
    }
    Player& player() { return *world().find_component<Player>(); }

    // /Canvas        Board "first": Levels = [/Level_1, /Level_2], Door = /Door's animator
    //   Win_Panel    inactive; Close: a button
    //   Play         a button that adds 5 coins, and its label "Play"
    //   Locked       a button that is not interactable
    //   Volume       a slider bound to Board.SetSpeed
    //   Name         an input field bound to Board.Rename
    // /Level_1/Spot, /Level_2, /Door (animator with DoorOpen), /Second (Board "second")
    // /Bus           Player, Rigidbody (drag 0.5), a renderer with material "Red"; /Bus/Body a box
    // /Gate          a trigger volume tagged "Pick_Point"; /Wall a solid box tagged "Wall"
    // /Music         a one-second clip that plays on awake
    void build() {
        engine::World& w = world();
        engine::World::Batch batch(w);
        auto& canvas = w.create_object("Canvas");
        auto& b = canvas.add_component<Board>();
        b.title = "first";
        auto& panel = w.create_object("Win_Panel", &canvas);
        panel.set_active(false);
        auto& close = w.create_object("Close", &panel);
        close.add_component<engine::Button>();

        auto& play = w.create_object("Play", &canvas);
        auto& play_button = play.add_component<engine::Button>();
        play_button.on_click.push_back(bind(canvas, "Add", engine::Value(5)));
        play.add_component<engine::Text>().set_text("Play");

        auto& locked = w.create_object("Locked", &canvas);
        locked.add_component<engine::Button>().interactable = false;

        auto& volume = w.create_object("Volume", &canvas);
        auto& slider = volume.add_component<engine::Slider>();
        slider.max_value = 10.0F;
        slider.on_value_changed.push_back(bind(canvas, "SetSpeed", {}));

        auto& name = w.create_object("Name", &canvas);
        name.add_component<engine::InputField>().on_end_edit.push_back(bind(canvas, "Rename", {}));

        auto& level1 = w.create_object("Level_1");
        w.create_object("Spot", &level1);
        auto& level2 = w.create_object("Level_2");
        b.Levels = {level1.handle(), level2.handle()};

        auto& door = w.create_object("Door");
        auto& animator = door.add_component<engine::Animator>();
        animator.parameters = {"DoorOpen"};
        b.Door = animator.handle<engine::Animator>();

        auto& second = w.create_object("Second");
        second.add_component<Board>().title = "second";

        auto& bus = w.create_object("Bus");
        bus.add_component<Player>();
        bus.add_component<engine::Rigidbody>().drag = 0.5F;
        bus.add_component<engine::Renderer>().materials = {
            std::make_shared<engine::Material>(engine::Material{"Red", {}, {}, {}})};
        auto& body = w.create_object("Body", &bus);
        body.add_component<engine::BoxCollider>();

        auto& gate = w.create_object("Gate");
        gate.set_tag("Pick_Point");
        gate.set_local_position({0.0F, 0.0F, 50.0F});
        gate.add_component<engine::BoxCollider>().is_trigger = true;

        auto& wall = w.create_object("Wall");
        wall.set_tag("Wall");
        wall.set_local_position({50.0F, 0.0F, 0.0F});
        wall.add_component<engine::BoxCollider>();

        auto& music = w.create_object("Music");
        auto& clip = music.add_component<engine::AudioSource>();
        clip.clip = "Theme";
        clip.clip_length = 1.0F;
        clip.play_on_awake = true;
    }

    engine::Binding bind(engine::SceneObject& target, const char* operation, engine::Value arg) {
        const engine::TypeInfo* type = registry.find<Board>();
        return engine::Binding{target.handle(), type, type->find_operation(operation), {}, std::move(arg)};
    }

    // Parses and runs the script; a parse error fails the test.
    int run(std::string_view text) {
        out.str({});
        return console_fixtures::run_script(text, world(), out, begin_run, step_run);
    }

    // Types `input` into the console, line by line.
    int interact(const std::string& input, bool prompt = false) {
        std::istringstream in(input);
        out.str({});
        return app::console::interact(in, world(), out, prompt, begin_run, step_run);
    }

    std::function<void()> begin_run = [this] {
        calls.push_back("begin");
        log.emit("begin");
    };
    std::function<bool()> step_run = [this] {
        if (frame_cap >= 0 && steps >= frame_cap) {
            return false;
        }
        world().step();
        ++steps;
        return !world().quit_requested();
    };

    engine::Registry registry;
    engine::EventLog log;
    std::unique_ptr<engine::SettingsStore> store = engine::make_memory_store();
    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>(registry, log, *store);
    std::ostringstream out;
    std::vector<std::string> calls;
    int steps = 0;
    int frame_cap = -1;  // frames after which step() ends the run; -1: never
};

}  // namespace console_test
