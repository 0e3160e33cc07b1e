// The view from above draws what the scene data says a thing is, never what its name suggests: a
// Look makes a road, a stop or a passenger of an object called anything, an object called "Route"
// or "Passenger_1" without one is nothing, and the weather and a screen's camera come from their
// data alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <imgui.h>

#include "app/window/view/view_frame.h"
#include "app/window/view/view_world.h"
#include "common/test_world.h"
#include "engine/components/animator.h"
#include "engine/components/layout.h"
#include "engine/components/rendering.h"
#include "engine/core/scene_object.h"
#include "engine/render/look.h"

namespace window_view_world_test {
namespace {

constexpr engine::Color view_world_marked{0.2F, 0.6F, 0.4F, 1.0F};
constexpr ImU32 view_world_marked_colour = IM_COL32(51, 153, 102, 255);

// Dear ImGui with its default font, which labels are measured with, inside one frame.
class ViewWorldImGui {
public:
    ViewWorldImGui() : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->AddFontDefault();
        io.Fonts->Build();
        io.DisplaySize = {800.0F, 600.0F};
        ImGui::NewFrame();
    }
    ViewWorldImGui(const ViewWorldImGui&) = delete;
    ViewWorldImGui& operator=(const ViewWorldImGui&) = delete;
    ~ViewWorldImGui() {
        ImGui::EndFrame();
        ImGui::DestroyContext(context_);
    }

private:
    ImGuiContext* context_;
};

// The world drawn from above round the origin: the colours of its vertices.
std::vector<ImU32> view_world_colours(const engine::World& world) {
    const ViewWorldImGui imgui;
    ImDrawList draw(ImGui::GetDrawListSharedData());
    draw.AddDrawCmd();
    const app::window::ViewFrame view{{800.0F, 600.0F}, {0.0F, 0.0F, 0.0F}, 4.0F};
    app::window::draw_world(world, app::window::world_frame(world), draw, view, {});
    std::vector<ImU32> colours;
    for (const ImDrawVert& v : draw.VtxBuffer) {
        colours.push_back(v.col);
    }
    return colours;
}

bool view_world_shows(const engine::World& world, ImU32 colour) {
    const auto colours = view_world_colours(world);
    return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

// An object with two children a few metres apart, as a road or a row of arrows is laid out.
engine::SceneObject& view_world_thing(fixtures::TestWorld& t, const std::string& name) {
    engine::SceneObject& o = t.object(name);
    t.object("A", &o).set_position({0.0F, 0.0F, -10.0F});
    t.object("B", &o).set_position({0.0F, 0.0F, 10.0F});
    return o;
}

}  // namespace

struct LookCase {
    std::string kind;
    std::string name;  // one that no old naming rule would take for it
};

class ViewWorldLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(ViewWorldLook, DrawsWhatItsLookSaysWhateverItIsCalledAndNothingWithoutOne) {
    fixtures::TestWorld t;
    engine::SceneObject& thing = view_world_thing(t, GetParam().name);
    t.step();
    EXPECT_TRUE(view_world_colours(t.world).empty()) << "without a Look, " << GetParam().name << " is nothing";

    auto& look = thing.add_component<engine::Look>();
    look.kind = GetParam().kind;
    look.color = view_world_marked;
    look.label = "Harbour Front";
    t.step();
    EXPECT_TRUE(view_world_shows(t.world, view_world_marked_colour)) << GetParam().kind;

