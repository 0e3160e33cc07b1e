// The scripted stops of a level: the passenger pickup, the drop-off at the finish that leads to
// the win, the toll plaza and the seat-belt notice.

#include <fmt/format.h>

#include "engine/components/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/level/game_play.h"
#include "game/common/refs.h"
#include "platform/paths/path_mover.h"

namespace game {

namespace {

void open_door(engine::World& w, const engine::Handle<engine::Animator>& door, bool open) {
    if (engine::Animator* animator = live(w, door, "Door_Animator")) {
        animator->set_bool("DoorOpen", open);
    }
}

void play(engine::World& w, const engine::Handle<engine::AudioSource>& source, std::string_view name) {
    if (engine::AudioSource* s = live(w, source, name)) {
        s->play();
    }
}

}  // namespace

void GamePlay::begin_staged_scene(const Objects& markers, std::string_view marker_name, const Objects& parking,
                                  std::string_view parking_name) {
    stop_music();
    show(side_mirror, false, "side_mirror");
    set_bus_drag(10.0F);
    place_bus(markers, marker_name);
    show_entry(parking, false, parking_name);
    show(Drive_camera, false, "Drive_camera");
    show(Controllers, false, "Controllers");
    show(Pic_Camera, true, "Pic_Camera");
    show(Pic_Camera_TimeLine, true, "Pic_Camera_TimeLine");
}

// 29.51 seconds in all: control comes back at 29.5, the bus is released a frame later.
engine::Sequence GamePlay::Pick_Pessengers() {
    engine::World& w = world();
    begin_staged_scene(Player_Pic_Pos, "Player_Pic_Pos", Start_Parking_Point, "Start_Parking_Point");
    co_await engine::wait_game(7.5F);

    open_door(w, Door_Animator, true);
    play(w, Door_sound, "Door_sound");
    co_await engine::wait_game(2.5F);

    for (std::size_t i = 0; i < Pic_Pessengers.size(); ++i) {
        engine::SceneObject* passenger = live(w, Pic_Pessengers[i], fmt::format("Pic_Pessengers[{}]", i));
        if (passenger == nullptr) {
            continue;
        }
        if (auto* mover = passenger->get_component<platform::PathMover>()) {
            mover->set_enabled(true);
        } else {
            w.log().error(fmt::format("Pic_Pessengers[{}] has no path mover", i));
        }
    }
    for (std::size_t i = 0; i < pick_pessengers_Animators.size(); ++i) {
        if (engine::Animator* a = live(w, pick_pessengers_Animators[i], fmt::format("pick_pessengers_Animators[{}]", i))) {
            a->set_bool("Walk", true);
        }
    }
    co_await engine::wait_game(16.0F);

    for (std::size_t i = 0; i < Pic_Pessengers.size(); ++i) {
        show(Pic_Pessengers[i], false, fmt::format("Pic_Pessengers[{}]", i));
    }
    show(Bus_Sit_Pessengers, true, "Bus_Sit_Pessengers");
    co_await engine::wait_game(1.0F);

    open_door(w, Door_Animator, false);
    play(w, Door_sound, "Door_sound");
    co_await engine::wait_game(2.5F);

    show(Drive_camera, true, "Drive_camera");
    show(Pic_Camera, false, "Pic_Camera");
    show(Pic_Camera_TimeLine, false, "Pic_Camera_TimeLine");
    show(Controllers, true, "Controllers");
    restore_music();
    co_await engine::wait_game(0.01F);

    Side_mirror_code();
    set_bus_drag(0.01F);
}

// 20 seconds, then the win; the bus stays held with its door open and the controls off.
engine::Sequence GamePlay::Finished_point() {
    engine::World& w = world();
    begin_staged_scene(Player_End_Pos, "Player_End_Pos", End_Parking_Point, "End_Parking_Point");
    co_await engine::wait_game(7.5F);

    open_door(w, Door_Animator, true);
    play(w, Door_sound, "Door_sound");
    co_await engine::wait_game(2.5F);

    show(Bus_Sit_Pessengers, false, "Bus_Sit_Pessengers");
    show_entry(Drop_Pessengers, true, "Drop_Pessengers");
    co_await engine::wait_game(10.0F);

    start_sequence(Win_panel_Code());
}

void GamePlay::Al_Bashra_Code() { start_sequence(Al_Bashra_tool()); }

// The bus is held from here until the panel is confirmed (and 2 seconds after that).
engine::Sequence GamePlay::Al_Bashra_tool() {
    set_bus_drag(10.0F);
    show(Controllers, false, "Controllers");
    show(black_Screen, true, "black_Screen");
    co_await engine::wait_game(2.0F);

    show(black_Screen, false, "black_Screen");
    show(Tool_Plaza_Panel, true, "Tool_Plaza_Panel");
}

void GamePlay::Tool_plaza_ok() { start_sequence(tool_code_()); }

engine::Sequence GamePlay::tool_code_() {
    show(Tool_Plaza_Panel, false, "Tool_Plaza_Panel");
    play(world(), joy_sound, "joy_sound");
    show(check_point_particles, true, "check_point_particles");
    co_await engine::wait_game(2.0F);

    show(check_point_particles, false, "check_point_particles");
    set_bus_drag(0.01F);
    show(Controllers, true, "Controllers");
}

void GamePlay::Red_seat_belt() { start_sequence(Seat_belt_()); }

engine::Sequence GamePlay::Seat_belt_() {
    if (engine::AudioSource* warning = live(world(), Seat_belt_sound, "Seat_belt_sound")) {
        warning->stop();
    }
    show(Seat_belt_panel, true, "Seat_belt_panel");
    co_await engine::wait_game(1.5F);

    show(Seat_belt_panel, false, "Seat_belt_panel");
}

}  // namespace game
