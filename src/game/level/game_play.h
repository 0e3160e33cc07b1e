#pragma once
// The one controller of a level in the gameplay scene: it sets the bus and the world up for the
// current level on its first frame, runs the start cut-scene, hands over to driving, and owns
// every object, panel, camera, sound and per-level table that the level's events switch.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/components/animator.h"
#include "engine/components/audio_source.h"
#include "engine/components/rendering.h"
#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace game {

// Levels in the game, and so entries in every per-level table.
inline constexpr std::size_t level_count = 10;
// The middle cut-scenes of a level, each with its own trigger, skip button and tables.
inline constexpr std::size_t middle_cut_scene_count = 4;
// The music tracks: each level plays one, and a flag (m1, m2) says whether it is on.
inline constexpr std::size_t music_track_count = 2;
// The bus paints, one material each, chosen by Bus_texture_1 to Bus_texture_3.
inline constexpr std::size_t bus_texture_count = 3;

class GamePlay : public engine::Component {
public:
    static constexpr const char* type_name = "GamePlay";
    static void describe(engine::TypeBuilder<GamePlay>& t);

    using ObjectRef = engine::ObjectRef;
    using Objects = std::vector<engine::ObjectRef>;

    // ---- arrays (per level unless noted) ----
    Objects Street_Lights;  // the whole scene's street lights, not per level
    Objects Levels;
    Objects Player_Start_Pos;
    Objects Player_Pic_Pos;
    Objects Player_End_Pos;
    Objects Level_Arrows;
    Objects Level_Check_Point;
    Objects Pic_Pessengers;  // all used together, any length
    Objects Drop_Pessengers;
    Objects Start_Parking_Point;
    Objects End_Parking_Point;
    Objects Start_Time_Line;
    Objects Middle_Time_Line_1;
    Objects Middle_Time_Line_2;
    Objects Middle_Time_Line_3;
    Objects Middle_Time_Line_4;
    std::vector<float> Start_Time_Line_Duration;
    std::vector<float> Middle_Time_Line1_Duration;
    std::vector<float> Middle_TimeLine_2_Duration;
    std::vector<float> Middle_TimeLine_3_Duration;
    std::vector<float> Middle_TimeLine_4_Duration;
    Objects middle_timeline_1_player_pos;
    Objects middle_TimeLine2_player_pos;
    Objects middle_TimeLine3_player_pos;
    Objects Middle_timeline4_player_pos;

    // ---- single objects and components ----
    ObjectRef Player;
    ObjectRef Start_eng;
    ObjectRef Controllers;
    ObjectRef Start_Skip_Btn;
    ObjectRef Middle_Skip_btn_1;
    ObjectRef Middle_Skip_Btn_2;
    ObjectRef Middle_Skip_Btn_3;
    ObjectRef Middle_Skip_Btn_4;
    ObjectRef Bus_Sit_Pessengers;
    ObjectRef Pic_Camera;
    ObjectRef Drive_camera;
    ObjectRef Pic_Camera_TimeLine;
    ObjectRef Beach_Character;
    ObjectRef black_Screen;
    ObjectRef Rain_particles;
    ObjectRef Middle_trigger_3;
    ObjectRef check_point_particles;
    ObjectRef Loading;
    ObjectRef Victory_Panel;
    ObjectRef Win_Panel;
    ObjectRef Tool_Plaza_Panel;
    ObjectRef Seat_belt_panel;
    ObjectRef Pause_panel;
    engine::Handle<engine::Animator> Door_Animator;
    std::vector<engine::Handle<engine::Animator>> pick_pessengers_Animators;
    engine::Handle<engine::AudioSource> Door_sound;
    engine::Handle<engine::AudioSource> check_point_sound;
    engine::Handle<engine::AudioSource> Seat_belt_sound;
    engine::Handle<engine::AudioSource> Sound;
    engine::Handle<engine::AudioSource> Start_Engine_sound;
    engine::Handle<engine::AudioSource> joy_sound;
    std::vector<engine::Handle<engine::AudioSource>> Music;  // music_track_count
    engine::MaterialRef Day;
    engine::MaterialRef Rain;
    engine::MaterialRef Night;
    engine::Handle<engine::Light> directional_light;
    engine::Handle<engine::Slider> soundslider;
    engine::Handle<engine::Slider> Music_slider;
    engine::Handle<engine::Text> leveltext;
    engine::Handle<engine::Text> wincointext;
    bool m1 = false;  // music track 1 belongs to the level and is on; set by code
    bool m2 = false;  // music track 2 belongs to the level and is on; set by code
    bool sm = false;  // the side mirror is wanted; set by the mirror buttons
    ObjectRef bus;
    ObjectRef side_mirror;
    ObjectRef shake_camera;
    std::vector<engine::MaterialRef> Level_materials;
    std::vector<engine::MaterialRef> Bus_Texture_material;  // bus_texture_count

    // ---- statics: they outlive the scene ----
    static inline engine::Handle<GamePlay> instance;
    static inline std::int32_t clickCounter = 0;
    static inline std::int32_t coin = 0;

