/*
 * Runs a level from its start until the player leaves it. start() places the bus, applies the
 * stored volumes and controls and begins the start cut-scene; Win, Home, Restart and Next then
 * start sequences that wait in game time between their steps. Scene objects come from per-level
 * tables indexed by the current level number, so that number must be set before the scene loads.
 * The start sequence and its skip share start_run_, which tells a cut-scene cut short from one
 * that had ended. The coin balance and the level number outlive the controller, and the win
 * sequence puts coins and progress on disk.
 */
#include "game/level/game_play.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "game/ads/ads_controller.h"
#include "game/common/control_choice.h"
#include "game/common/level_no.h"
#include "game/common/refs.h"
#include "game/common/saved_state.h"
#include "game/common/scene_index.h"
#include "game/level/bus_sounds.h"
#include "platform/analytics/analytics.h"

namespace game {

namespace {
constexpr std::int32_t win_bonus = 1000;
// Music track 1 for even level indices, track 2 for odd ones: bits 0, 2, 4, 6 and 8.
constexpr std::uint32_t even_level_mask = 0x155;

// A balance at the top of the int range stays there: a wrapped, negative balance would be saved.
std::int32_t plus_saturated(std::int32_t a, std::int32_t b) {
    // The sum is made in 64 bits because a 32-bit overflow would be undefined. 2147483000 + 1000
    // gives 2147484000, which is clamped to 2147483647.
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A level's story in the event log: which level, how long it has run in game time (pauses do not
// count) and the coin balance.
// `saved` false: what the event tells of could not be put on disk (the store has said why).
void emit_level_event(engine::World& w, std::string_view kind, int level, double started_at, std::int32_t coins,
                      bool saved = true) {
    // Seconds are rounded to whole milliseconds: 12.34567 becomes 12345.67, then 12346, then
    // 12.346.
    const double time = std::round((w.clock().game_time() - started_at) * 1000.0) / 1000.0;
    engine::Json details{{"level", level}, {"time", time}, {"coins", coins}};
    // The key is added just for a failed save, so an event without it reports no failure.
    if (!saved) {
        details["saved"] = false;
    }
    w.log().emit(kind, std::move(details));
}
}  // namespace

// Makes the fields, tables, flags and operations known to the engine by name. The strings are what
// scene data and buttons refer to, so renaming a member here means keeping its string or changing
// the data with it. The per-level tables are declared with level_count entries, since show_entry()
// and place_bus() index them by the current level.
void GamePlay::describe(engine::TypeBuilder<GamePlay>& t) {
    const std::size_t n = level_count;
    t.field("Street_Lights", &GamePlay::Street_Lights)
        .about("the whole scene's street lights, shown at night and in the rain")
        .table("Levels", &GamePlay::Levels, n)
        .about("the level roots; one per level; the current one is shown")
        .table("Player_Start_Pos", &GamePlay::Player_Start_Pos, n)
        .about("where the bus starts; one per level")
        .table("Player_Pic_Pos", &GamePlay::Player_Pic_Pos, n)
        .about("where the bus stands for the passenger pickup; one per level")
        .table("Player_End_Pos", &GamePlay::Player_End_Pos, n)
        .about("where the bus stands for the drop-off at the finish; one per level")
        .table("Level_Arrows", &GamePlay::Level_Arrows, n)
        .about("the route arrows; one per level")
        .table("Level_Check_Point", &GamePlay::Level_Check_Point, n)
        .about("the check points; one per level")
        .field("Pic_Pessengers", &GamePlay::Pic_Pessengers)
        .about("the passengers who walk to the bus at the pickup, all used together")
        .table("Drop_Pessengers", &GamePlay::Drop_Pessengers, n)
        .about("the passengers who leave the bus at the finish; one per level")
        .table("Start_Parking_Point", &GamePlay::Start_Parking_Point, n)
        .about("the pickup stop's parking marker; one per level")
        .table("End_Parking_Point", &GamePlay::End_Parking_Point, n)
        .about("the finish's parking marker; one per level")
        .table("Start_Time_Line", &GamePlay::Start_Time_Line, n)
        .about("the start cut-scene; one per level")
        .table("Middle_Time_Line_1", &GamePlay::Middle_Time_Line_1, n)
        .about("middle cut-scene 1; one per level")
        .table("Middle_Time_Line_2", &GamePlay::Middle_Time_Line_2, n)
        .about("middle cut-scene 2; one per level")
        .table("Middle_Time_Line_3", &GamePlay::Middle_Time_Line_3, n)
        .about("middle cut-scene 3; one per level")
        .table("Middle_Time_Line_4", &GamePlay::Middle_Time_Line_4, n)
        .about("middle cut-scene 4; one per level")
        .table("Start_Time_Line_Duration", &GamePlay::Start_Time_Line_Duration, n)
        .about("how long the start cut-scene plays; one per level", "s")
        .table("Middle_Time_Line1_Duration", &GamePlay::Middle_Time_Line1_Duration, n)
        .about("how long middle cut-scene 1 plays; one per level", "s")
        .table("Middle_TimeLine_2_Duration", &GamePlay::Middle_TimeLine_2_Duration, n)
        .about("how long middle cut-scene 2 plays; one per level", "s")
        .table("Middle_TimeLine_3_Duration", &GamePlay::Middle_TimeLine_3_Duration, n)
        .about("how long middle cut-scene 3 plays; one per level", "s")
        .table("Middle_TimeLine_4_Duration", &GamePlay::Middle_TimeLine_4_Duration, n)
        .about("how long middle cut-scene 4 plays; one per level", "s")
        .table("middle_timeline_1_player_pos", &GamePlay::middle_timeline_1_player_pos, n)
        .about("where the bus stands for middle cut-scene 1; one per level")
        .table("middle_TimeLine2_player_pos", &GamePlay::middle_TimeLine2_player_pos, n)
        .about("where the bus stands for middle cut-scene 2; one per level")
        .table("middle_TimeLine3_player_pos", &GamePlay::middle_TimeLine3_player_pos, n)
        .about("where the bus stands for middle cut-scene 3; one per level")
        .table("Middle_timeline4_player_pos", &GamePlay::Middle_timeline4_player_pos, n)
        .about("where the bus stands for middle cut-scene 4; one per level")
        .field("Player", &GamePlay::Player)
        .about("the bus")
        .field("Start_eng", &GamePlay::Start_eng)
        .about("the start-engine button")
        .field("Controllers", &GamePlay::Controllers)
        .about("the on-screen driving controls")
        .field("Start_Skip_Btn", &GamePlay::Start_Skip_Btn)
        .about("the start cut-scene's skip button")
        .field("Middle_Skip_btn_1", &GamePlay::Middle_Skip_btn_1)
        .about("middle cut-scene 1's skip button")
        .field("Middle_Skip_Btn_2", &GamePlay::Middle_Skip_Btn_2)
        .about("middle cut-scene 2's skip button")
        .field("Middle_Skip_Btn_3", &GamePlay::Middle_Skip_Btn_3)
        .about("middle cut-scene 3's skip button")
        .field("Middle_Skip_Btn_4", &GamePlay::Middle_Skip_Btn_4)
        .about("middle cut-scene 4's skip button")
        .field("Bus_Sit_Pessengers", &GamePlay::Bus_Sit_Pessengers)
        .about("the passengers seated in the bus after the pickup")
        .field("Pic_Camera", &GamePlay::Pic_Camera)
        .about("the camera of the pickup and the drop-off")
        .field("Drive_camera", &GamePlay::Drive_camera)
        .about("the driving camera")
        .field("Pic_Camera_TimeLine", &GamePlay::Pic_Camera_TimeLine)
        .about("the pickup camera's cut-scene")
        .field("Beach_Character", &GamePlay::Beach_Character)
        .about("the character shown with middle cut-scene 2")
        .field("black_Screen", &GamePlay::black_Screen)
        .about("the black screen before the toll plaza panel")
        .field("Rain_particles", &GamePlay::Rain_particles)
        .about("the rain, shown in rainy weather")
        .field("Middle_trigger_3", &GamePlay::Middle_trigger_3)
        .about("the trigger of middle cut-scene 3 that its skip removes in level 2")
        .field("check_point_particles", &GamePlay::check_point_particles)
        .about("the particles shown at a paid toll")
        .field("Loading", &GamePlay::Loading)
        .about("the loading panel shown while a scene loads")
        .field("Victory_Panel", &GamePlay::Victory_Panel)
        .about("the panel shown first when a level is won")
        .field("Win_Panel", &GamePlay::Win_Panel)
        .about("the win panel with the coins and Next")
        .field("Tool_Plaza_Panel", &GamePlay::Tool_Plaza_Panel)
        .about("the toll plaza panel")
        .field("Seat_belt_panel", &GamePlay::Seat_belt_panel)
        .about("the seat belt warning panel")
        .field("Pause_panel", &GamePlay::Pause_panel)
        .about("the pause panel")
        .field("Door_Animator", &GamePlay::Door_Animator)
        .about("the animator of the bus door")
        .field("pick_pessengers_Animators", &GamePlay::pick_pessengers_Animators)
        .about("the animators of the passengers who walk to the bus")
        .field("Door_sound", &GamePlay::Door_sound)
        .about("the bus door's sound")
        .field("check_point_sound", &GamePlay::check_point_sound)
        .about("the sound of a check point")
        .field("Seat_belt_sound", &GamePlay::Seat_belt_sound)
        .about("the seat belt warning sound")
        .field("Sound", &GamePlay::Sound)
        .about("the level's sound source, whose volume the sound slider sets")
        .field("Start_Engine_sound", &GamePlay::Start_Engine_sound)
        .about("the engine start sound")
        .field("joy_sound", &GamePlay::joy_sound)
        .about("the sound of a paid toll")
        .table("Music", &GamePlay::Music, music_track_count)
        .about("the two music tracks; each level plays one of them")
        .field("Day", &GamePlay::Day)
        .about("the sky material of the day")
        .field("Rain", &GamePlay::Rain)
        .about("the sky material of the rain")
        .field("Night", &GamePlay::Night)
        .about("the sky material of the night")
        .field("directional_light", &GamePlay::directional_light)
        .about("the sun, whose intensity follows the weather")
        .field("soundslider", &GamePlay::soundslider)
        .about("the sound volume slider")
        .field("Music_slider", &GamePlay::Music_slider)
        .about("the music volume slider")
        .field("leveltext", &GamePlay::leveltext)
        .about("the label with the level's number")
        .field("wincointext", &GamePlay::wincointext)
        .about("the win panel's label with the coins")
        .state("m1", &GamePlay::m1)
        .state("m2", &GamePlay::m2)
        .state("sm", &GamePlay::sm)
        .field("bus", &GamePlay::bus)
        .about("the bus body whose first material the level and the paint buttons set")
        .field("side_mirror", &GamePlay::side_mirror)
        .about("the side mirror view the mirror buttons switch")
        .field("shake_camera", &GamePlay::shake_camera)
        .about("the camera that shakes when the engine starts")
        .table("Level_materials", &GamePlay::Level_materials, n)
        .about("the bus body's material; one per level")
        .table("Bus_Texture_material", &GamePlay::Bus_Texture_material, bus_texture_count)
        .about("the three bus paints the paint buttons choose from")
        .static_field("instance", &instance)
        .static_field("clickCounter", &clickCounter)
        .static_field("coin", &coin)
        .operation<&GamePlay::Home>("Home")
        .operation<&GamePlay::Restart>("Restart")
        .operation<&GamePlay::Next>("Next")
        .operation<&GamePlay::Win>("Win")
        .operation<&GamePlay::Start_Skip_Code>("Start_Skip_Code")
        .operation<&GamePlay::Start_Skip_Ad>("Start_Skip_Ad")
        .operation<&GamePlay::camera_Active>("camera_Active")
        .operation<&GamePlay::Sound_Control>("Sound_Control")
        .operation<&GamePlay::Music_control>("Music_control")
        .operation<&GamePlay::ChangeFirstMaterial>("ChangeFirstMaterial")
        .operation<&GamePlay::Side_mirror_code>("Side_mirror_code")
        .operation<&GamePlay::Middle_1_Skip_Btn>("Middle_1_Skip_Btn")
        .operation<&GamePlay::Middle_2_skip_btn>("Middle_2_skip_btn")
        .operation<&GamePlay::Middle_3_skip_btn>("Middle_3_skip_btn")
        .operation<&GamePlay::Middle_4_skip_btn>("Middle_4_skip_btn")
        .operation<&GamePlay::Middle_1_Skip_Ad>("Middle_1_Skip_Ad")
        .operation<&GamePlay::Middle_2_Skip_Ad>("Middle_2_Skip_Ad")
        .operation<&GamePlay::Middle_3_Skip_Ad>("Middle_3_Skip_Ad")
        .operation<&GamePlay::Middle_4_Skip_Ad>("Middle_4_Skip_Ad")
        .operation<&GamePlay::player_original_drag>("player_original_drag")
        .operation<&GamePlay::Al_Bashra_Code>("Al_Bashra_Code")
        .operation<&GamePlay::Tool_plaza_ok>("Tool_plaza_ok")
        .operation<&GamePlay::Red_seat_belt>("Red_seat_belt")
        .operation<&GamePlay::Pause_code>("Pause_code")
        .operation<&GamePlay::Resume_code>("Resume_code")
        .operation<&GamePlay::change_control>("change_control")
        .operation<&GamePlay::Steering_control>("Steering_control")
        .operation<&GamePlay::Buttons_control>("Buttons_control")
        .operation<&GamePlay::Gyro_control>("Gyro_control")
        .operation<&GamePlay::Day_Code>("Day_Code")
        .operation<&GamePlay::Night_code>("Night_code")
        .operation<&GamePlay::Rain_code>("Rain_code")
        .operation<&GamePlay::Song_code>("Song_code")
        .operation<&GamePlay::Music_Play>("Music_Play")
        .operation<&GamePlay::Music_Stop>("Music_Stop")
        .operation<&GamePlay::Side_mirror_true>("Side_mirror_true")
        .operation<&GamePlay::Side_mirror_false>("Side_mirror_false")
        .operation<&GamePlay::Bus_texture_1>("Bus_texture_1")
        .operation<&GamePlay::Bus_texture_2>("Bus_texture_2")
        .operation<&GamePlay::Bus_texture_3>("Bus_texture_3")
        .operation<&GamePlay::Ad_Play>("Ad_Play");
}

int GamePlay::L() { return Level_No; }

std::optional<std::size_t> GamePlay::level_track() {
    // The range is checked before the shift, since shifting by a negative count, or by 32 or more,
    // is undefined. Outside 0 to 9 there is no track, and start() then leaves m1 and m2 as they
    // were.
    if (L() < 0 || L() > 9) {
        return std::nullopt;
    }
    // Level index 4 shifts 0x155 to 0x15, whose lowest bit is 1, so entry 0 of Music is meant;
    // index 3 shifts it to 0x2A, whose lowest bit is 0, so entry 1.
    const bool even = ((even_level_mask >> static_cast<std::uint32_t>(L())) & 1U) != 0U;
    return even ? 0 : 1;
}

void GamePlay::show(const ObjectRef& ref, bool active) { set_active(*this, ref, active); }

void GamePlay::show_entry(const Objects& table, bool active) {
    set_entry_active(*this, table, L(), active);
}

// The ad is a side step: with no controller to reach, the calling sequence simply goes on. Nothing
// here waits for the ad to close, so the callers put their own fixed waits around it.
void GamePlay::ask_interstitial() {
    if (AdsController* ads = AdsController::reach(world(), "ShowInterstitialAd_Admob")) {
        ads->ShowInterstitialAd_Admob();
    }
}

void GamePlay::log_cut_scene(std::string_view kind, std::string_view which) {
    world().log().emit(kind, engine::Json{{"cutscene", which}, {"level", L()}});
}

// Both conditions are needed. The flag goes false when the cut-scene's time is up although its
// sequence still has steps to run, and the scheduler check covers a sequence that was stopped
// before it could clear the flag.
bool GamePlay::still_playing(const CutSceneRun& run) const {
    return run.playing && world().scheduler().running(run.sequence);
}

// A cut-scene started again while its earlier run goes on belongs to the later run: the earlier
// one's end says nothing about it.
void GamePlay::end_of_play(CutSceneRun& run, engine::SequenceHandle self) {
    if (run.sequence == self) {
        run.playing = false;
    }
}

// The static handle is replaced by each controller that awakes, so after a scene reload it refers
// to the new one.
void GamePlay::awake() { instance = handle<GamePlay>(); }

// The level start, in this order; a later step may rely on an earlier one (the sliders are
// applied before the cut-scene starts, the coin balance is loaded before anything can win).
void GamePlay::start() {
    engine::World& w = world();
    w.service<platform::Analytics>().log_event("user_Enter_In_Game_Play");

    if (AdsController* ads = AdsController::reach(w, "ShowBannerAd_Admob")) {
        ads->ShowBannerAd_Admob(0);
        ads->ShowBannerAd_Admob(1);
    }

    place_bus(Player_Start_Pos);

    show_entry(Levels, true);

    // Win_panel_Code() turns the listener down to 0, and Next_Code() reloads the scene without
    // turning it up again. This reset is what gives the next level its sound.
    w.state().listener_volume = 1.0F;
    w.set_time_scale(1.0F);
    w.state().sleep_timeout = -1;  // never sleep

    if (engine::Text* text = live(*this, leveltext)) {
        // Level indices count from 0 and the label from 1, so index 0 shows as "1".
        text->set_text(std::to_string(plus_saturated(L(), 1)));
    }

    // The present balance is passed as the fallback, so it stands where the store holds none. This
    // has to come before the event below, which reports the balance.
    coin = saved::read(w.settings(), saved::coin, coin);
    // The start time must be taken before the event, which subtracts it from the clock; later
    // events of this level measure from the same point.
    level_started_at_ = w.clock().game_time();
    emit_level_event(w, "level_start", L(), level_started_at_, coin);

    // The player's volumes survive a restart: a slider first takes the stored value, then is
    // written back and applied as usual.
    if (engine::Slider* slider = soundslider.get(); slider != nullptr && saved::has(w.settings(), saved::Sound)) {
        slider->set_value_without_notify(saved::read(w.settings(), saved::Sound, slider->value()));
    }
    if (engine::Slider* slider = Music_slider.get(); slider != nullptr && saved::has(w.settings(), saved::Music)) {
        slider->set_value_without_notify(saved::read(w.settings(), saved::Music, slider->value()));
    }
    Sound_Control();
    Music_control();
    apply_saved_control(w);

    start_sequence(Start_Level_Code());

    // This sets just the flags that restore_music() goes by; no track is started or stopped here.
    if (const auto track = level_track()) {
        m1 = *track == 0;
        m2 = *track == 1;
    }

    ChangeFirstMaterial();
}

// Plays the level's opening in three stages: the driving controls, markers and arrows are hidden
// while the cut-scene runs; they return, except for the controls, when its time is up; and the
// start-engine button follows a second later. The controls and the driving camera stay hidden
// until drive_camera_active(). Start_Skip_Code() must leave the scene in the same final state, so
// a step added after the first wait belongs there too.
engine::Sequence GamePlay::Start_Level_Code() {
    const engine::SequenceHandle self = co_await engine::this_sequence();
    // The run is recorded before the first wait, so that a skip during the cut-scene finds it
    // marked as playing and under this sequence's handle.
    start_run_ = {self, true};
    show(Controllers, false);
    show(Drive_camera, false);
    show(Start_eng, false);
    show_entry(End_Parking_Point, false);
    show_entry(Start_Parking_Point, false);
    show(Start_Skip_Btn, true);
    show_entry(Level_Check_Point, false);
    show_entry(Level_Arrows, false);
    show_entry(Start_Time_Line, true);
    log_cut_scene("cutscene_start", "start");
    // A level without a duration entry waits 0 seconds, so the opening moves on to the driving
    // stage instead of stopping there.
    const float* duration = table_entry(*this, Start_Time_Line_Duration, L());
    co_await engine::wait_game(duration != nullptr ? *duration : 0.0F);
    // The flag is cleared here and not at the end of the sequence: a skip during the one-second
    // wait below must not be logged as a skip, since the end has already been logged.
    end_of_play(start_run_, self);
    log_cut_scene("cutscene_end", "start");

    show_entry(Start_Time_Line, false);
    show(Start_Skip_Btn, false);
    show(shake_camera, true);
    show_entry(End_Parking_Point, true);
    show_entry(Start_Parking_Point, true);
    show_entry(Level_Arrows, true);
    show_entry(Level_Check_Point, true);
    // The markers and the shake camera are already on during this second; just the start-engine
    // button is held back.
    co_await engine::wait_game(1.0F);

    show(Start_eng, true);
}

void GamePlay::Start_Skip_Code() {
    // This is asked first, because both clearing the flag and stopping the sequences would make
    // the answer false.
    const bool skipped = still_playing(start_run_);
    start_run_.playing = false;
    // Stopping the sequences keeps Start_Level_Code() from resuming, so its remaining steps are
    // done by hand below, without the one-second wait before the start-engine button. Any other
    // sequence of this controller ends here as well.
    stop_all_sequences();
    if (skipped) {
        log_cut_scene("cutscene_skip", "start");
    }
    show_entry(End_Parking_Point, true);
    show_entry(Start_Parking_Point, true);
    show(Start_Skip_Btn, false);
    show_entry(Start_Time_Line, false);
    show(shake_camera, true);
    show_entry(Level_Arrows, true);
    show_entry(Level_Check_Point, true);
    show(Start_eng, true);
}

// The cut-scene is skipped when the reward callback runs, not when the button is pressed. Until
// then, or if no ads controller is reached, it plays on.
void GamePlay::Start_Skip_Ad() {
    if (AdsController* ads = AdsController::reach(world(), "ShowRewardedAd_Admob")) {
        // The reward may come after this controller is gone (a reload): the handle says so.
        ads->ShowRewardedAd_Admob([self = handle<GamePlay>()] {
            if (GamePlay* g = self.get()) {
                g->Start_Skip_Code();
            }
        });
    }
}

void GamePlay::camera_Active() { start_sequence(drive_camera_active()); }

// The half second leaves the shake camera in view before the driving camera replaces it. This is
// also where the controls hidden by Start_Level_Code() come back.
engine::Sequence GamePlay::drive_camera_active() {
    co_await engine::wait_game(0.5F);
    show(shake_camera, false);
    show(Drive_camera, true);
    show(Controllers, true);
}

void GamePlay::Sound_Control() {
    engine::World& w = world();
    engine::Slider* slider = live(*this, soundslider);
    if (slider == nullptr) {
        return;
    }
    // The value is stored first and then read back, so the source plays at the volume the store
    // returns. start() relies on this order too: it loads the stored value into the slider before
    // calling here, or the scene's value would overwrite the player's.
    saved::write(w.settings(), saved::Sound, slider->value());
    if (engine::AudioSource* source = live(*this, Sound)) {
        source->set_volume(saved::read(w.settings(), saved::Sound, slider->value()));
    }
}

void GamePlay::Music_control() {
    engine::World& w = world();
    engine::Slider* slider = live(*this, Music_slider);
    if (slider == nullptr) {
        return;
    }
    saved::write(w.settings(), saved::Music, slider->value());
    const float volume = saved::read(w.settings(), saved::Music, slider->value());
    // Both tracks get the volume whether they play or not, so restore_music() can switch between
    // them without setting it again.
    for (const auto& music : Music) {
        if (engine::AudioSource* source = live(*this, music)) {
            source->set_volume(volume);
        }
    }
}

void GamePlay::ChangeFirstMaterial() {
    put_first_material(Level_materials, L());
}

// The bus body's first material slot takes entry `index` of `table`; the other slots keep theirs.
void GamePlay::put_first_material(const std::vector<engine::MaterialRef>& table, int index) {
    // `table` has to be the member itself and not a copy, because the error below finds the
    // field's name from its address. Nothing is changed unless the material, the bus body and its
    // renderer are all there.
    engine::World& w = world();
    const engine::MaterialRef* material = table_entry(*this, table, index);
    engine::SceneObject* body = live(*this, bus);
    if (material == nullptr || body == nullptr) {
        return;
    }
    auto* renderer = body->get_component<engine::Renderer>();
    if (renderer == nullptr) {
        w.log().error(fmt::format("bus has no renderer for {}", engine::field_name(*this, &table)));
        return;
    }
    // The change is made on a copy and handed back through set_materials(). A list of three
    // materials keeps its second and third, and an empty list gets its first entry, as front() on
    // an empty vector is undefined.
    std::vector<engine::MaterialRef> list = renderer->materials;
    if (list.empty()) {
        list.push_back(*material);
    } else {
        list.front() = *material;
    }
    renderer->set_materials(std::move(list));
}

// The flags m1 and m2 are left alone, so a later restore_music() still knows which track to play.
void GamePlay::stop_music() {
    for (const auto& music : Music) {
        if (engine::AudioSource* source = live(*this, music)) {
            source->stop();
        }
    }
}

// 10 holds the bus (it comes to a stop), 0.01 lets it go for driving.
void GamePlay::set_bus_drag(float drag) {
    // A missing bus ends the call here, while a bus without a rigid body is logged by field name;
    // in both cases the drag stays as it was.
    engine::SceneObject* bus_object = live(*this, Player);
    if (bus_object == nullptr) {
        return;
    }
    if (auto* body = bus_object->get_component<engine::Rigidbody>()) {
        body->drag = drag;
    } else {
        world().log().error(fmt::format("{} has no rigid body", engine::field_name(*this, &Player)));
    }
}

// The bus takes the position, then the rotation, of the level's marker in `markers`.
void GamePlay::place_bus(const Objects& markers) {
    const auto* marker = table_entry(*this, markers, L());
    if (marker == nullptr) {
        return;
    }
    engine::SceneObject* bus_object = live(*this, Player);
    engine::SceneObject* place = live(*this, *marker);
    // Both objects are needed before anything moves, so a missing marker leaves the bus where it
    // stands instead of half placed.
    if (bus_object != nullptr && place != nullptr) {
        bus_object->set_position(place->position());
        bus_object->set_rotation(place->rotation());
    }
}

// Brings the two sources in line with the flags: m1 goes with entry 0 of Music and m2 with entry
// 1. With m1 true and m2 false the first plays and the second stops; with both false both stop.
void GamePlay::restore_music() {
    const std::array<bool, music_track_count> wanted{m1, m2};
    static_assert(wanted.size() == 2, "one flag per music track: m1 and m2");
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const auto* ref = table_entry(*this, Music, static_cast<int>(i));
        engine::AudioSource* source = ref != nullptr ? live(*this, *ref) : nullptr;
        if (source == nullptr) {
            // A missing track is passed over so that the other one is still started or stopped.
            continue;
        }
        if (wanted[i]) {
            source->play();
        } else {
            source->stop();
        }
    }
}

// The view is set to what the flag says and the flag is not changed, so `sm` has to be updated
// before this is called.
void GamePlay::Side_mirror_code() { show(side_mirror, sm); }

void GamePlay::Win() { start_sequence(Win_panel_Code()); }

// Pays and saves first, then shows the panels. The bonus is added on each run, so one win must
// start this sequence once. The sound and engine are silenced at once, before the first wait.
engine::Sequence GamePlay::Win_panel_Code() {
    engine::World& w = world();
    w.state().listener_volume = 0.0F;
    BusSounds::set_engine(false);
    coin = plus_saturated(coin, win_bonus);
    // Coins and progress are both written ahead of the single flush below, so they go to disk
    // together. Winning level index 2 with 7 stored keeps 7, since max(7, 3) is 7; with 2 stored
    // it becomes 3.
    saved::write(w.settings(), saved::coin, coin);
    // A win never lowers the progress: replaying an earlier level keeps the later ones unlocked.
    saved::write(w.settings(), saved::Levels,
                 std::max(saved::read(w.settings(), saved::Levels), plus_saturated(L(), 1)));
    // A win is the one thing a player must never lose: it is on disk before anything else happens,
    // and the log tells of it only once it is (or says it is not, where the store cannot save).
    const bool saved = w.settings().flush();
    // The event comes after the bonus was added, so its coin figure already includes it.
    emit_level_event(w, "level_win", L(), level_started_at_, coin, saved);
    show(Victory_Panel, true);
    // The victory panel has the screen to itself for two seconds of game time; the ad is asked for
    // just before the win panel takes its place.
    co_await engine::wait_game(2.0F);

    ask_interstitial();
    show(Victory_Panel, false);
    show(Win_Panel, true);
    if (engine::Text* text = live(*this, wincointext)) {
        // The label shows the whole balance, not the bonus alone.
        text->set_text(std::to_string(coin));
    }
}

void GamePlay::Home() { start_sequence(Home_Code()); }

engine::Sequence GamePlay::Home_Code() {
    engine::World& w = world();
    emit_level_event(w, "level_home", L(), level_started_at_, coin);
    // The time scale is set back before the first wait, because the waits count game time: in a
    // level halted at scale 0 they would not end and the menu would not load.
    w.set_time_scale(1.0F);
    w.state().listener_volume = 1.0F;
    show(Loading, true);
    // The loading panel stays up for four seconds in all, with the ad asked for halfway, before
    // the scene changes.
    co_await engine::wait_game(2.0F);
    ask_interstitial();
    co_await engine::wait_game(2.0F);
    w.load_scene(scene_index::menu);
}

void GamePlay::Restart() { start_sequence(Restart_Code()); }

engine::Sequence GamePlay::Restart_Code() {
    engine::World& w = world();
    // Logged before the reload, because the new controller's start() sets its own start time and
    // the time spent on this attempt would be lost.
    emit_level_event(w, "level_restart", L(), level_started_at_, coin);
    w.state().listener_volume = 1.0F;
    w.set_time_scale(1.0F);
    show(Loading, true);
    co_await engine::wait_game(2.0F);
    ask_interstitial();
    co_await engine::wait_game(2.0F);
    // The level number is left as it is, so the reloaded scene's start() sets up the same level
    // again.
    w.load_scene(w.active_scene());
}

void GamePlay::Next() {
    world().service<platform::Analytics>().log_event("user_Move_To_Next_Level");
    start_sequence(Next_Code());
}

engine::Sequence GamePlay::Next_Code() {
    engine::World& w = world();
    // The event is sent while the level number still names the level being left; further down it
    // would name the next one.
    emit_level_event(w, "level_next", L(), level_started_at_, coin);
    show(Loading, true);
    co_await engine::wait_game(2.0F);
    ask_interstitial();
    co_await engine::wait_game(2.0F);
    // Indices run from 0 to 9. From 8 the number becomes 9 and the scene reloads; from 9 there is
    // no next level, so the number stays and the menu loads. The number has to change before
    // load_scene(), since the new start() picks its table entries by it.
    if (L() < 9) {
        Level_No = L() + 1;
        w.load_scene(w.active_scene());
    } else {
        // The menu does not run this class's start(), which resets volume and time scale for a
        // reloaded level, so they are reset here.
        w.state().listener_volume = 1.0F;
        w.set_time_scale(1.0F);
        w.load_scene(scene_index::menu);
    }
}

}  // namespace game
