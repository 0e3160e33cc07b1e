// What a level's render frame shows of the game: the bus the player chose in the garage (its
// model, paint and parts), the night as night, and the stops' cut-scenes framing the bus and its
// passengers as they board and leave.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/extract_frame.h"
#include "game/garage/customizationscript.h"
#include "level_world.h"

namespace level_look_test {

namespace {
using engine::render::Instance;
using engine::render::RenderFrame;
using game::customizationscript;
using game_test::LevelWorld;

// The bus's look in the rows where no paint was both picked and bought.
const engine::Color scene_yellow{0.949F, 0.784F, 0.059F, 1.0F};
const engine::Color red{1.0F, 0.0F, 0.0F, 1.0F};
const engine::Color blue{0.0F, 0.0F, 1.0F, 1.0F};
// 235/255 is about 0.92, so this orange has nearly as much green as red and lies close to the
// scene's yellow.
const engine::Color orange{1.0F, 235.0F / 255.0F, 4.0F / 255.0F, 1.0F};

// The pointer leads into the frame's own list, so the frame must outlive it. It is null when
// nothing at that path is drawn, which callers check before use.
const Instance* instance(const RenderFrame& frame, const std::string& path) {
    for (const Instance& i : frame.instances) {
        if (i.path == path) {
            return &i;
        }
    }
    return nullptr;
}

std::vector<std::string> shown_below(const RenderFrame& frame, const std::string& above) {
    std::vector<std::string> out;
    for (const Instance& i : frame.instances) {
        // The added slash keeps out the parent itself and siblings whose names merely begin the
        // same way. Paths come out in the frame's order, which the rows' part lists must follow.
        if (i.path.starts_with(above + "/")) {
            out.push_back(i.path);
        }
    }
    return out;
}

// The garage as the player reaches it from the menu; its start runs on the next frame.
customizationscript& open_garage(LevelWorld& w) {
    w.start_scene(game::scene_index::menu);
    w.at("/Canvas/Main_Menue_Panel").set_active(true);
    w.at("/Canvas/Main_Menue_Panel/Garage_Button").get_component<engine::Button>()->click();
    w.step();
    return *w.at("/Canvas/Garage_Panel").get_component<customizationscript>();
}

// The level is an index from 0, so 0 means Level_1 in object paths and livery names. It is set
// before the scene starts, so that the start already finds the chosen level.
RenderFrame level_frame(LevelWorld& w, int level) {
    game::Level_Selection::Level_No = level;
    w.start_scene(game::scene_index::gameplay);
    w.step();
    return engine::render::extract_frame(w.world);
}

// Where a point lands through a camera of the frame: inside its view or not. The camera looks
// along its own +z, as the scene's objects face.
bool in_view(const engine::render::CameraView& camera, const engine::Vec3& point) {
    // The left-handed form matches a camera looking along +z, and its clip depth runs from -w to
    // w, which is what the test on z below assumes. glm takes the field of view as the vertical
    // angle, in radians.
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(camera.field_of_view), camera.aspect, camera.near_clip, camera.far_clip);
    // The inverse of the camera's world matrix takes a world point into the camera's own space.
    const glm::vec4 clip = projection * glm::inverse(camera.world_matrix) * glm::vec4(point, 1.0F);
    // Here w is the distance ahead of the camera, so a point behind it fails. Comparing with w
    // avoids dividing by it. With a field of view of 60 degrees, a point 10 m ahead passes up to
    // about 5.8 m above or below the axis.
    return clip.w > 0.0F && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w && std::abs(clip.z) <= clip.w;
}

// The fourth column of a world matrix is its translation.
engine::Vec3 position_of(const Instance& i) { return engine::Vec3{i.world_matrix[3]}; }

const engine::render::CameraView* main_camera(const RenderFrame& frame) {
    for (const auto& c : frame.cameras) {
        if (c.main) {
            return &c;
        }
    }
    return nullptr;
}


// What the cut-scene's camera shows at this moment: the bus, and each passenger shown at its stop,
// in view.
void expect_framed(const RenderFrame& frame, std::size_t passengers) {
    const auto* camera = main_camera(frame);
    // A failed ASSERT leaves this helper but not the test that called it, so the later moments of
    // a cut-scene are still checked.
    ASSERT_NE(camera, nullptr) << "the cut-scene has a main camera";
    EXPECT_EQ(camera->path, "/Pic_Camera");
    const Instance* bus = instance(frame, "/Bus");
    ASSERT_NE(bus, nullptr);
    // The bus's ends as well as its middle: the whole bus is in the picture.
    for (const float along : {-6.0F, 0.0F, 6.0F}) {
        // The point is given in the bus's own space, 1.6 m up and along its length; w = 1 lets the
        // matrix move it as well as turn it, so the check follows the bus whichever way it faces.
        const engine::Vec3 point{bus->world_matrix * glm::vec4(0.0F, 1.6F, along, 1.0F)};
        EXPECT_TRUE(in_view(*camera, point)) << "the bus at " << along << " m along it is out of view";
    }
    // Those waiting at another stop, far off down the road, are not this cut-scene's.
    std::size_t seen = 0;
    for (const Instance& i : frame.instances) {
        // A figure 25 m or more from the bus is neither counted nor required to be in view.
        if (i.mesh == "passenger" && glm::distance(position_of(i), position_of(*bus)) < 25.0F) {
            ++seen;
            EXPECT_TRUE(in_view(*camera, position_of(i) + engine::Vec3{0.0F, 0.9F, 0.0F})) << i.path;
        }
    }
    // An exact count, so 0 means that no passenger is drawn near the bus, not that the check is
    // skipped.
    EXPECT_EQ(seen, passengers) << "passengers shown as figures in the frame";
}

}  // namespace

