// The keys that press a button of the screens wherever it stands: H sounds the horn by the driving
// screen's button, as a tap on it would, and only while a finger could reach it.

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "app/window/key_map.h"
#include "engine/render/extract_frame.h"
#include "game/level_world.h"

namespace window_key_map_test {

namespace {
using app::window::press_shortcut;

engine::AudioSource& horn(const game_test::LevelWorld& w) { return w.sound("/Sounds/Horn_sound"); }
}  // namespace

TEST(WindowKeyMap, HSoundsTheHornByItsButtonOnlyWhereAFingerCouldReachIt) {
    game_test::LevelWorld w;
    w.start_scene(game::scene_index::gameplay);
    EXPECT_FALSE(press_shortcut(w.world, engine::render::extract_frame(w.world), SDLK_h))
        << "the start cut-scene shows no driving screen";
    EXPECT_EQ(horn(w).plays(), 0);

    w.start_driving();
    const auto driving = engine::render::extract_frame(w.world);
    EXPECT_TRUE(press_shortcut(w.world, driving, SDLK_h));
    EXPECT_TRUE(horn(w).playing());
    EXPECT_EQ(w.events("click").back()["obj"], "/Canvas/Controllers/Horn") << "as the button's own click";
    EXPECT_FALSE(press_shortcut(w.world, driving, SDLK_j)) << "a key no button wears";
    EXPECT_EQ(horn(w).plays(), 1);

    w.click("/Canvas/Controllers/Pause_Button");
    w.step();
    EXPECT_FALSE(press_shortcut(w.world, engine::render::extract_frame(w.world), SDLK_h))
        << "the pause panel lies over it";
    EXPECT_EQ(horn(w).plays(), 1);
}

}  // namespace window_key_map_test
