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

// Sets the animator's bool and returns at once, without waiting for the door to move; callers
// follow it with a wait of 2.5 seconds before anything uses the door.
void open_door(const GamePlay& g, const engine::Handle<engine::Animator>& door, bool open) {
    if (engine::Animator* animator = live(g, door)) {
        animator->set_bool("DoorOpen", open);
    }
}

void play(const GamePlay& g, const engine::Handle<engine::AudioSource>& source) {
    if (engine::AudioSource* s = live(g, source)) {
        s->play();
    }
}

}  // namespace

// The common opening of the pickup and the finish. It hands nothing back: music, drag, cameras and
// controls stay as set here until the caller changes them, which Pick_Pessengers does at its end
// and Finished_point does not.
void GamePlay::begin_staged_scene(const Objects& markers, const Objects& parking) {
    stop_music();
    show(side_mirror, false);
    set_bus_drag(10.0F);
    place_bus(markers);
    show_entry(parking, false);
    show(Drive_camera, false);
    show(Controllers, false);
    show(Pic_Camera, true);
    show(Pic_Camera_TimeLine, true);
}

// 29.51 seconds in all: control comes back at 29.5, the bus is released a frame later.
engine::Sequence GamePlay::Pick_Pessengers() {
    engine::World& w = world();
    begin_staged_scene(Player_Pic_Pos, Start_Parking_Point);
    co_await engine::wait_game(7.5F);

    open_door(*this, Door_Animator, true);
    play(*this, Door_sound);
    co_await engine::wait_game(2.5F);

    for (const auto& ref : Pic_Pessengers) {
        engine::SceneObject* passenger = live(*this, ref);
        if (passenger == nullptr) {
            // One entry without a live object is passed over, so the other passengers still set
            // off.
            continue;
        }
        if (auto* mover = passenger->get_component<platform::PathMover>()) {
            mover->set_enabled(true);
        } else {
            w.log().error(fmt::format("{} has no path mover", engine::field_name(*this, &ref)));
        }
    }
    // The movers carry the passengers along and these animators make them walk; both start in the
    // same step, with no wait between the loops.
    for (const auto& ref : pick_pessengers_Animators) {
        if (engine::Animator* a = live(*this, ref)) {
            a->set_bool("Walk", true);
        }
    }
    co_await engine::wait_game(16.0F);

    // The walkers go and the seated group appears without a wait between them, so the passengers
    // are not seen twice or missing.
    for (const auto& ref : Pic_Pessengers) {
        show(ref, false);
    }
    show(Bus_Sit_Pessengers, true);
    co_await engine::wait_game(1.0F);

    open_door(*this, Door_Animator, false);
    play(*this, Door_sound);
    co_await engine::wait_game(2.5F);

    show(Drive_camera, true);
    show(Pic_Camera, false);
    show(Pic_Camera_TimeLine, false);
    show(Controllers, true);
    restore_music();
    co_await engine::wait_game(0.01F);

    Side_mirror_code();
    // Replaces the drag of 10 that begin_staged_scene set; without this line the bus would stay
    // held after the controls are back.
    set_bus_drag(0.01F);
}

// 20 seconds, then the win; the bus stays held with its door open and the controls off.
engine::Sequence GamePlay::Finished_point() {
    begin_staged_scene(Player_End_Pos, End_Parking_Point);
    co_await engine::wait_game(7.5F);

    open_door(*this, Door_Animator, true);
    play(*this, Door_sound);
    co_await engine::wait_game(2.5F);

    show(Bus_Sit_Pessengers, false);
    show_entry(Drop_Pessengers, true);
    co_await engine::wait_game(10.0F);

    // Started on the controller itself, not awaited, so the win does not depend on the bus
    // component that hosts this sequence when a trigger starts it.
    start_sequence(Win_panel_Code());
}

// Starts the same sequence, on the same host, as the "Al-Bashra" trigger row.
void GamePlay::Al_Bashra_Code() { start_sequence(Al_Bashra_tool()); }

// The bus is held from here until the panel is confirmed (and 2 seconds after that).
engine::Sequence GamePlay::Al_Bashra_tool() {
    set_bus_drag(10.0F);
    show(Controllers, false);
    show(black_Screen, true);
    co_await engine::wait_game(2.0F);

    show(black_Screen, false);
    show(Tool_Plaza_Panel, true);
}

// The second half of the toll stop. Al_Bashra_tool ends with the panel open and does not wait for
// an answer, so the drag and controls it took away come back through this call.
void GamePlay::Tool_plaza_ok() { start_sequence(tool_code_()); }

engine::Sequence GamePlay::tool_code_() {
    show(Tool_Plaza_Panel, false);
    play(*this, joy_sound);
    show(check_point_particles, true);
    co_await engine::wait_game(2.0F);

    show(check_point_particles, false);
    set_bus_drag(0.01F);
    show(Controllers, true);
}

void GamePlay::Red_seat_belt() { start_sequence(Seat_belt_()); }

engine::Sequence GamePlay::Seat_belt_() {
    // The notice silences the warning instead of starting it, and the sound is not resumed when
    // the panel goes.
    if (engine::AudioSource* warning = live(*this, Seat_belt_sound)) {
        warning->stop();
    }
    show(Seat_belt_panel, true);
    co_await engine::wait_game(1.5F);

    show(Seat_belt_panel, false);
}

}  // namespace game
