// The four middle cut-scenes of a level and their skips: one mechanism over the family table, with
// the system's operation names as thin entry points onto it.

#include <array>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "game/ads/ads_controller.h"
#include "game/level/game_play.h"
#include "game/common/refs.h"

namespace game {

namespace {

// What sets cut-scene k apart from the other three.
struct MiddleCutScene {
    GamePlay::Objects GamePlay::*scenes;
    std::string_view scenes_name;
    std::vector<float> GamePlay::*durations;
    std::string_view durations_name;
    GamePlay::Objects GamePlay::*markers;
    std::string_view markers_name;
    engine::ObjectRef GamePlay::*skip_button;
    std::string_view skip_button_name;
    engine::ObjectRef GamePlay::*extra;  // shown with the cut-scene; may be null
    std::string_view extra_name;
    bool skip_ends_controller_sequences;
    // An object that the skip (not the natural end) also switches off, in one level only.
    engine::ObjectRef GamePlay::*skip_removes;
    int skip_removes_in_level;
};

constexpr std::array<MiddleCutScene, 4> family{{
    {&GamePlay::Middle_Time_Line_1, "Middle_Time_Line_1", &GamePlay::Middle_Time_Line1_Duration,
     "Middle_Time_Line1_Duration", &GamePlay::middle_timeline_1_player_pos, "middle_timeline_1_player_pos",
     &GamePlay::Middle_Skip_btn_1, "Middle_Skip_btn_1", nullptr, {}, true, nullptr, -1},
    {&GamePlay::Middle_Time_Line_2, "Middle_Time_Line_2", &GamePlay::Middle_TimeLine_2_Duration,
     "Middle_TimeLine_2_Duration", &GamePlay::middle_TimeLine2_player_pos, "middle_TimeLine2_player_pos",
     &GamePlay::Middle_Skip_Btn_2, "Middle_Skip_Btn_2", &GamePlay::Beach_Character, "Beach_Character", true, nullptr,
     -1},
    {&GamePlay::Middle_Time_Line_3, "Middle_Time_Line_3", &GamePlay::Middle_TimeLine_3_Duration,
     "Middle_TimeLine_3_Duration", &GamePlay::middle_TimeLine3_player_pos, "middle_TimeLine3_player_pos",
     &GamePlay::Middle_Skip_Btn_3, "Middle_Skip_Btn_3", nullptr, {}, false, &GamePlay::Middle_trigger_3, 1},
    {&GamePlay::Middle_Time_Line_4, "Middle_Time_Line_4", &GamePlay::Middle_TimeLine_4_Duration,
     "Middle_TimeLine_4_Duration", &GamePlay::Middle_timeline4_player_pos, "Middle_timeline4_player_pos",
     &GamePlay::Middle_Skip_Btn_4, "Middle_Skip_Btn_4", nullptr, {}, false, nullptr, -1},
}};

const MiddleCutScene& member(int k) { return family[static_cast<std::size_t>(k - 1)]; }

}  // namespace

engine::Sequence GamePlay::middle_cut_scene(int k) {
    const MiddleCutScene& m = member(k);
    middle_runs_[static_cast<std::size_t>(k - 1)] = co_await engine::this_sequence();
    engine::World& w = world();

    stop_music();
    show(side_mirror, false, "side_mirror");
    set_bus_drag(10.0F);
    show(this->*m.skip_button, true, m.skip_button_name);
    if (m.extra != nullptr) {
        show(this->*m.extra, true, m.extra_name);
    }
    place_bus(this->*m.markers, m.markers_name);
    show_entry(Level_Arrows, false, "Level_Arrows");
    show_entry(Level_Check_Point, false, "Level_Check_Point");
    show(Drive_camera, false, "Drive_camera");
    show(Controllers, false, "Controllers");
    show_entry(this->*m.scenes, true, m.scenes_name);
    const float* duration = table_entry(w, this->*m.durations, L(), m.durations_name);
    co_await engine::wait_game(duration != nullptr ? *duration : 0.0F);

    show_entry(this->*m.scenes, false, m.scenes_name);
    if (m.extra != nullptr) {
        show(this->*m.extra, false, m.extra_name);
    }
    show(this->*m.skip_button, false, m.skip_button_name);
    show(Drive_camera, true, "Drive_camera");
    show(Controllers, true, "Controllers");
    show_entry(Level_Arrows, true, "Level_Arrows");
    show_entry(Level_Check_Point, true, "Level_Check_Point");
    restore_music();
    co_await engine::wait_game(1.0F);

    Side_mirror_code();
    set_bus_drag(0.01F);
}

// Every step runs whenever the skip is called, also after the cut-scene ended by itself: a
// reward may arrive late, and handing the bus back twice does no harm.
void GamePlay::middle_skip(int k) {
    const MiddleCutScene& m = member(k);
    if (m.skip_ends_controller_sequences) {
        stop_all_sequences();
    }
    // Only the skipped cut-scene's own sequence ends: the pickup, the finish and the reactions
    // running beside it under the bus's component go on.
    world().scheduler().stop(middle_runs_[static_cast<std::size_t>(k - 1)]);
    middle_runs_[static_cast<std::size_t>(k - 1)] = {};

    show_entry(this->*m.scenes, false, m.scenes_name);
    show(this->*m.skip_button, false, m.skip_button_name);
    if (m.extra != nullptr) {
        show(this->*m.extra, false, m.extra_name);
    }
    if (m.skip_removes != nullptr && L() == m.skip_removes_in_level) {
        show(this->*m.skip_removes, false, "Middle_trigger_3");
    }
    show(Drive_camera, true, "Drive_camera");
    show(Controllers, true, "Controllers");
    show_entry(Level_Arrows, true, "Level_Arrows");
    show_entry(Level_Check_Point, true, "Level_Check_Point");
    set_bus_drag(0.01F);
    restore_music();
    Side_mirror_code();
}

void GamePlay::middle_skip_ad(int k) {
    AdsController* ads = AdsController::reach(world(), "ShowRewardedAd_Admob");
    if (ads == nullptr) {
        return;
    }
    // The reward may come after this controller is gone (a reload): the handle says so.
    ads->ShowRewardedAd_Admob([self = handle<GamePlay>(), k] {
        if (GamePlay* g = self.get()) {
            g->middle_skip(k);
        }
    });
}

engine::Sequence GamePlay::Middle_TimeLine_1_Code() { return middle_cut_scene(1); }
engine::Sequence GamePlay::Middle_TimeLine_2_Code() { return middle_cut_scene(2); }
engine::Sequence GamePlay::Middle_3_TimeLine() { return middle_cut_scene(3); }
engine::Sequence GamePlay::Middle_4_TimeLine() { return middle_cut_scene(4); }

void GamePlay::Middle_1_Skip_Btn() { middle_skip(1); }
void GamePlay::Middle_2_skip_btn() { middle_skip(2); }
void GamePlay::Middle_3_skip_btn() { middle_skip(3); }
void GamePlay::Middle_4_skip_btn() { middle_skip(4); }

void GamePlay::Middle_1_Skip_Ad() { middle_skip_ad(1); }
void GamePlay::Middle_2_Skip_Ad() { middle_skip_ad(2); }
void GamePlay::Middle_3_Skip_Ad() { middle_skip_ad(3); }
void GamePlay::Middle_4_Skip_Ad() { middle_skip_ad(4); }

void GamePlay::player_original_drag() {
    if (engine::SceneObject* bus_object = live(world(), Player, "Player")) {
        if (auto* body = bus_object->get_component<engine::Rigidbody>()) {
            body->kinematic = false;
        } else {
            world().log().error("Player has no rigid body");
        }
    }
}

}  // namespace game
