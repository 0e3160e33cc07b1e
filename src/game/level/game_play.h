#pragma once
// The one controller of a level in the gameplay scene: it sets the bus and the world up for the
// current level on its first frame, runs the start cut-scene, hands over to driving, and owns
// every object, panel, camera, sound and per-level table that the level's events switch.

#include <cstdint>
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
    std::vector<engine::Handle<engine::AudioSource>> Music;  // 2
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
    std::vector<engine::MaterialRef> Bus_Texture_material;  // 3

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

protected:
    void awake() override;
    void start() override;

private:
    [[nodiscard]] static int L();
    void show(const ObjectRef& ref, bool active, std::string_view name);
    void show_entry(const Objects& table, bool active, std::string_view name);
    void ask_interstitial();
};

}  // namespace game
