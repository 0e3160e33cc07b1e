/*
 * Steps small scenes at 60 frames a second and checks what Lightning, LookAtCamera,
 * Animationtexture and LockRotation leave behind. Storm and Billboard set up the scenes for the
 * first two. The lightning tests never ask the component for its state: Storm::flashes() rebuilds
 * each flash from the world's event log, and wait_ends() turns drawn seconds into frame numbers to
 * compare. Seeds make those runs repeatable, so the order in which random numbers are drawn is
 * part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ambience_world.h"
#include "engine/components/audio_source.h"
#include "engine/components/rendering.h"
#include "engine/core/random.h"
#include "game/ambience/lightning.h"
#include "game/ambience/scene_effects.h"

namespace ambience_effects_test {

namespace {
using engine::Vec3;
using game_test::AmbienceWorld;

// ---- lightning ---------------------------------------------------------------------------------

// The frame on which a game-time wait of `seconds` begun on `from` ends, at time scale 1.
std::int64_t wait_ends(std::int64_t from, float seconds) {
    // The small allowance keeps float error from costing a frame: 0.05F is a little over 0.05, so
    // times 60 it is just above 3 and would round up to 4; less 0.001 it gives 3. The max below
    // makes even a zero wait last one frame.
    const double frames = std::ceil(static_cast<double>(seconds) * 60.0 - 1e-3);
    return from + std::max<std::int64_t>(1, static_cast<std::int64_t>(frames));
}

// Times are frame numbers. In a flash read from the log, hidden stays -1 while the flash is still
// showing, so the last one may have no end.
struct Flash {
    std::int64_t shown;
    std::int64_t thunder;  // -1: none played
    std::string clip;
    std::int64_t hidden;
};

struct Storm {
    AmbienceWorld w;
    engine::SceneObject* sky = nullptr;
    game::Lightning* lightning = nullptr;

    // The reseed must come just before the object is built: the tests replay the same seed from
    // its first draw, so a draw in between would shift every later wait.
    explicit Storm(std::vector<std::string> clips, std::uint64_t seed = 42) {
        w.step();
        w.world.random().reseed(seed);
        engine::SceneObject& o = w.world.create_object("Storm");
        o.add_component<engine::AudioSource>();
        sky = &w.world.create_object("Flash", &o);
        sky->set_active(false);
        lightning = &o.add_component<game::Lightning>();  // enabled at once, in this frame
        lightning->lightning = sky->handle();
        lightning->Thunder = std::move(clips);
    }

    // What happened, read from the event log.
    std::vector<Flash> flashes() const {
        std::vector<Flash> out;
        for (const auto& e : w.log.recorded()) {
            // Showing the object opens a new entry; hiding it and playing a sound fill in the
            // latest one. Events before the first flash, such as one from hiding the object during
            // setup, find the list empty and are dropped.
            if (e["ev"] == "active" && e["obj"] == "/Storm/Flash") {
                if (e["value"] == true) {
                    out.push_back({e["f"].get<std::int64_t>(), -1, {}, -1});
                } else if (!out.empty()) {
                    out.back().hidden = e["f"].get<std::int64_t>();
                }
            } else if (e["ev"] == "audio" && e["action"] == "play_one_shot" && !out.empty()) {
                out.back().thunder = e["f"].get<std::int64_t>();
                out.back().clip = e["clip"].get<std::string>();
            }
        }
        return out;
    }
};
}  // namespace

// Four cycles can take up to 4 x 32.1 = 128.4 s, more than the 120 s run here, so the test relies
// on seed 42 drawing shorter waits. Another seed may need more steps.
TEST(Lightning, FlashesThundersAndGoesDarkOnTheFramesItsSeededDrawsGive) {
    const std::vector<std::string> clips{"thunder_a", "thunder_b", "thunder_c"};
    Storm storm(clips, 42);
    const std::int64_t enabled_on = storm.w.world.clock().frame();
    storm.w.step(60 * 120);

    // A second generator repeats the draws in the component's order: dark wait, delay to the
    // thunder, clip, delay to going dark, next dark wait. Each wait counts from the rounded frame
    // on which the one before ended, so the rounding adds up as it does in the game.
    engine::Random draws(42);
    std::vector<Flash> expected;
    std::int64_t at = wait_ends(enabled_on, draws.range(5.0F, 30.0F));
    while (expected.size() < 4) {
        Flash f{at, 0, {}, 0};
        f.thunder = wait_ends(f.shown, draws.range(0.25F, 2.0F));
        f.clip = clips[static_cast<std::size_t>(draws.range(0, 3))];
        f.hidden = wait_ends(f.thunder, draws.range(0.05F, 0.1F));
        at = wait_ends(f.hidden, draws.range(5.0F, 30.0F));
        expected.push_back(f);
    }
    const auto seen = storm.flashes();
    ASSERT_GE(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].shown, expected[i].shown) << i;
        EXPECT_EQ(seen[i].thunder, expected[i].thunder) << i;
        EXPECT_EQ(seen[i].clip, expected[i].clip) << i;
        EXPECT_EQ(seen[i].hidden, expected[i].hidden) << i;
    }
}

TEST(Lightning, KeepsItsDefaultRangesOverManyFlashes) {
    for (std::uint64_t seed : {1U, 2U, 3U, 99U}) {
        Storm storm({"thunder"}, seed);
        const std::int64_t enabled_on = storm.w.world.clock().frame();
        storm.w.step(60 * 600);
        const auto seen = storm.flashes();
        ASSERT_GE(seen.size(), 10U);
        const double first = static_cast<double>(seen[0].shown - enabled_on) / 60.0;
        EXPECT_GE(first, 5.0);
        EXPECT_LE(first, 30.0 + 1.0 / 60.0);
        // Stops before the last flash, which has no successor to measure the darkness against and
        // may not have ended.
        for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
            const double visible = static_cast<double>(seen[i].hidden - seen[i].shown) / 60.0;
            const double after_thunder = static_cast<double>(seen[i].hidden - seen[i].thunder) / 60.0;
            const double dark = static_cast<double>(seen[i + 1].shown - seen[i].hidden) / 60.0;
            // The shortest flash is 0.25 s to the thunder plus 0.05 s after it, 18 frames. The
            // longest is 2 + 0.1 s, and as each of the two waits rounds up by less than a frame,
            // two frames are allowed on top.
            EXPECT_GE(visible, 0.3 - 1e-9);
            EXPECT_LE(visible, 2.1 + 2.0 / 60.0);
            EXPECT_GE(after_thunder, 0.05 - 1e-9);
            EXPECT_LE(after_thunder, 0.1 + 1.0 / 60.0);
            EXPECT_GE(dark, 5.0);
            EXPECT_LE(dark, 30.0 + 1.0 / 60.0);
            EXPECT_EQ(seen[i].clip, "thunder") << "a single clip is always the one played";
        }
    }
}

TEST(Lightning, WithNoThunderKeepsFlashingInSilence) {
    Storm storm({});
    storm.w.step(60 * 300);
    const auto seen = storm.flashes();
    EXPECT_GE(seen.size(), 5U);
    for (const auto& f : seen) {
        EXPECT_EQ(f.thunder, -1);
    }
}

TEST(Lightning, StopsWhenItsObjectGoesInactiveAndStartsAfreshWhenShownAgain) {
    Storm storm({"thunder"});
    storm.w.step(60 * 60);
    const std::size_t before = storm.flashes().size();
    storm.lightning->object().set_active(false);
    storm.w.step(60 * 120);
    EXPECT_EQ(storm.flashes().size(), before);
    storm.lightning->object().set_active(true);
    // The longest first wait is 30 s, so 31 s must bring a flash.
    storm.w.step(60 * 31);
    EXPECT_GT(storm.flashes().size(), before) << "a new loop, whose first flash comes within 30 s";
}

TEST(Lightning, DisablingAndEnablingTheComponentNeverRunsTwoLoops) {
    Storm once({"thunder"}, 5);
    once.w.step(60 * 400);
    Storm toggled({"thunder"}, 5);
    // The constructor has already started a loop, which may have used up a draw. Reseeding while
    // disabled gives the new loop the same first number as the untouched storm; an old loop still
    // running would take draws of its own and change the count.
    toggled.lightning->set_enabled(false);
    toggled.w.world.random().reseed(5);
    toggled.lightning->set_enabled(true);
    toggled.w.step(60 * 400);
    // One loop draws the same numbers as an untouched one, so it flashes as often.
    EXPECT_EQ(toggled.flashes().size(), once.flashes().size());
}

namespace {
// ---- facing the camera -------------------------------------------------------------------------

struct Billboard {
    AmbienceWorld w;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* board = nullptr;
    game::LookAtCamera* look = nullptr;

    // The board stays at the origin with the camera 10 units along +z, so facing it means a
    // forward of (0, 0, 1). The settings are in place before a test takes its first step.
    explicit Billboard(bool only_once, bool set_camera) {
        camera = &w.world.create_object("Camera");
        camera->set_tag("MainCamera");
        camera->set_position({0.0F, 0.0F, 10.0F});
        auto& cam = camera->add_component<engine::Camera>();
        board = &w.world.create_object("Board");
        look = &board->add_component<game::LookAtCamera>();
        look->lookOnlyOnAwake = only_once;
        if (set_camera) {
            look->lookAtCamera = cam.handle<engine::Camera>();
        }
    }
};
}  // namespace

TEST(LookAtCamera, FacesTheSceneMainCameraWhenNoneIsSet) {
    Billboard b(false, false);
    b.w.step();
    EXPECT_NEAR(glm::distance(b.board->forward(), Vec3{0.0F, 0.0F, 1.0F}), 0.0F, 1e-6F);
    // The camera found by its tag is also kept in the component's own handle.
    EXPECT_EQ(b.look->lookAtCamera.get(), b.camera->get_component<engine::Camera>());
}

TEST(LookAtCamera, EveryFrameFollowsTheCameraButOnceKeepsTheFirstFramesTurn) {
    for (const bool once : {false, true}) {
        Billboard b(once, true);
        b.w.step();
        b.camera->set_position({10.0F, 0.0F, 0.0F});
        b.w.step();
        const Vec3 expected = once ? Vec3{0.0F, 0.0F, 1.0F} : Vec3{1.0F, 0.0F, 0.0F};
        EXPECT_NEAR(glm::distance(b.board->forward(), expected), 0.0F, 1e-6F) << once;
    }
}

TEST(LookAtCamera, KeepsWorldUpUp) {
    Billboard b(false, true);
    b.camera->set_position({0.0F, 10.0F, 10.0F});
    b.w.step();
    // A level right axis alone would also fit a board hanging upside down, so the up axis is
    // checked too. With the camera 45 degrees up, up().y should be about 0.71.
    EXPECT_NEAR(b.board->right().y, 0.0F, 1e-6F);
    EXPECT_GT(b.board->up().y, 0.0F);
}

TEST(LookAtCamera, WithNoCameraAnywhereLeavesTheObjectAlone) {
    AmbienceWorld w;
    engine::SceneObject& board = w.world.create_object("Board");
    board.add_component<game::LookAtCamera>();
    w.step(3);
    EXPECT_EQ(board.rotation(), engine::identity_rotation);
}

// ---- scrolling texture ---------------------------------------------------------------------------

TEST(Animationtexture, ScrollsMinusHalfATexturePerSecondOnItsOwnMaterial) {
    AmbienceWorld w;
    auto shared = std::make_shared<engine::Material>(engine::Material{"Water", {}, "water", {0.0F, 0.0F}});
    engine::SceneObject& water = w.world.create_object("Water");
    auto& renderer = water.add_component<engine::Renderer>();
    renderer.materials = {shared};
    water.add_component<game::Animationtexture>();
    w.step(60);
    EXPECT_NEAR(renderer.texture_offset().x, -0.5F, 1e-5F);
    w.step(60);  // 2 s of frames
    EXPECT_NEAR(renderer.texture_offset().x, -1.0F, 1e-5F) << "one whole period: the pattern looks as it began";
    EXPECT_EQ(renderer.texture_offset().y, 0.0F);
    EXPECT_EQ(shared->texture_offset, (glm::vec2{0.0F, 0.0F})) << "the shared material is untouched";
}

TEST(Animationtexture, KeepsCountingWhileTheRendererIsOffAndCatchesUpWhenItIsOn) {
    AmbienceWorld w;
    engine::SceneObject& sign = w.world.create_object("Sign");
    auto& renderer = sign.add_component<engine::Renderer>();
    auto& scroll = sign.add_component<game::Animationtexture>();
    scroll.Animationspeed = Vec3{0.0F, 1.0F, 0.0F};
    w.step(31);
    renderer.set_enabled(false);
    const float held = renderer.texture_offset().y;
    w.step(60);
    EXPECT_EQ(renderer.texture_offset().y, held);
    renderer.set_enabled(true);
    w.step();
    // 31 + 60 + 1 = 92 frames at one texture a second. The offset is not wrapped at 1, and the
    // frames spent with the renderer off count as well.
    EXPECT_NEAR(renderer.texture_offset().y, 92.0F / 60.0F, 1e-5F);
}

// ---- locked rotation -----------------------------------------------------------------------------

TEST(LockRotation, KeepsTheWorldRotationItWasCreatedWithUnderATurningParent) {
    AmbienceWorld w;
    engine::SceneObject& bus = w.world.create_object("Bus");
    engine::SceneObject& sign = w.world.create_object("Sign", &bus);
    sign.set_local_position({0.0F, 3.0F, 0.0F});
    // Set before the component is added, since the rotation at that moment is the one to be held.
    sign.set_rotation(engine::euler_degrees({0.0F, 20.0F, 0.0F}));
    const engine::Quat at_creation = sign.rotation();
    sign.add_component<game::LockRotation>();
    w.step();
    for (int f = 0; f < 90; ++f) {
        bus.set_rotation(engine::euler_degrees({0.0F, 2.0F * static_cast<float>(f), 5.0F}));
        w.step();
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::fabs(glm::dot(sign.rotation(), at_creation)), 1.0F, 1e-5F) << f;
    }
    // Turning about the vertical leaves the sign's height alone; only the 5 degree tilt lowers it,
    // from 3 to about 2.99.
    EXPECT_NEAR(sign.position().y, 3.0F * std::cos(glm::radians(5.0F)), 1e-4F) << "it still rides with its parent";
}

}  // namespace ambience_effects_test