    thing.set_active(false);
    t.step();
    EXPECT_FALSE(view_world_shows(t.world, view_world_marked_colour)) << "an inactive " << GetParam().kind;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ViewWorldLook,
                         ::testing::Values(LookCase{"road", "Boulevard"}, LookCase{"route_arrows", "Guides"},
                                           LookCase{"parking", "Bay"}, LookCase{"check_point", "Gate"},
                                           LookCase{"stop", "Harbour"}, LookCase{"landmark", "Tower"},
                                           LookCase{"toll", "Plaza"}, LookCase{"figure", "Someone"},
                                           LookCase{"passenger", "Traveller"}, LookCase{"bus", "Coach"}),
                         [](const ::testing::TestParamInfo<LookCase>& param) { return param.param.kind; });

// The names the view once went by, each on an object with what used to go with it.
TEST(ViewWorldNames, AnObjectNamedAsTheOldRulesWantedDrawsNothingWithoutALook) {
    fixtures::TestWorld t;
    view_world_thing(t, "Route");
    view_world_thing(t, "Arrows");
    t.object("Start_Parking_Point");
    t.object("Dubai_Station");
    t.object("Burj_Khalifa").set_tag("Burj_Khalifa");
    t.object("Check_Point").set_tag("Check_Point");
    t.object("Passenger_1").add_component<engine::Animator>();
    engine::SceneObject& walker = t.object("Man");
    t.object("Body", &walker).add_component<engine::Renderer>();
    t.step();
    EXPECT_TRUE(view_world_colours(t.world).empty());
}

TEST(ViewWorldWeather, TheSkyDoesWhatAShownWeatherSaysWhateverItIsCalled) {
    fixtures::TestWorld t;
    engine::SceneObject& clouds = t.object("Clouds");
    engine::SceneObject& rain_named = t.object("Rain_particles");
    t.step();
    const auto ground = [&] {
        const ViewWorldImGui imgui;
        ImDrawList draw(ImGui::GetDrawListSharedData());
        draw.AddDrawCmd();
        return app::window::draw_weather(app::window::world_frame(t.world), draw, {800.0F, 600.0F}, 0,
                                         app::window::ground_colour);
    };
    EXPECT_EQ(ground(), app::window::ground_colour) << "a name alone brings no rain";

    clouds.add_component<engine::Weather>().rain = 1.0F;
    t.step();
    const ImU32 rainy = ground();
    EXPECT_NE(rainy, app::window::ground_colour);

    auto& flash = rain_named.add_component<engine::Weather>();
    flash.flash = true;
    t.step();
    EXPECT_NE(ground(), rainy) << "a flash whitens the sky";

    clouds.set_active(false);
    rain_named.set_active(false);
    t.step();
    EXPECT_EQ(ground(), app::window::ground_colour) << "weather not shown does nothing";
}

TEST(ViewWorldCamera, AScreensCameraIsOneBelowARootThatHoldsScreensWhateverItIsCalled) {
    fixtures::TestWorld t;
    engine::SceneObject& street = t.object("Main Camera");
    street.set_tag("MainCamera");
    street.set_position({500.0F, 10.0F, 0.0F});
    street.add_component<engine::Camera>();
    engine::SceneObject& canvas = t.object("Canvas");  // named as a screen, holding none
    engine::SceneObject& decoy = t.object("Canvas_Camera", &canvas);
    decoy.set_position({-500.0F, 10.0F, 0.0F});
    decoy.add_component<engine::Camera>();
    engine::SceneObject& shop = t.object("Shop");
    shop.add_component<engine::RectTransform>();
    engine::SceneObject& shop_camera = t.object("Shop_Camera", &shop);
    shop_camera.set_position({0.0F, 10.0F, 0.0F});
    shop_camera.set_rotation(engine::euler_degrees({90.0F, 0.0F, 0.0F}));  // straight down
    shop_camera.add_component<engine::Camera>();
    t.step();
    const auto centre_x = [&] {
        return app::window::follow_camera(t.world, app::window::world_frame(t.world), {800.0F, 600.0F}).centre.x;
    };
    EXPECT_NEAR(centre_x(), 0.0F, 1e-3F);

    shop.set_active(false);
    t.step();
    EXPECT_NEAR(centre_x(), 500.0F, 1e-3F) << "the main camera, not the one a name calls a screen's";
}

}  // namespace window_view_world_test
