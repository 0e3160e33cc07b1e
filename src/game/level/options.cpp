// The level's option panel and its weather: pause and resume, the driving control mode, day,
// night and rain, engine start and music, the side-mirror buttons, the bus textures and an
// interstitial on demand.

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/level/bus_sounds.h"
#include "game/level/game_play.h"
#include "game/common/control_choice.h"
#include "game/common/refs.h"
#include "platform/vehicle/mobile_input.h"

namespace game {

void GamePlay::Pause_code() {
    world().state().listener_volume = 0.0F;
    world().set_time_scale(0.0F);
    BusSounds::set_engine(false);
    show(Pause_panel, true);
}

void GamePlay::Resume_code() {
    world().state().listener_volume = 1.0F;
    world().set_time_scale(1.0F);
    BusSounds::set_engine(true);
    show(Pause_panel, false);
}

// Acts on the value read before the increment: tilt, buttons, steering wheel, tilt, ... whatever
// the menu chose. A value outside the cycle (only a script can set one) starts it over at tilt.
void GamePlay::change_control() {
    const std::int32_t read = clickCounter;
    clickCounter = read + 1;
    switch (read) {
        case 1: Buttons_control(); break;
        case 2:
            Steering_control();
            clickCounter = 0;
            break;
        default:
            Gyro_control();
            clickCounter = 1;
            break;
    }
}

void GamePlay::Steering_control() { choose_control(world(), platform::MobileInputMode::steering_wheel); }
void GamePlay::Buttons_control() { choose_control(world(), platform::MobileInputMode::buttons); }
void GamePlay::Gyro_control() { choose_control(world(), platform::MobileInputMode::tilt); }

void GamePlay::show_weather(bool street_lights, bool rain, const engine::MaterialRef& sky,
                            const SunLight& sun) {
    engine::World& w = world();
    for (const auto& light : Street_Lights) {
        show(light, street_lights);
    }
    show(Rain_particles, rain);
    if (!sky) {
        w.log().error(fmt::format("{} is not set", engine::field_name(*this, &sky)));
    } else {
        w.state().sky = sky;
    }
    if (engine::Light* light = live(*this, directional_light)) {
        light->intensity = sun.intensity;
        light->color = sun.color;
    }
    w.log().emit("weather", engine::Json{{"sky", sky ? sky->name : std::string()}, {"sun", sun.intensity}});
}

// The night's sun is a cool, dim moonlight: at full strength the window (and any renderer that
// darkens the scene by the sun) drew the night level in daylight under its night sky.
void GamePlay::Day_Code() { show_weather(false, false, Day, {1.3F, {1.0F, 1.0F, 1.0F, 1.0F}}); }
void GamePlay::Night_code() { show_weather(true, false, Night, {0.2F, {0.55F, 0.65F, 1.0F, 1.0F}}); }
void GamePlay::Rain_code() { show_weather(true, true, Rain, {0.0F, {1.0F, 1.0F, 1.0F, 1.0F}}); }

void GamePlay::Song_code() { start_sequence(Song_start()); }

engine::Sequence GamePlay::Song_start() {
    if (engine::AudioSource* engine_start = live(*this, Start_Engine_sound)) {
        engine_start->play();
    }
    co_await engine::wait_game(2.5F);
    Music_Play();
}

// The level's own track only; past the tenth level nothing is played, stopped or set.
void GamePlay::Music_Play() {
    const auto track = level_track();
    if (!track) {
        return;
    }
    if (const auto* ref = table_entry(*this, Music, static_cast<int>(*track))) {
        if (engine::AudioSource* source = live(*this, *ref)) {
            source->play();
        }
    }
    m1 = *track == 0;
    m2 = *track == 1;
}

void GamePlay::Music_Stop() {
    const auto track = level_track();
    if (!track) {
        return;
    }
    if (const auto* ref = table_entry(*this, Music, static_cast<int>(*track))) {
        if (engine::AudioSource* source = live(*this, *ref)) {
            source->stop();
        }
    }
    (*track == 0 ? m1 : m2) = false;
}

void GamePlay::Side_mirror_true() { sm = true; }
void GamePlay::Side_mirror_false() { sm = false; }

namespace {
// The paint buttons, in the order of Bus_Texture_material's entries: one entry per button.
enum PaintButton : int { bus_texture_1, bus_texture_2, bus_texture_3, paint_button_count };
static_assert(paint_button_count == bus_texture_count, "one paint button per bus paint");
}  // namespace

void GamePlay::Bus_texture_1() { put_first_material(Bus_Texture_material, bus_texture_1); }
void GamePlay::Bus_texture_2() { put_first_material(Bus_Texture_material, bus_texture_2); }
void GamePlay::Bus_texture_3() { put_first_material(Bus_Texture_material, bus_texture_3); }

void GamePlay::Ad_Play() { start_sequence(Interstial_Ad()); }

engine::Sequence GamePlay::Interstial_Ad() {
    show(Loading, true);
    co_await engine::wait_game(2.0F);
    ask_interstitial();
    co_await engine::wait_game(2.0F);
    show(Loading, false);
}

}  // namespace game
