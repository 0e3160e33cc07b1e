// The four middle cut-scenes of a level and their skips: one mechanism over the family table, with
// the system's operation names as thin entry points onto it.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "game/ads/ads_controller.h"
#include "game/level/game_play.h"
#include "game/common/refs.h"

namespace game {

namespace {

// What sets cut-scene k apart from the other three. Every name an error line needs comes from the
// registry, so a row holds the members alone, and the name the event log gives the cut-scene.
struct MiddleCutScene {
    std::string_view name;  // what the event log calls it
    GamePlay::Objects GamePlay::*scenes;
    std::vector<float> GamePlay::*durations;
    GamePlay::Objects GamePlay::*markers;
    engine::ObjectRef GamePlay::*skip_button;
    engine::ObjectRef GamePlay::*extra = nullptr;  // shown with the cut-scene; may be null
    bool skip_ends_controller_sequences = false;
    // An object that the skip (not the natural end) also switches off, in one level only.
    engine::ObjectRef GamePlay::*skip_removes = nullptr;
    int skip_removes_in_level = -1;
};

constexpr std::array<MiddleCutScene, middle_cut_scene_count> family{{
    {.name = "middle_1",
     .scenes = &GamePlay::Middle_Time_Line_1,
     .durations = &GamePlay::Middle_Time_Line1_Duration,
     .markers = &GamePlay::middle_timeline_1_player_pos,
     .skip_button = &GamePlay::Middle_Skip_btn_1,
     .skip_ends_controller_sequences = true},
    {.name = "middle_2",
     .scenes = &GamePlay::Middle_Time_Line_2,
     .durations = &GamePlay::Middle_TimeLine_2_Duration,
     .markers = &GamePlay::middle_TimeLine2_player_pos,
     .skip_button = &GamePlay::Middle_Skip_Btn_2,
     .extra = &GamePlay::Beach_Character,
     .skip_ends_controller_sequences = true},
    {.name = "middle_3",
     .scenes = &GamePlay::Middle_Time_Line_3,
     .durations = &GamePlay::Middle_TimeLine_3_Duration,
     .markers = &GamePlay::middle_TimeLine3_player_pos,
     .skip_button = &GamePlay::Middle_Skip_Btn_3,
     .skip_removes = &GamePlay::Middle_trigger_3,
     .skip_removes_in_level = 1},
    {.name = "middle_4",
     .scenes = &GamePlay::Middle_Time_Line_4,
     .durations = &GamePlay::Middle_TimeLine_4_Duration,
     .markers = &GamePlay::Middle_timeline4_player_pos,
     .skip_button = &GamePlay::Middle_Skip_Btn_4},
}};
static_assert(std::ranges::all_of(family,
                                   [](const MiddleCutScene& m) { return m.scenes != nullptr && !m.name.empty(); }),
              "every middle cut-scene has its row and its name");

const MiddleCutScene& member(int k) { return family[static_cast<std::size_t>(k - 1)]; }

}  // namespace

engine::Sequence GamePlay::middle_cut_scene(int k) {
    const MiddleCutScene& m = member(k);
    const engine::SequenceHandle self = co_await engine::this_sequence();
    middle_run(k) = {self, true};

    stop_music();
    show(side_mirror, false);
    set_bus_drag(10.0F);
    show(this->*m.skip_button, true);
    if (m.extra != nullptr) {
        show(this->*m.extra, true);
    }
    place_bus(this->*m.markers);
    show_entry(Level_Arrows, false);
    show_entry(Level_Check_Point, false);
    show(Drive_camera, false);
    show(Controllers, false);
    show_entry(this->*m.scenes, true);
    log_cut_scene("cutscene_start", m.name);
    const float* duration = table_entry(*this, this->*m.durations, L());
    co_await engine::wait_game(duration != nullptr ? *duration : 0.0F);
    end_of_play(middle_run(k), self);
    log_cut_scene("cutscene_end", m.name);

    show_entry(this->*m.scenes, false);
    if (m.extra != nullptr) {
        show(this->*m.extra, false);
    }
    show(this->*m.skip_button, false);
    show(Drive_camera, true);
    show(Controllers, true);
    show_entry(Level_Arrows, true);
    show_entry(Level_Check_Point, true);
    restore_music();
    co_await engine::wait_game(1.0F);

    Side_mirror_code();
    set_bus_drag(0.01F);
}

// Every step runs whenever the skip is called, also after the cut-scene ended by itself: a
// reward may arrive late, and handing the bus back twice does no harm. Only the log tells the
// difference: it tells of a skip only when the cut-scene still played.
void GamePlay::middle_skip(int k) {
    const MiddleCutScene& m = member(k);
    const bool skipped = still_playing(middle_run(k));
    if (m.skip_ends_controller_sequences) {
        stop_all_sequences();
    }
    // Only the skipped cut-scene's own sequence ends: the pickup, the finish and the reactions
    // running beside it under the bus's component go on.
    world().scheduler().stop(middle_run(k).sequence);
    middle_run(k) = {};
    if (skipped) {
        log_cut_scene("cutscene_skip", m.name);
    }

    show_entry(this->*m.scenes, false);
    show(this->*m.skip_button, false);
    if (m.extra != nullptr) {
        show(this->*m.extra, false);
    }
    if (m.skip_removes != nullptr && L() == m.skip_removes_in_level) {
        show(this->*m.skip_removes, false);
    }
    show(Drive_camera, true);
    show(Controllers, true);
    show_entry(Level_Arrows, true);
    show_entry(Level_Check_Point, true);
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
    if (engine::SceneObject* bus_object = live(*this, Player)) {
        if (auto* body = bus_object->get_component<engine::Rigidbody>()) {
            body->kinematic = false;
        } else {
            world().log().error(fmt::format("{} has no rigid body", engine::field_name(*this, &Player)));
        }
    }
}

}  // namespace game