// ---- the bus the player chose ------------------------------------------------------------------

TEST(ChosenBus, WhatTheGarageStoredIsTheBusOfEveryLevel) {
    struct Row {
        const char* what;
        std::function<void(customizationscript&)> garage;  // empty: the garage never opened
        // The colour of the /Bus instance itself, checked apart from the body's material slots.
        engine::Color look;
        std::optional<engine::Color> body;  // the body's first slot; none: the level's livery as it is
        std::string model;                  // the body's last material; empty: the scene's own slots
        std::vector<std::string> parts;     // the parts shown on the bus
    };
    // A row that never calls CarNumber deals with bus 1. The model's material appears even in the
    // row that only previews a paint, so it does not depend on a purchase; the colour does.
    const std::vector<Row> rows{
        {"a player who never opened the garage", {}, scene_yellow, std::nullopt, "", {}},
        {"bus 1 painted red and bought",
         [](customizationscript& g) {
             // The button previews the colour and the buy call after it takes what is previewed,
             // so the order of the two matters.
             g.redbtn("red");
             g.BuyMethodpaint();
         },
         red, red, "Bus_Model_1", {}},
        {"red bought, then blue bought: the later paint in the garage's order",
         [](customizationscript& g) {
             g.redbtn("red");
             g.BuyMethodpaint();
             g.bluebtn("blue");
             g.BuyMethodpaint();
         },
         blue, blue, "Bus_Model_1", {}},
        {"red only previewed, never bought", [](customizationscript& g) { g.redbtn("red"); }, scene_yellow,
         std::nullopt, "Bus_Model_1", {}},
        {"bus 3 bought in orange",
         [](customizationscript& g) {
             // The bus is chosen before the paint is bought; without this call the purchase would
             // be for bus 1.
             g.CarNumber(3);
             g.orangebtn("orange");
             g.BuyMethodpaint();
         },
         orange, orange, "Bus_Model_3", {}},
        {"hood 3 and grill light 2 bought for bus 1",
         [](customizationscript& g) {
             // Each family of parts has its own preview and buy call and its own form of value:
             // "hood3" shows Hood_3, "btn2" shows Grill_Light_2.
             g.ButtonFunctionhood("hood3");
             g.BuyMethodhoods();
             g.ButtonFunctiongrilllights("btn2");
             g.BuyMethodgrills();
         },
         scene_yellow, std::nullopt, "Bus_Model_1",
         {"/Bus/Parts/Hoods/Hood_3", "/Bus/Parts/Grill_Lights/Grill_Light_2"}},
        {"parts bought for bus 1, then bus 2 bought: parts fit bus 1 only",
         [](customizationscript& g) {
             g.ButtonFunctionhood("hood2");
             g.BuyMethodhoods();
             g.CarNumber(2);
             g.BuyMethodpaint();
         },
         scene_yellow, std::nullopt, "Bus_Model_2", {}},
    };
    for (const Row& row : rows) {
        for (const int level : {0, 1}) {
            SCOPED_TRACE(std::string(row.what) + ", level index " + std::to_string(level));
            // A new world for every row and level, so no purchase carries over into the next
            // check.
            LevelWorld w;
            // Set before the garage opens; the purchases in the rows are paid out of this balance.
            w.world.settings().set_int("coin", 5000);
            // An empty std::function tests false, and calling it would throw.
            if (row.garage) {
                row.garage(open_garage(w));
            }
            const RenderFrame frame = level_frame(w, level);
            const Instance* bus = instance(frame, "/Bus");
            const Instance* body = instance(frame, "/Bus/Body");
            ASSERT_NE(bus, nullptr);
            ASSERT_NE(body, nullptr);
            ASSERT_FALSE(body->materials.empty());
            EXPECT_EQ(bus->color, row.look);
            const std::string livery = "Bus_Level_" + std::to_string(level + 1);
            EXPECT_TRUE(body->materials.front().name.starts_with(livery)) << body->materials.front().name;
            if (row.body) {
                EXPECT_EQ(body->materials.front().color, *row.body);
            } else {
                // A default Color in the first slot means that the livery carries no paint.
                EXPECT_EQ(body->materials.front().color, engine::Color{});
            }
            // With no model expected this compares two empty strings and passes, so the slot count
            // below does the work: 2 slots as the scene has them, 3 with the model's added.
            EXPECT_EQ(row.model.empty() ? std::string() : body->materials.back().name, row.model);
            EXPECT_EQ(body->materials.size(), row.model.empty() ? 2U : 3U);
            EXPECT_EQ(shown_below(frame, "/Bus/Parts"), row.parts);
        }
    }
}