    // ---- operations bound to controls ----
    void Home();
    void Restart();
    void Next();
    void Win();
    void Start_Skip_Code();
    void Start_Skip_Ad();
    void camera_Active();
    void Sound_Control();
    void Music_control();
    void ChangeFirstMaterial();
    void Side_mirror_code();
    // The music restore step, shared by the cut-scenes' ends and skips and the pickup: each
    // track plays exactly when its flag is set.
    void restore_music();

    // ---- sequences: each returns a new, not yet started sequence; its starter hosts it ----
    [[nodiscard]] engine::Sequence Home_Code();
    [[nodiscard]] engine::Sequence Restart_Code();
    [[nodiscard]] engine::Sequence Next_Code();
    [[nodiscard]] engine::Sequence Win_panel_Code();
    [[nodiscard]] engine::Sequence Start_Level_Code();
    [[nodiscard]] engine::Sequence drive_camera_active();

    // ---- middle cut-scenes 1 to 4: one mechanism over the family table (middle_cut_scenes.cpp) ----
    // The bus's trigger events start these under the bus's component.
    [[nodiscard]] engine::Sequence Middle_TimeLine_1_Code();
    [[nodiscard]] engine::Sequence Middle_TimeLine_2_Code();
    [[nodiscard]] engine::Sequence Middle_3_TimeLine();
    [[nodiscard]] engine::Sequence Middle_4_TimeLine();
    void Middle_1_Skip_Btn();
    void Middle_2_skip_btn();
    void Middle_3_skip_btn();
    void Middle_4_skip_btn();
    void Middle_1_Skip_Ad();
    void Middle_2_Skip_Ad();
    void Middle_3_Skip_Ad();
    void Middle_4_Skip_Ad();
    void player_original_drag();

    // ---- passenger pickup, finish, toll plaza and seat belt (passengers.cpp) ----
    [[nodiscard]] engine::Sequence Pick_Pessengers();
    [[nodiscard]] engine::Sequence Finished_point();
    [[nodiscard]] engine::Sequence Al_Bashra_tool();
    [[nodiscard]] engine::Sequence tool_code_();
    [[nodiscard]] engine::Sequence Seat_belt_();
    void Al_Bashra_Code();
    void Tool_plaza_ok();
    void Red_seat_belt();

    // ---- in-level options (options.cpp) ----
    void Pause_code();
    void Resume_code();
    void change_control();
    void Steering_control();
    void Buttons_control();
    void Gyro_control();
    void Day_Code();
    void Night_code();
    void Rain_code();
    void Song_code();
    void Music_Play();
    void Music_Stop();
    void Side_mirror_true();
    void Side_mirror_false();
    void Bus_texture_1();
    void Bus_texture_2();
    void Bus_texture_3();
    void Ad_Play();
    [[nodiscard]] engine::Sequence Song_start();
    [[nodiscard]] engine::Sequence Interstial_Ad();

protected:
    void awake() override;
    void start() override;

private:
    [[nodiscard]] static int L();
    // The level's music track, an index into `Music`: 0 for even level indices, 1 for odd ones
    // (the mask 0x155 over 0 to 9); none past the tenth level.
    [[nodiscard]] static std::optional<std::size_t> level_track();
    void show(const ObjectRef& ref, bool active);
    void show_entry(const Objects& table, bool active);
    void ask_interstitial();
    // Shared steps of the level's events.
    void stop_music();
    void set_bus_drag(float drag);
    void place_bus(const Objects& markers);
    // The opening of the pickup and the finish: the music stops, the bus is held on the level's
    // marker, its parking point goes and the staged scene's camera takes over.
    void begin_staged_scene(const Objects& markers, const Objects& parking);
    void put_first_material(const std::vector<engine::MaterialRef>& table, int index);
    // The sun as a weather leaves it: its intensity and the colour of its light.
    struct SunLight {
        float intensity;
        engine::Color color;
    };
    void show_weather(bool street_lights, bool rain, const engine::MaterialRef& sky,
                      const SunLight& sun);
    // Middle cut-scene k (1 to 4), its skip and its skip by ad.
    [[nodiscard]] engine::Sequence middle_cut_scene(int k);
    void middle_skip(int k);
    void middle_skip_ad(int k);
    // A cut-scene's start, skip or end in the event log; `which` is "start" or "middle_1" to "middle_4".
    void log_cut_scene(std::string_view kind, std::string_view which);

    // A cut-scene's sequence, which runs on a little past the cut-scene's end (it hands the bus
    // back a second later), and whether the cut-scene still plays.
    struct CutSceneRun {
        engine::SequenceHandle sequence;
        bool playing = false;
    };
    // A skip skips something only while the cut-scene plays: a reward that comes after its end,
    // or after its sequence was ended some other way, tells of no skip.
    [[nodiscard]] bool still_playing(const CutSceneRun& run) const;
    // The cut-scene of the sequence `self` reached its natural end.
    static void end_of_play(CutSceneRun& run, engine::SequenceHandle self);

    [[nodiscard]] CutSceneRun& middle_run(int k) { return middle_runs_.at(static_cast<std::size_t>(k - 1)); }

    CutSceneRun start_run_;
    // Each middle cut-scene last started, so that its skip ends its sequence and nothing else.
    std::array<CutSceneRun, middle_cut_scene_count> middle_runs_{};
    // Game time at the level's start, from which the level events count their time.
    double level_started_at_ = 0.0;
};

}  // namespace game
