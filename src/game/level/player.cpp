/*
 * Turns what the bus touches into level events. Entering a volume looks its tag up in one constant
 * table, then plays the matching row's sound, runs its effect and destroys the volume if the row
 * says so; water is handled apart by the stay and exit callbacks, and hits on other vehicles by
 * the collision callback. Effects act at once, start a timed sequence on the bus, or go to the
 * level controller, which is looked up anew for every use and may be missing. Timed reactions
 * share one shape: play and show, wait, then hide. The level number picks the per-level characters
 * and sounds.
 */
#include "game/level/player.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "game/level/game_play.h"
#include "game/common/level_no.h"
#include "game/common/refs.h"

namespace game {

namespace {

// Counts from zero, so it serves directly as an index into the per-level tables: the first level
// is 0.
int L() { return Level_No; }

// The level controller, or null after an error line naming what could not happen.
GamePlay* controller(engine::World& world, std::string_view what) {
    // Looked up on every call and not kept, so a controller that has gone shows up as null here.
    // Callers must test the result before using it.
    GamePlay* g = GamePlay::instance.get();
    if (g == nullptr) {
        world.log().error(fmt::format("Player: no level controller; {} skipped", what));
    }
    return g;
}

}  // namespace

// Registers the fields under the names that error lines report, each with the description that
// follows it. The two station tables are declared with level_count entries because they are
// indexed by level. The descriptions count levels from one while the code counts from zero: "level
// 1" here is case 0 in the "Toward_AbuDubai" row.
void Player::describe(engine::TypeBuilder<Player>& t) {
    t.field("Atlantis_character", &Player::Atlantis_character)
        .about("the character shown with the Atlantis picture, hidden when it ends")
        .table("Dubai_Station_Character", &Player::Dubai_Station_Character, level_count)
        .about("the character at the Dubai station, hidden when the bus arrives; one per level")
        .table("AbuDubai_station_character", &Player::AbuDubai_station_character, level_count)
        .about("the character at the Abu Dhabi station, shown when the bus arrives; one per level")
        .field("Atlantis_Image", &Player::Atlantis_Image)
        .about("the picture shown for 7 seconds at \"Atlantis\"")
        .field("Burj_Khalifa_Image", &Player::Burj_Khalifa_Image)
        .about("the picture shown for 7 seconds at \"Burj_Khalifa\"")
        .field("Burj_Al_Arab_img", &Player::Burj_Al_Arab_img)
        .about("the picture shown for 7 seconds at \"Burj_Al_Arab\"")
        .field("check_point_particle", &Player::check_point_particle)
        .about("the particles shown for 2 seconds at a check point")
        .field("sad_emoji", &Player::sad_emoji)
        .about("the emoji shown for 2 seconds at \"Sad_Emoji\"")
        .field("Angry_Emoji", &Player::Angry_Emoji)
        .about("the emoji shown for 2 seconds when the bus hits another vehicle")
        .field("Toward_AbuDubai_Sound", &Player::Toward_AbuDubai_Sound)
        .about("played at \"Toward_AbuDubai\" in level 1")
        .field("Atlantis_Sound", &Player::Atlantis_Sound)
        .about("played with the Atlantis picture, stopped when it ends")
        .field("Burj_Khalifa_Sound", &Player::Burj_Khalifa_Sound)
        .about("played with the Burj Khalifa picture")
        .field("Burj_Al_Arab_Sound", &Player::Burj_Al_Arab_Sound)
        .about("played with the Burj Al Arab picture")
        .field("Welcome_AbuDuabi_Sound", &Player::Welcome_AbuDuabi_Sound)
        .about("played when the bus enters a volume tagged \"Welcome AbuDubai\"")
        .field("Al_Bashra", &Player::Al_Bashra)
        .about("played at \"Al-Bashra\", before the toll plaza")
        .field("Bus_ha_jahaz_nhi", &Player::Bus_ha_jahaz_nhi)
        .about("played when the bus enters a volume tagged \"Bus ha jahaz nhi \"")
        .field("Drive_bhai_music_change", &Player::Drive_bhai_music_change)
        .about("played when the bus enters a volume tagged \"Music change\"")
        .field("Dubai_bhoul_jay_gha", &Player::Dubai_bhoul_jay_gha)
        .about("played when the bus enters a volume tagged \"Dubai_bhoul_ jay_ gha\"")
        .field("Dubai_Abu_Dubai_sat_sat", &Player::Dubai_Abu_Dubai_sat_sat)
        .about("played when the bus enters a volume tagged \"Dubai_Abu_Dubai_sat_sat\"")
        .field("Abu_Dubai_udas", &Player::Abu_Dubai_udas)
        .about("played when the bus enters a volume tagged \"Abu_Dubai_udas\"")
        .field("Lagta_Ha_Abu_dubai_agya_ha", &Player::Lagta_Ha_Abu_dubai_agya_ha)
        .about("played when the bus enters a volume tagged \"Lagta_Ha_Abu_dubai_agya_ha\"")
        .field("pani_pila_do", &Player::pani_pila_do)
        .about("played when the bus enters a volume tagged \"pani_pila_do\"")
        .field("Abu_DUbai_5km", &Player::Abu_DUbai_5km)
        .about("played when the bus enters a volume tagged \"Abu_DUbai_5km\"")
        .field("Toward_Sharja_to_Dubai", &Player::Toward_Sharja_to_Dubai)
        .about("played at \"Toward_AbuDubai\" in level 3")
        .field("AC_sound", &Player::AC_sound)
        .about("played when the bus enters a volume tagged \"AC\"")
        .field("Water_sound", &Player::Water_sound)
        .about("played while the bus is in water, stopped when it leaves")
        .field("BusStopTakeFood_sound", &Player::BusStopTakeFood_sound)
        .about("played when the bus enters a volume tagged \"BusStopTakeFood\"")
        .field("Safr_Lamba_Lag_Raha_sound", &Player::Safr_Lamba_Lag_Raha_sound)
        .about("played when the bus enters a volume tagged \"Safr_Lamba_Lag_Raha\"")
        .field("Lost_Ticket_sound", &Player::Lost_Ticket_sound)
        .about("played when the bus enters a volume tagged \"Lost_Ticket\"")
        .field("EndLess_Journey_sound", &Player::EndLess_Journey_sound)
        .about("played when the bus enters a volume tagged \"EndLess_Journey\"")
        .field("Enter_into_Dubai_sound", &Player::Enter_into_Dubai_sound)
        .about("played when the bus enters a volume tagged \"Enter_into_Dubai\"")
        .field("Toward_Abu_Dubai_TO_Sharjah", &Player::Toward_Abu_Dubai_TO_Sharjah)
        .about("played at \"Toward_AbuDubai\" in level 2")
        .field("Sheikh_zayd_mosque_sound", &Player::Sheikh_zayd_mosque_sound)
        .about("played when the bus enters a volume tagged \"Sheikh_zayd_mosque\"")
        .field("Eithad_tower_sound", &Player::Eithad_tower_sound)
        .about("played when the bus enters a volume tagged \"Eithad_tower\"")
        .field("Enter_sharjah_sound", &Player::Enter_sharjah_sound)
        .about("played when the bus enters a volume tagged \"Enter_sharjah\"")
        .field("Wrong_Way_Sound", &Player::Wrong_Way_Sound)
        .about("played when the bus enters a volume tagged \"Wrong_way\"")
        .field("sad_sound", &Player::sad_sound)
        .about("played with the sad emoji, stopped when it goes")
        .field("Angry_Sound", &Player::Angry_Sound)
        .about("played with the angry emoji")
        .field("Airport_Door", &Player::Airport_Door)
        .about("the airport door's animator, opened at \"Air_port_Door \"");
}

// Only starts a sound. The places that must cut one short fetch the source again and stop it
// themselves.
void Player::play(const Sound& source) {
    if (engine::AudioSource* s = live(*this, source)) {
        s->play();  // from the beginning, also when it is already playing
    }
}

void Player::show(const ObjectRef& ref, bool active) { set_active(*this, ref, active); }

// The 39 rows, in the order they are compared; a row that plays a sound names its field. Tags
// are exact: "Bus ha jahaz nhi " and "Air_port_Door " end in a blank, "Welcome AbuDubai" holds
// one, "Dubai_bhoul_ jay_ gha" two.
std::span<const Player::TriggerRow> Player::trigger_table() {
    using P = Player;
    // Names for the third column of the rows, so that a bare true or false need not be looked up:
    // removed has the volume destroyed after its first match, stays lets it fire again on the next
    // entry.
    constexpr bool removed = true;
    constexpr bool stays = false;
    // Starts a sequence of the level controller under the bus's component. Being the
    // controller's operation, it is owned by the controller too and ends when that goes.
    static constexpr auto under_bus = [](P& p, engine::Sequence (GamePlay::*op)(), std::string_view what) {
        // Calling op only creates the sequence; p.start_sequence is what makes the bus its host.
        // With no controller the error line carries the name in what, and nothing starts.
        if (GamePlay* g = controller(p.world(), what)) {
            p.start_sequence((g->*op)());
        }
    };
    // For plain operations that finish inside the trigger callback, such as the weather changes;
    // there is no sequence to host, so the bus is needed only to reach the world.
    static constexpr auto on_controller = [](P& p, void (GamePlay::*op)(), std::string_view what) {
        if (GamePlay* g = controller(p.world(), what)) {
            (g->*op)();
        }
    };
    // Static, because the returned span points into it and must outlive the call. The row lambdas
    // capture nothing, which lets them convert to the plain function pointers that effect holds; a
    // lambda with a capture would not compile here.
    static constexpr std::array<TriggerRow, 39> rows{{
        {"Pick_Point", [](P& p) { under_bus(p, &GamePlay::Pick_Pessengers, "Pick_Pessengers"); }, stays},
        {"Sad_Emoji", [](P& p) { p.start_sequence(p.Sad_emoji_code()); }, stays},
        {"Check_Point", [](P& p) { p.start_sequence(p.Particle_code()); }, removed},
        {"Middle_TimeLine_1", [](P& p) { under_bus(p, &GamePlay::Middle_TimeLine_1_Code, "Middle_TimeLine_1_Code"); },
         removed},
        {"Middle_TimeLine_2", [](P& p) { under_bus(p, &GamePlay::Middle_TimeLine_2_Code, "Middle_TimeLine_2_Code"); },
         removed},
        {"Middle_TimeLine_3", [](P& p) { under_bus(p, &GamePlay::Middle_3_TimeLine, "Middle_3_TimeLine"); }, removed},
        {"Middle_TimeLine_4", [](P& p) { under_bus(p, &GamePlay::Middle_4_TimeLine, "Middle_4_TimeLine"); }, removed},
        {"End_Point", [](P& p) { under_bus(p, &GamePlay::Finished_point, "Finished_point"); }, stays},
        {"Interpolation",
         [](P& p) {
             // Looks on the bus's own object, not on the volume that was entered. The volume is
             // removed either way, so a bus without a body logs this error once per volume.
             if (auto* body = p.object().get_component<engine::Rigidbody>()) {
                 body->interpolated = true;
             } else {
                 p.world().log().error("Player: the bus has no rigid body to interpolate");
             }
         },
         removed},
        {"Dubai_Station",
         [](P& p) { set_entry_active(p, p.Dubai_Station_Character, L(), false); },
         removed},
        {"AbuDubai_Station",
         [](P& p) {
             // The counterpart of the "Dubai_Station" row, which hides its character: here the one
             // for the current level appears. In the third level L() is 2, so entry 2 is used.
             set_entry_active(p, p.AbuDubai_station_character, L(), true);
         },
         removed},
        {"Toward_AbuDubai",
         [](P& p) {
             // The same volume announces a different route in each of the first three levels.
             // Level number 1, the second level, plays Toward_Abu_Dubai_TO_Sharjah; from number 3
             // on nothing is played. As the row stays, the announcement starts over on every
             // entry.
             switch (L()) {
                 case 0: p.play(p.Toward_AbuDubai_Sound); break;
                 case 1: p.play(p.Toward_Abu_Dubai_TO_Sharjah); break;
                 case 2: p.play(p.Toward_Sharja_to_Dubai); break;
                 default: break;
             }
         },
         stays},
        {"Atlantis", [](P& p) { p.start_sequence(p.Atlantis_code()); }, removed},
        {"Burj_Khalifa", [](P& p) { p.start_sequence(p.Burj_Khalifa_code()); }, removed},
        {"Burj_Al_Arab", [](P& p) { p.start_sequence(p.Burj_Al_Arab()); }, removed},
        {.tag = "Welcome AbuDubai", .removed = removed, .sound = &P::Welcome_AbuDuabi_Sound},
        {.tag = "Al-Bashra",
         // After its sound, the one sequence of the table that the level controller hosts.
         .effect =
             [](P& p) {
                 // g->start_sequence makes the controller the host, where under_bus would have
                 // used the bus. The row's sound has already been started by on_trigger_enter at
                 // this point.
                 if (GamePlay* g = controller(p.world(), "Al_Bashra_tool")) {
                     g->start_sequence(g->Al_Bashra_tool());
                 }
             },
         .removed = removed,
         .sound = &P::Al_Bashra},
        {.tag = "Bus ha jahaz nhi ", .removed = removed, .sound = &P::Bus_ha_jahaz_nhi},
        {.tag = "Music change", .removed = removed, .sound = &P::Drive_bhai_music_change},
        {.tag = "Dubai_bhoul_ jay_ gha", .removed = removed, .sound = &P::Dubai_bhoul_jay_gha},
        {.tag = "Dubai_Abu_Dubai_sat_sat", .removed = removed, .sound = &P::Dubai_Abu_Dubai_sat_sat},
        {.tag = "Abu_Dubai_udas", .removed = removed, .sound = &P::Abu_Dubai_udas},
        {.tag = "Lagta_Ha_Abu_dubai_agya_ha", .removed = removed, .sound = &P::Lagta_Ha_Abu_dubai_agya_ha},
        {.tag = "pani_pila_do", .removed = removed, .sound = &P::pani_pila_do},
        {.tag = "Abu_DUbai_5km", .removed = removed, .sound = &P::Abu_DUbai_5km},
        {"Day", [](P& p) { on_controller(p, &GamePlay::Day_Code, "Day_Code"); }, removed},
        {"Night", [](P& p) { on_controller(p, &GamePlay::Night_code, "Night_code"); }, removed},
        {"Rain", [](P& p) { on_controller(p, &GamePlay::Rain_code, "Rain_code"); }, removed},
        {.tag = "AC", .removed = removed, .sound = &P::AC_sound},
        {.tag = "BusStopTakeFood", .removed = removed, .sound = &P::BusStopTakeFood_sound},
        {.tag = "Safr_Lamba_Lag_Raha", .removed = removed, .sound = &P::Safr_Lamba_Lag_Raha_sound},
        {.tag = "Lost_Ticket", .removed = removed, .sound = &P::Lost_Ticket_sound},
        {.tag = "EndLess_Journey", .removed = removed, .sound = &P::EndLess_Journey_sound},
        {.tag = "Enter_into_Dubai", .removed = removed, .sound = &P::Enter_into_Dubai_sound},
        {.tag = "Sheikh_zayd_mosque", .removed = removed, .sound = &P::Sheikh_zayd_mosque_sound},
        {.tag = "Eithad_tower", .removed = removed, .sound = &P::Eithad_tower_sound},
        {.tag = "Enter_sharjah", .removed = removed, .sound = &P::Enter_sharjah_sound},
        {"Air_port_Door ",
         [](P& p) {
             // "Airport_Door" is the animator's parameter here, while the tag of the row is spelt
             // differently and ends in a blank. Nothing in this class sets it back to false, so
             // later entries only repeat the same value.
             if (engine::Animator* door = live(p, p.Airport_Door)) {
                 door->set_bool("Airport_Door", true);
             }
         },
         stays},
        {.tag = "Wrong_way", .removed = stays, .sound = &P::Wrong_Way_Sound},
    }};
    // Checked while compiling. It guards the array size as well: if the size is raised without
    // adding a row, the left-over element has an empty tag and the build stops. A size smaller
    // than the list does not compile in the first place.
    static_assert(std::ranges::all_of(rows,
                                      [](const TriggerRow& r) {
                                          return !r.tag.empty() && (r.effect != nullptr || r.sound != nullptr);
                                      }),
                  "every trigger row has its tag and does something");
    return rows;
}

// Compares the tag with the rows from the top and acts on the first match only, so a second row
// with the same tag would never run. "Water" has no row: entering it is logged here and nothing
// more, and the stay and exit callbacks do the rest.
void Player::on_trigger_enter(engine::Collider& other) {
    engine::SceneObject& volume = other.object();
    const std::string& tag = volume.tag();
    // Every entry is told, also one that matches no row: a misspelt tag shows up here.
    world().log().emit("trigger_enter", engine::Json{{"tag", tag}, {"obj", volume.path()}});
    for (const TriggerRow& row : trigger_table()) {
        if (row.tag == tag) {
            // Sound first, then effect. Most rows have just one of the two; "Al-Bashra" has both,
            // so its announcement is already playing when the toll sequence begins.
            if (row.sound != nullptr) {
                play(this->*row.sound);
            }
            if (row.effect != nullptr) {
                row.effect(*this);
            }
            // Does not ask whether the effect succeeded: a "Day" volume entered while there is no
            // controller logs the error and is still removed. It comes last so that the volume
            // exists while the sound and effect run.
            if (row.removed) {
                world().destroy(volume);
            }
            // Leaves at once, so neither the volume nor its tag is read after the destroy.
            return;
        }
    }
}

// A stay removes the volume, so no exit follows it: the splash plays on until its clip ends.
void Player::on_trigger_stay(engine::Collider& other) {
    engine::SceneObject& volume = other.object();
    // Only water reacts to a stay. Unlike enter and exit, this callback writes no event, so the
    // log does not show the removal.
    if (volume.tag() == water_tag) {
        play(Water_sound);
        world().destroy(volume);
    }
}

void Player::on_trigger_exit(engine::Collider& other) {
    engine::SceneObject& volume = other.object();
    // Written for every volume left, whatever its tag, before the water rule is applied.
    world().log().emit("trigger_exit", engine::Json{{"tag", volume.tag()}, {"obj", volume.path()}});
    if (volume.tag() == water_tag) {
        // For a water volume that still exists when the bus leaves it: the splash is cut off, and
        // the volume is then removed so that driving back does not start it again.
        if (engine::AudioSource* s = live(*this, Water_sound)) {
            s->stop();
        }
        world().destroy(volume);
    }
}

// Another vehicle: a body tagged "Player" that is neither this bus nor another bus like it.
void Player::on_collision_enter(engine::Collider& other) {
    // A collider may sit on a child part of a vehicle, whose own tag says nothing about the whole.
    // The object holding the body is the one judged; without a body, as with plain scenery, the
    // collider's own object is.
    const engine::Rigidbody* body = other.attached_rigidbody();
    const engine::SceneObject& hit = body != nullptr ? body->object() : other.object();
    world().log().emit("collision", engine::Json{{"tag", hit.tag()}, {"obj", hit.path()}});
    // The address test leaves out parts of this same bus, which lead back to its own object
    // through the body. The component test leaves out any other object carrying a Player. Scenery
    // normally fails at the tag already.
    if (hit.tag() == vehicle_tag && &hit != &object() && hit.get_component<Player>() == nullptr) {
        start_sequence(Angry_Code());
    }
}

// The quick reaction to a hit: the emoji goes after 2 seconds, and unlike in Sad_emoji_code the
// sound is not stopped with it.
engine::Sequence Player::Angry_Code() {
    play(Angry_Sound);
    show(Angry_Emoji, true);
    co_await engine::wait_game(2.0F);
    show(Angry_Emoji, false);  // the sound plays on
}

engine::Sequence Player::Sad_emoji_code() {
    play(sad_sound);
    show(sad_emoji, true);
    co_await engine::wait_game(2.0F);
    show(sad_emoji, false);
    // Ends the sound together with the emoji, so a clip longer than 2 seconds is cut short. The
    // source is fetched again after the wait and not carried over it, since it may have gone in
    // the meantime.
    if (engine::AudioSource* s = live(*this, sad_sound)) {
        s->stop();
    }
}

engine::Sequence Player::Particle_code() {
    // The sound belongs to the controller, not to the bus. Without a controller only the sound is
    // lost: the error line is written and the particles below still show.
    if (GamePlay* g = controller(world(), "check_point_sound")) {
        // Passes the controller as the owner, because the field is one of its members and not one
        // of the bus's.
        if (engine::AudioSource* s = live(*g, g->check_point_sound)) {
            s->play();
        }
    }
    show(check_point_particle, true);
    co_await engine::wait_game(2.0F);
    show(check_point_particle, false);
}

// The body shared by the three landmark pictures. The fields arrive as pointers to members, so
// each is read from this component again after the wait. For Atlantis: at 0 seconds sound and
// picture start, at 7 the character and the picture are hidden and the sound stops. For the other
// two only the picture goes at 7, and the sound plays to its own end.
engine::Sequence Player::picture(Sound Player::*sound, ObjectRef Player::*image, bool atlantis) {
    play(this->*sound);
    show(this->*image, true);
    co_await engine::wait_game(7.0F);
    if (atlantis) {
        show(Atlantis_character, false);
    }
    show(this->*image, false);
    if (atlantis) {
        if (engine::AudioSource* s = live(*this, this->*sound)) {
            s->stop();
        }
    }
}

// Not a coroutine itself: it hands on the sequence that picture creates, and whoever receives it
// has to start it, as the trigger rows do.
engine::Sequence Player::Atlantis_code() {
    return picture(&Player::Atlantis_Sound, &Player::Atlantis_Image, true);
}
engine::Sequence Player::Burj_Khalifa_code() {
    return picture(&Player::Burj_Khalifa_Sound, &Player::Burj_Khalifa_Image, false);
}
// The only one of the three that uses neither the Atlantis cleanup nor a name ending in _code; the
// "Burj_Al_Arab" row starts it in the same way as the others.
engine::Sequence Player::Burj_Al_Arab() {
    return picture(&Player::Burj_Al_Arab_Sound, &Player::Burj_Al_Arab_img, false);
}

}  // namespace game
