// The render frame read from a world: cameras, instances, lights and sky from the world's objects,
// the UI's draw list from its screens, each in hierarchy order, active objects only; and the frame
// as the JSON a dump holds.

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_world.h"
#include "engine/components/layout.h"
#include "engine/components/rendering.h"
#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "engine/render/extract_frame.h"
#include "engine/render/frame_json.h"
#include "engine/render/look.h"

namespace engine::render_frame_test {

namespace {
using fixtures::TestWorld;
using render::RenderFrame;

// Gives whatever material it builds the same texture offset of 0.25 and 0.5, two values a float
// holds exactly; the JSON test reads them back as texture_offset.
MaterialRef material(std::string name, Color color, std::string texture) {
    return std::make_shared<Material>(Material{std::move(name), color, std::move(texture), {0.25F, 0.5F}});
}

// A camera, a light, a bus with a painted renderer, a canvas with a picture, a title and a button
// with its label; and, inactive, a renderer in the world and a button on the screen.
void build_fixture(TestWorld& w) {
    // Tests read the frame built from this by index (ui[2] is Play, lights[1] is Sun), so a drawn
    // object or a light inserted before another one shifts those indices and breaks their
    // expectations.
    SceneObject& camera_object = w.object("Main Camera");
    camera_object.set_tag("MainCamera");
    camera_object.set_position({0.0F, 2.0F, -5.0F});
    w.object("Lights").add_component<Light>();  // an object of the world with no look of its own
    SceneObject& sun = w.object("Sun", w.world.find_path("/Lights"));
    auto& light = sun.add_component<Light>();
    light.intensity = 0.8F;
    light.color = Color{1.0F, 0.9F, 0.7F, 1.0F};
    // The draw order is left alone and the camera test expects it to be 0; the two values set
    // below are the ones read back as the projection.
    auto& camera = camera_object.add_component<Camera>();
    camera.field_of_view = 50.0F;
    camera.near_clip = 0.3F;

    SceneObject& bus = w.object("Bus");
    bus.set_position({3.0F, 0.0F, 4.0F});
    // The bus is not rotated, so the scale of 2 stands by itself in world_matrix[0][0], and the
    // position stays in column 3 as 3, 0, 4.
    bus.set_local_scale(Vec3{2.0F});
    bus.add_component<Renderer>().set_materials({material("Paint", Color{0.9F, 0.1F, 0.1F, 1.0F}, "bus_body")});
    SceneObject& parked = w.object("Parked");
    parked.add_component<Renderer>().set_materials({material("Grey", Color{}, "")});
    parked.set_active(false);

    SceneObject& canvas = w.object("Canvas");
    // Neither Canvas nor Menu is given anything to draw, so the expected lists have no line for
    // them, only for what lies below.
    SceneObject& menu = w.object("Menu", &canvas);
    menu.add_component<RectTransform>().size = Vec3{400.0F, 300.0F, 0.0F};
    // The same component that makes the bus an instance makes a quad here, because this object
    // lies under the canvas. It has no RectTransform and takes the menu's rectangle.
    w.object("Logo", &menu).add_component<Renderer>().set_materials({material("Logo", Color{}, "logo")});
    w.object("Title", &menu).add_component<Text>().set_text("Bus Driver");
    SceneObject& play = w.object("Play", &menu);
    play.add_component<Button>().interactable = false;
    w.object("Label", &play).add_component<Text>().set_text("Play");
    // Created after Play, so when a test turns it on, its button and label come last in the draw
    // list.
    SceneObject& secret = w.object("Secret", &menu);
    secret.add_component<Button>();
    w.object("Label", &secret).add_component<Text>().set_text("Hidden");
    // Only the button's own object is switched off. Its label stays active in itself but is left
    // out of the frame with its parent, and returns when the parent does.
    secret.set_active(false);

    // The sky is part of the world's state and belongs to no object, so it has no path in the
    // frame.
    w.world.state().sky = material("Sky_Day", Color{0.4F, 0.6F, 1.0F, 1.0F}, "sky_day");
    w.step();
}

// One draw list item cut down to three strings, so that a whole list can be compared in one
// expectation, with order, length and content checked together.
struct UiLine {
    std::string kind;
    std::string path;
    std::string detail;  // a quad's widget, a run's text

