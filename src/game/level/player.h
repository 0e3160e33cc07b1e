#pragma once
// The bus's trigger component: it turns the trigger volumes the bus enters into the level's
// events by their tags (one fixed table), plays the passengers' reactions, and makes them angry
// when the bus hits another vehicle.

#include <span>
#include <string_view>
#include <vector>

#include "engine/components/animator.h"
#include "engine/components/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace engine {
class Collider;
}

namespace game {

class Player : public engine::Component {
public:
    static constexpr const char* type_name = "Player";
    static void describe(engine::TypeBuilder<Player>& t);

    using ObjectRef = engine::ObjectRef;
    using Sound = engine::Handle<engine::AudioSource>;

    ObjectRef Atlantis_character;
    std::vector<ObjectRef> Dubai_Station_Character;     // per level
    std::vector<ObjectRef> AbuDubai_station_character;  // per level
    ObjectRef Atlantis_Image;
    ObjectRef Burj_Khalifa_Image;
    ObjectRef Burj_Al_Arab_img;
    ObjectRef check_point_particle;
    ObjectRef sad_emoji;
    ObjectRef Angry_Emoji;
    Sound Toward_AbuDubai_Sound;
    Sound Atlantis_Sound;
    Sound Burj_Khalifa_Sound;
    Sound Burj_Al_Arab_Sound;
    Sound Welcome_AbuDuabi_Sound;
    Sound Al_Bashra;
    Sound Bus_ha_jahaz_nhi;
    Sound Drive_bhai_music_change;
    Sound Dubai_bhoul_jay_gha;
    Sound Dubai_Abu_Dubai_sat_sat;
    Sound Abu_Dubai_udas;
    Sound Lagta_Ha_Abu_dubai_agya_ha;
    Sound pani_pila_do;
    Sound Abu_DUbai_5km;
    Sound Toward_Sharja_to_Dubai;
    Sound AC_sound;
    Sound Water_sound;
    Sound BusStopTakeFood_sound;
    Sound Safr_Lamba_Lag_Raha_sound;
    Sound Lost_Ticket_sound;
    Sound EndLess_Journey_sound;
    Sound Enter_into_Dubai_sound;
    Sound Toward_Abu_Dubai_TO_Sharjah;
    Sound Sheikh_zayd_mosque_sound;
    Sound Eithad_tower_sound;
    Sound Enter_sharjah_sound;
    Sound Wrong_Way_Sound;
    Sound sad_sound;
    Sound Angry_Sound;
    engine::Handle<engine::Animator> Airport_Door;

    // One row of the trigger table: the tag, compared exactly, whether the volume is removed
    // (fires once) or stays (fires on every entry), the sound it plays from the beginning, and what
    // else it does, in that order. Most rows only play a sound: they are data, not code.
    struct TriggerRow {
        std::string_view tag;
        void (*effect)(Player& bus) = nullptr;
        bool removed = false;
        Sound Player::*sound = nullptr;
    };
    [[nodiscard]] static std::span<const TriggerRow> trigger_table();
    // Tags with a rule of their own besides the table.
    static constexpr std::string_view water_tag = "Water";
    static constexpr std::string_view vehicle_tag = "Player";

    // The reactions; each runs under this component.
    [[nodiscard]] engine::Sequence Angry_Code();
    [[nodiscard]] engine::Sequence Sad_emoji_code();
    [[nodiscard]] engine::Sequence Particle_code();
    [[nodiscard]] engine::Sequence Atlantis_code();
    [[nodiscard]] engine::Sequence Burj_Khalifa_code();
    [[nodiscard]] engine::Sequence Burj_Al_Arab();

protected:
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_collision_enter(engine::Collider& other) override;

private:
    void play(const Sound& source);
    void show(const ObjectRef& ref, bool active);
    [[nodiscard]] engine::Sequence picture(Sound Player::*sound, ObjectRef Player::*image, bool atlantis);
};

}  // namespace game