TEST(ChosenBus, ThePaintStaysOnWhenTheLevelChangesTheBodysTexture) {
    LevelWorld w;
    customizationscript& garage = open_garage(w);
    garage.greenbtn("green");
    garage.BuyMethodpaint();
    // Called to start the level; the frame it returns is from before the texture change and is
    // dropped.
    level_frame(w, 2);
    w.game_play().Bus_texture_2();
    w.step();
    const RenderFrame frame = engine::render::extract_frame(w.world);
    const Instance* body = instance(frame, "/Bus/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->materials.front().name.starts_with("Bus_Texture_2")) << body->materials.front().name;
    // The first slot now has another material, yet the green bought in the garage must still be on
    // it.
    EXPECT_EQ(body->materials.front().color, (engine::Color{0.0F, 1.0F, 0.0F, 1.0F}));
    EXPECT_EQ(body->materials.back().name, "Bus_Model_1") << "the model's slot stays";
}

// ---- night -------------------------------------------------------------------------------------

TEST(NightLook, TheNightTriggerMakesTheFrameSayNight) {
    game_test::DrivingWorld w(1);
    // Taken before the trigger is entered, so both frames come from the same world and differ by
    // what the trigger did.
    const RenderFrame day = engine::render::extract_frame(w.world);
    // Index 1 given to the world above is Level_2 in the scene's paths.
    w.enter(w.at("/Levels/Level_2/Triggers/Night"));
    w.step();
    const RenderFrame night = engine::render::extract_frame(w.world);
    const auto sun = [](const RenderFrame& f) {
        for (const auto& l : f.lights) {
            if (l.path == "/Directional Light") {
                return l;
            }
        }
        // A lambda that returns a value cannot use ASSERT, so a missing sun is recorded as a
        // failure and a default light lets the test go on.
        ADD_FAILURE() << "no sun in the frame";
        return engine::render::LightView{};
    };
    EXPECT_GE(sun(day).intensity, 1.0F);
    EXPECT_LE(sun(night).intensity, 0.3F) << "the window darkens by one minus the sun";
    EXPECT_GT(sun(night).color.b, sun(night).color.r) << "moonlight is cool";
    // Must be an ASSERT: the lines below dereference the optional.
    ASSERT_TRUE(night.sky.material.has_value());
    EXPECT_EQ(night.sky.material->name, "Night");
    EXPECT_LT(night.sky.material->color.r + night.sky.material->color.g + night.sky.material->color.b, 0.5F);
    int lamps = 0;
    for (const auto& l : night.lights) {
        if (l.path.starts_with("/Street_Lights/")) {
            ++lamps;
            EXPECT_GT(l.intensity, 0.0F);
            EXPECT_GT(l.color.r, l.color.b) << "street lamps are warm";
        }
    }
    EXPECT_EQ(lamps, 4);
}

// ---- the stops' cut-scenes ---------------------------------------------------------------------

TEST(StopCutScene, ThePickupFramesTheBusAndThePassengersWalkingToIt) {
    for (const int level : {0, 4}) {
        SCOPED_TRACE(level);
        game_test::DrivingWorld w(level);
        w.enter(w.at("/Levels/Level_" + std::to_string(level + 1) + "/Start_Parking_Point/Pick_Point"));
        // Before the door opens, while they walk, and as the last reaches the door.
        double at = 0.0;
        // These are seconds since the bus entered, while run_seconds takes a length of time, so
        // the loop runs the differences: 1, 8, 4, 7 and 5 seconds.
        for (const double t : {1.0, 9.0, 13.0, 20.0, 25.0}) {
            w.run_seconds(t - at);
            at = t;
            SCOPED_TRACE(t);
            expect_framed(engine::render::extract_frame(w.world), 4);
        }
        w.run_seconds(27.0 - at);  // on board: the passengers are gone from the street
        expect_framed(engine::render::extract_frame(w.world), 0);
    }
}

TEST(StopCutScene, TheFinishFramesTheBusAndThePassengersLeavingIt) {
    for (const int level : {1, 7}) {
        SCOPED_TRACE(level);
        game_test::DrivingWorld w(level);
        w.enter(w.at("/Levels/Level_" + std::to_string(level + 1) + "/End_Parking_Point/End_Point"));
        w.run_seconds(1.0);
        // One second in, the bus must already be framed while nobody has stepped out yet.
        expect_framed(engine::render::extract_frame(w.world), 0);
        // 11 seconds more, so 12 since the bus entered the stop.
        w.run_seconds(11.0);
        expect_framed(engine::render::extract_frame(w.world), 4);
    }
}

}  // namespace level_look_test