    // Comparing two vectors of lines with EXPECT_EQ needs this; the default compares all three
    // strings.
    friend bool operator==(const UiLine&, const UiLine&) = default;
};

std::vector<UiLine> ui_lines(const RenderFrame& frame) {
    std::vector<UiLine> lines;
    for (const auto& item : frame.ui) {
        // get_if gives null when the variant holds another alternative, so the branches try one
        // kind after the other without throwing.
        if (const auto* quad = std::get_if<render::UiQuad>(&item)) {
            lines.push_back({"quad", quad->path, quad->widget});
        } else if (const auto* run = std::get_if<render::UiTextRun>(&item)) {
            lines.push_back({"text_run", run->path, run->text});
        } else {
            // A nine-slice or a clip rectangle lands here. It still takes a line, so an item of an
            // unexpected kind makes the comparison fail instead of dropping out unseen.
            lines.push_back({"other", "", ""});
        }
    }
    return lines;
}
}  // namespace

TEST(RenderFrame, TheScreensDrawListHoldsItsActiveObjectsInHierarchyOrderWithTheirValues) {
    TestWorld w;
    build_fixture(w);
    const RenderFrame frame = render::extract_frame(w.world, {1280, 720});

    const std::vector<UiLine> expected{
        {"quad", "/Canvas/Menu/Logo", "Image"},
        {"text_run", "/Canvas/Menu/Title", "Bus Driver"},
        {"quad", "/Canvas/Menu/Play", "Button"},
        {"text_run", "/Canvas/Menu/Play/Label", "Play"},
    };
    EXPECT_EQ(ui_lines(frame), expected);
    // The comparison above lets the test go on after a failure; this one stops it, so the fixed
    // indices below are not read from a shorter list.
    ASSERT_EQ(frame.ui.size(), expected.size());
    const auto& logo = std::get<render::UiQuad>(frame.ui[0]);
    // Stops the test before an empty optional is dereferenced on the next line.
    ASSERT_TRUE(logo.material.has_value());
    EXPECT_EQ(logo.material->texture, "logo");
    EXPECT_FALSE(std::get<render::UiQuad>(frame.ui[2]).interactable);
    EXPECT_EQ(std::get<render::UiQuad>(frame.ui[2]).control, "/Canvas/Menu/Play");
    EXPECT_EQ(logo.control, "") << "a picture beside the button, not on it";

    // Objects without a rectangle of their own fill their parent's: the menu's 400 by 300, in the
    // middle of the surface, at the reference size one pixel a reference pixel.
    const RenderFrame reference = render::extract_frame(w.world, {1920, 1080});
    const auto& at_reference = std::get<render::UiQuad>(reference.ui[0]);
    // Centred on the surface: (1920 - 400) / 2 = 760 across and (1080 - 300) / 2 = 390 down.
    EXPECT_EQ(at_reference.rect.x, 760.0F);
    EXPECT_EQ(at_reference.rect.y, 390.0F);
    EXPECT_EQ(at_reference.rect.width, 400.0F);
    EXPECT_EQ(at_reference.rect.height, 300.0F);
    // The title has no rectangle of its own either, so its height is the menu's 300 and not one
    // measured from its text.
    EXPECT_EQ(std::get<render::UiTextRun>(reference.ui[1]).rect.height, 300.0F);
    // This logo is still the one from the 1280 by 720 frame: 400 * 720 / 1080 is about 266.67,
    // which a float can only round, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(logo.rect.width, 400.0F * 720.0F / 1080.0F) << "scaled with the height";
}

TEST(RenderFrame, TheWorldsCamerasLightsInstancesAndSkyCarryTheirValues) {
    TestWorld w;
    build_fixture(w);
    const RenderFrame frame = render::extract_frame(w.world, {1280, 720});
    // The frame carries the world's own count of frames, whatever number that has reached after
    // the fixture's step.
    EXPECT_EQ(frame.frame, w.frame());
    EXPECT_EQ(frame.viewport.width, 1280);

    ASSERT_EQ(frame.cameras.size(), 1U);
    const auto& camera = frame.cameras[0];
    EXPECT_EQ(camera.path, "/Main Camera");
    EXPECT_TRUE(camera.main);
    EXPECT_EQ(camera.draw_order, 0);
    EXPECT_EQ(camera.field_of_view, 50.0F);
    EXPECT_FLOAT_EQ(camera.aspect, 1280.0F / 720.0F);
    EXPECT_EQ(camera.viewport.height, 720);
    // The first index is the column and the second the row: column 3 holds the translation, so
    // [3][2] is the camera's z.
    EXPECT_EQ(camera.world_matrix[3][2], -5.0F);

    ASSERT_EQ(frame.lights.size(), 2U);
    EXPECT_EQ(frame.lights[0].path, "/Lights");
    EXPECT_EQ(frame.lights[1].path, "/Lights/Sun") << "a child after its parent";
    // Exact equality holds because the value is carried over without arithmetic; both sides are
    // the same float 0.8F.
    EXPECT_EQ(frame.lights[1].intensity, 0.8F);
    EXPECT_EQ(frame.lights[1].color, (Color{1.0F, 0.9F, 0.7F, 1.0F}));

    // The canvas's picture is the draw list's, the parked bus inactive: only the bus is an instance.
    ASSERT_EQ(frame.instances.size(), 1U);
    const auto& bus = frame.instances[0];
    EXPECT_EQ(bus.path, "/Bus");
    // The bus has a renderer but no Look, and the mesh name comes from the Look's kind, so it is
    // empty.
    EXPECT_EQ(bus.mesh, "");
    EXPECT_EQ(bus.world_matrix[3][0], 3.0F);
    EXPECT_EQ(bus.world_matrix[3][2], 4.0F);
    EXPECT_EQ(bus.world_matrix[0][0], 2.0F) << "the scale";
    ASSERT_EQ(bus.materials.size(), 1U);
    EXPECT_EQ(bus.materials[0].name, "Paint");
    EXPECT_EQ(bus.materials[0].color, (Color{0.9F, 0.1F, 0.1F, 1.0F}));

    ASSERT_TRUE(frame.sky.material.has_value());
    EXPECT_EQ(frame.sky.material->texture, "sky_day");
}

TEST(RenderFrame, WhatAThingIsAndWhatTheSkyDoesComeFromTheirComponentsNotTheirNames) {
    TestWorld w;
    SceneObject& stop = w.object("Anything");
    // This object gets no renderer, so the instance found below can only come from the Look.
    auto& look = stop.add_component<Look>();
    look.kind = "stop";
    look.size = Vec3{4.0F, 3.0F, 2.0F};
    look.label = "Al Ghubaiba";
    SceneObject& rain = w.object("Clouds");
    rain.add_component<Weather>().rain = 0.7F;
    SceneObject& flash = w.object("Bright");
    // Rain and lightning sit on two different objects, so the weather at the end of the test, rain
    // 0.7 with a flash, has to be gathered from both.
    flash.add_component<Weather>().flash = true;
    flash.set_active(false);
    w.step();
    RenderFrame frame = render::extract_frame(w.world);
    ASSERT_EQ(frame.instances.size(), 1U) << "a look without a renderer is still a thing of the world";
    EXPECT_EQ(frame.instances[0].mesh, "stop");
    EXPECT_EQ(frame.instances[0].label, "Al Ghubaiba");
    EXPECT_EQ(frame.instances[0].size, (Vec3{4.0F, 3.0F, 2.0F}));
    EXPECT_FLOAT_EQ(frame.weather.rain, 0.7F);
    EXPECT_FALSE(frame.weather.flash) << "its object is hidden";
    flash.set_active(true);
    w.step();
    frame = render::extract_frame(w.world);
    EXPECT_TRUE(frame.weather.flash);
    const Json json = Json::parse(render::frame_json_text(frame));
    // The whole object is compared, so a missing or an extra member fails too. Fog was set by
    // nobody and reads 0.
    EXPECT_EQ(json["weather"], (Json{{"rain", 0.7}, {"flash", true}, {"fog", 0.0}}));
    EXPECT_EQ(json["instances"][0]["mesh"], "stop");
}

TEST(RenderFrame, ARoadAndARowOfArrowsCarryTheirActiveChildrenAsPoints) {
    TestWorld w;
    SceneObject& route = w.object("Route");
    route.add_component<Look>().kind = "road";
    SceneObject& shop = w.object("Shop");
    shop.add_component<Look>().kind = "building";
    // Both parents get children at the same three places, so the building shows that having
    // children is not enough to be given points.
    for (const float z : {0.0F, 10.0F, 20.0F}) {
        w.object("P" + std::to_string(static_cast<int>(z)), &route).set_position(Vec3{1.0F, 0.0F, z});
        w.object("Q" + std::to_string(static_cast<int>(z)), &shop).set_position(Vec3{1.0F, 0.0F, z});
    }
    // Hiding the middle child leaves z 0 and 20, which shows that the rest keep their order and no
    // gap is left between them.
    w.world.find_path("/Route/P10")->set_active(false);
    w.step();
    const RenderFrame frame = render::extract_frame(w.world);
    // Found by mesh and not by index, so the test does not depend on where the road stands among
    // the instances.
    const auto road = std::find_if(frame.instances.begin(), frame.instances.end(), [](const auto& i) { return i.mesh == "road"; });
    ASSERT_NE(road, frame.instances.end());
    EXPECT_EQ(road->points, (std::vector<Vec3>{{1.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 20.0F}})) << "the hidden one left out";
    for (const auto& item : frame.instances) {
        EXPECT_TRUE(item.mesh == "road" || item.points.empty()) << item.path << ": only a road or arrows have points";
    }
}

TEST(RenderFrame, AnObjectOrComponentThatIsOffDrawsNothingAndTheNextFrameSaysSo) {
    TestWorld w;
    build_fixture(w);
    // Here the component is turned off while its object stays active; the next line turns off a
    // whole object. Both must vanish from the frame.
    w.world.find_path("/Canvas/Menu/Title")->get_component<Text>()->set_enabled(false);
    w.world.find_path("/Lights/Sun")->set_active(false);
    w.world.find_path("/Canvas/Menu/Secret")->set_active(true);
    w.step();
    const RenderFrame frame = render::extract_frame(w.world);
    const std::vector<UiLine> expected{
        {"quad", "/Canvas/Menu/Logo", "Image"},
        {"quad", "/Canvas/Menu/Play", "Button"},
        {"text_run", "/Canvas/Menu/Play/Label", "Play"},
        {"quad", "/Canvas/Menu/Secret", "Button"},
        {"text_run", "/Canvas/Menu/Secret/Label", "Hidden"},
    };
    EXPECT_EQ(ui_lines(frame), expected);
    ASSERT_EQ(frame.lights.size(), 1U);
    EXPECT_EQ(frame.lights[0].path, "/Lights");
}

TEST(RenderFrame, TheJsonFormCarriesTheFramesValuesInShortestFloats) {
    TestWorld w;
    build_fixture(w);
    const std::string text = render::frame_json_text(render::extract_frame(w.world));
    const Json json = Json::parse(text);

    EXPECT_EQ(json["frame"], w.frame());
    // No size was passed to extract_frame, so this is its default surface, which is also the
    // reference size: the menu's width below stays 400.
    EXPECT_EQ(json["viewport"], (Json{{"width", 1920}, {"height", 1080}}));
    const Json& camera = json["cameras"][0];
    EXPECT_EQ(camera["path"], "/Main Camera");
    EXPECT_EQ(camera["projection"]["field_of_view"], 50.0);
    // 0.3F widened to a double is about 0.300000012 and would not equal 0.3; it does because the
    // text holds the shortest digits that give the float back.
    EXPECT_EQ(camera["projection"]["near_clip"], 0.3) << "a float written as its own digits";
    EXPECT_EQ(camera["world_matrix"][3], (Json{0.0, 2.0, -5.0, 1.0})) << "a matrix as its columns";
    const Json& bus = json["instances"][0];
    EXPECT_EQ(bus["path"], "/Bus");
    EXPECT_EQ(bus["materials"][0]["color"], (Json{0.9, 0.1, 0.1, 1.0}));
    EXPECT_EQ(bus["materials"][0]["texture_offset"], (Json{0.25, 0.5}));
    EXPECT_EQ(json["lights"][1]["intensity"], 0.8);
    EXPECT_EQ(json["sky"]["material"]["name"], "Sky_Day");
    // Looks at the raw text, since parsing would hide how the number was spelled. It also fixes
    // the compact form, with no space after the colon.
    EXPECT_NE(text.find("\"near_clip\":0.3,"), std::string::npos) << text;

    ASSERT_EQ(json["ui"].size(), 4U);
    EXPECT_EQ(json["ui"][0]["kind"], "quad");
    EXPECT_EQ(json["ui"][0]["widget"], "Image");
    EXPECT_EQ(json["ui"][0]["rect"]["width"], 400.0);
    EXPECT_EQ(json["ui"][2]["interactable"], false);
    EXPECT_EQ(json["ui"][3]["path"], "/Canvas/Menu/Play/Label");
    EXPECT_EQ(json["ui"][3]["text"], "Play");
    // The same world writes the same text.
    EXPECT_EQ(render::frame_json_text(render::extract_frame(w.world)), text);
}

TEST(RenderFrame, EveryKindOfUiItemIsWrittenWithItsKindAndPath) {
    // An item with the name its kind must have in the JSON.
    struct Case {
        render::UiItem item;
        std::string kind;
    };
    const render::UiRect rect{0.0F, 0.0F, 10.0F, 20.0F};
    render::UiQuad slider;
    slider.path = "/C/Slider";
    slider.widget = "Slider";
    slider.rect = rect;
    slider.value = 0.5F;
    render::UiNineSlice box;
    box.path = "/C/Box";
    box.rect = rect;
    box.material = render::MaterialLook{"Box", Color{}, "box", {}};
    box.border = 8.0F;
    render::UiTextRun words;
    words.path = "/C/Words";
    words.rect = rect;
    words.text = "Hello";
    words.word_wrap = true;
    const std::vector<Case> cases{
        {slider, "quad"},
        {box, "nine_slice"},
        {words, "text_run"},
        {render::UiClipRect{"/C/Clip", rect}, "clip_rect"},
    };
    // Filled by hand without a world: the writer needs only the frame, and the fixture's screen
    // yields just quads and text runs.
    RenderFrame frame;
    for (const Case& c : cases) {
        frame.ui.push_back(c.item);
    }
    const Json json = Json::parse(render::frame_json_text(frame));
    ASSERT_EQ(json["ui"].size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(json["ui"][i]["kind"], cases[i].kind);
        // The generic lambda is compiled for each alternative of the variant, so a new kind of
        // item without a path stops the build here.
        EXPECT_EQ(json["ui"][i]["path"], std::visit([](const auto& item) { return item.path; }, cases[i].item));
        EXPECT_EQ(json["ui"][i]["rect"]["height"], 20.0) << cases[i].kind;
    }
    // One value particular to each of the first three kinds; a clip rectangle has only its path
    // and rectangle.
    EXPECT_EQ(json["ui"][0]["value"], 0.5);
    EXPECT_EQ(json["ui"][1]["border"], 8.0);
    EXPECT_EQ(json["ui"][2]["word_wrap"], true);
}

}  // namespace engine::render_frame_test
