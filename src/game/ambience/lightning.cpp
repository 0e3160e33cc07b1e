#include "game/ambience/lightning.h"

#include "engine/components/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void Lightning::on_enable() { running_ = start_sequence(flashes()); }

// Disabling the component ends its loop as well, so that enabling it again never runs two.
void Lightning::on_disable() {
    if (running_.valid()) {
        stop_sequence(running_);
        running_ = {};
    }
}

engine::Sequence Lightning::flashes() {
    engine::Random& random = world().random();
    co_await engine::wait_game(random.range(offMin, offMax));
    for (;;) {
        if (engine::SceneObject* flash = lightning.get()) {
            flash->set_active(true);
        }
        co_await engine::wait_game(random.range(0.25F, 2.0F));
        // An empty array plays nothing and keeps flashing.
        if (!Thunder.empty()) {
            const std::string& clip = Thunder[static_cast<std::size_t>(random.range(0, static_cast<int>(Thunder.size())))];
            if (auto* source = object().get_component<engine::AudioSource>()) {
                source->play_one_shot(clip);
            }
        }
        co_await engine::wait_game(random.range(onMin, onMax));
        if (engine::SceneObject* flash = lightning.get()) {
            flash->set_active(false);
        }
        co_await engine::wait_game(random.range(offMin, offMax));
    }
}

}  // namespace game
