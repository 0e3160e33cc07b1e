// The garage's parts on the bus from above: an accessory variant is drawn exactly while its object
// is active, where it sits on the bus and turned with it, in its renderer's colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <imgui.h>

#include "app/window/view/view_bus.h"
#include "app/window/view/view_frame.h"
#include "app/window/view/view_world.h"
#include "common/test_world.h"
#include "engine/components/layout.h"
#include "engine/components/rendering.h"
#include "engine/core/scene_object.h"
#include "engine/render/look.h"

namespace window_view_bus_test {
namespace {

constexpr ImU32 view_bus_hood_1 = IM_COL32(255, 0, 0, 255);
constexpr ImU32 view_bus_hood_2 = IM_COL32(0, 255, 0, 255);

// Dear ImGui's shared drawing data, without a display or a font.
class ViewBusImGui {
public:
    ViewBusImGui() : context_(ImGui::CreateContext()) {}
    ViewBusImGui(const ViewBusImGui&) = delete;
    ViewBusImGui& operator=(const ViewBusImGui&) = delete;
    ~ViewBusImGui() { ImGui::DestroyContext(context_); }

private:
    ImGuiContext* context_;
};

engine::Renderer& view_bus_renderer(engine::SceneObject& o, const std::string& material, ImU32 colour) {
    auto& r = o.add_component<engine::Renderer>();
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    r.set_materials({std::make_shared<engine::Material>(engine::Material{material, {c.x, c.y, c.z, c.w}, {}, {}})});
    return r;
}

// The bus's parts as the render frame shows them; none when no bus is shown.
std::vector<app::window::BusPart> view_bus_parts(const engine::World& world) {
    const auto frame = app::window::world_frame(world);
    const auto& items = frame.instances;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].mesh == "bus") {
            return app::window::bus_look(std::span(items).subspan(i, app::window::count_below(items, i) + 1)).parts;
        }
    }
    return {};
}

engine::render::MaterialLook view_bus_material(const std::string& name, const std::string& texture,
                                               engine::Color colour = {}) {
    return {name, colour, texture, {}};
}

// The gameplay bus as the scene data builds it, with a hood family of two variants, the first on,
// and a rider on board.
class WindowViewBus : public ::testing::Test {
protected:
    WindowViewBus() {
        bus.add_component<engine::Look>().kind = "bus";
        auto& livery = body.add_component<engine::Renderer>();
        livery.set_materials({std::make_shared<engine::Material>(engine::Material{"Bus_Level_1", {}, "bus_livery_1", {}})});
        rider.add_component<engine::Look>().kind = "passenger";
        view_bus_renderer(rider_body, "Rider_Shirt", IM_COL32(1, 2, 3, 255));
        view_bus_renderer(hood_1, "Hood_1", view_bus_hood_1);
        view_bus_renderer(hood_2, "Hood_2", view_bus_hood_2);
        hood_1.set_local_position({0.0F, 1.0F, 5.0F});
        hood_1.set_local_scale({2.0F, 1.0F, 1.0F});
        hood_2.set_active(false);
        t.step();
    }

    [[nodiscard]] bool drawn(const engine::SceneObject& o) const {
        const auto parts = view_bus_parts(t.world);
        return std::any_of(parts.begin(), parts.end(), [&](const app::window::BusPart& p) { return p.path == o.path(); });
    }

    // Whether a vertex of the whole world drawn from above has `colour`.
    [[nodiscard]] bool world_shows(ImU32 colour) const {
        const ViewBusImGui imgui;
        ImDrawList draw(ImGui::GetDrawListSharedData());
        draw.AddDrawCmd();
        const app::window::ViewFrame frame{{800.0F, 600.0F}, bus.position(), 4.0F};
        app::window::draw_world(t.world, app::window::world_frame(t.world), draw, frame, {});
        return std::any_of(draw.VtxBuffer.begin(), draw.VtxBuffer.end(),
                           [colour](const ImDrawVert& v) { return v.col == colour; });
    }

    fixtures::TestWorld t;
    engine::SceneObject& bus = t.object("Bus");
    engine::SceneObject& body = t.object("Body", &bus);
    engine::SceneObject& rider = t.object("Rider", &bus);
    engine::SceneObject& rider_body = t.object("Body", &rider);
    engine::SceneObject& hoods = t.object("Hoods", &bus);
    engine::SceneObject& hood_1 = t.object("Hood_1", &hoods);
    engine::SceneObject& hood_2 = t.object("Hood_2", &hoods);
};

TEST_F(WindowViewBus, TheActiveVariantIsDrawnAndTheInactiveOneIsNot) {
    EXPECT_TRUE(drawn(hood_1));
    EXPECT_FALSE(drawn(hood_2));
    EXPECT_TRUE(world_shows(view_bus_hood_1));
    EXPECT_FALSE(world_shows(view_bus_hood_2));

    // A preview switches the family over: what is drawn follows the active child alone.
    hood_1.set_active(false);
    hood_2.set_active(true);
    EXPECT_FALSE(drawn(hood_1));
    EXPECT_TRUE(drawn(hood_2));
    EXPECT_FALSE(world_shows(view_bus_hood_1));
    EXPECT_TRUE(world_shows(view_bus_hood_2));

    // A family switched off as a whole shows none of its variants.
    hoods.set_active(false);
    EXPECT_TRUE(view_bus_parts(t.world).empty());
    EXPECT_FALSE(world_shows(view_bus_hood_2));
}

TEST_F(WindowViewBus, NeitherThePaintNorWhatMovesOnItsOwnIsAPart) {
    const auto parts = view_bus_parts(t.world);
    ASSERT_EQ(parts.size(), 1U);
    EXPECT_EQ(parts.front().path, hood_1.path());
    EXPECT_FALSE(drawn(body));
    EXPECT_FALSE(drawn(rider_body));
    EXPECT_FALSE(world_shows(IM_COL32(1, 2, 3, 255)));

    // Off the bus it is not the bus's part, nor is anything drawn for a bus that is not there.
    bus.set_active(false);
    EXPECT_TRUE(view_bus_parts(t.world).empty());
}

TEST_F(WindowViewBus, APartSitsWhereItIsOnTheBusAndTurnsWithIt) {
    bus.set_position({10.0F, 0.5F, 0.0F});
    bus.set_rotation(engine::euler_degrees({0.0F, 90.0F, 0.0F}));  // facing +x
    const auto parts = view_bus_parts(t.world);
    ASSERT_EQ(parts.size(), 1U);
    const app::window::BusPart& hood = parts.front();
    EXPECT_NEAR(hood.position.x, 15.0F, 1e-4F);
    EXPECT_NEAR(hood.position.z, 0.0F, 1e-4F);
    EXPECT_NEAR(hood.heading.x, 1.0F, 1e-4F);
    EXPECT_NEAR(hood.heading.z, 0.0F, 1e-4F);
    EXPECT_FLOAT_EQ(hood.length, 1.0F);
    EXPECT_FLOAT_EQ(hood.width, 2.0F);
    EXPECT_EQ(hood.colour, view_bus_hood_1);
}

TEST(WindowViewBusPaint, AWhiteMaterialShowsAColourOfItsTextureOrElseItsName) {
    constexpr ImU32 white = IM_COL32(255, 255, 255, 255);
    EXPECT_EQ(app::window::paint_of({}), white);  // nothing to go by
    const auto paint = [](const std::string& name, const std::string& texture) {
        return app::window::paint_of({view_bus_material(name, texture)});
    };
    EXPECT_NE(paint("Chrome", ""), white);
    EXPECT_EQ(paint("Chrome", "steel"), paint("Other", "steel"));  // the texture decides
    EXPECT_EQ(app::window::paint_of({view_bus_material("Chrome", "steel", {0.0F, 0.0F, 1.0F, 1.0F})}),
              IM_COL32(0, 0, 255, 255));
}

// A garage as the scene data builds it: two bus models on a screen, the second off, the first
// with a hood, and the screen's own camera beside the main one.
class WindowViewBusGarage : public ::testing::Test {
protected:
    WindowViewBusGarage() {
        view_bus_renderer(body_1, "Bus_Paint", IM_COL32(255, 255, 255, 255));
        view_bus_renderer(body_2, "Bus_Paint", IM_COL32(255, 255, 255, 255));
        view_bus_renderer(hood, "Part_Gold", view_bus_hood_1);
        hood.set_local_position({0.0F, 1.0F, 4.0F});
        hood.set_local_scale({2.0F, 1.0F, 2.0F});
        bus_2.set_active(false);
        street_camera.set_tag("MainCamera");
        street_camera.set_position({500.0F, 10.0F, 0.0F});
        street_camera.add_component<engine::Camera>();
        garage_camera.set_position({0.0F, 10.0F, 0.0F});
        garage_camera.set_rotation(engine::euler_degrees({90.0F, 0.0F, 0.0F}));  // straight down
        garage_camera.add_component<engine::Camera>();
        garage.add_component<engine::RectTransform>();  // a screen, whatever its root is called
        t.step();
    }

    // The colours of the whole world drawn from above as the active camera frames it.
    [[nodiscard]] bool garage_shows(ImU32 colour) const {
        const ViewBusImGui imgui;
        ImDrawList draw(ImGui::GetDrawListSharedData());
        draw.AddDrawCmd();
        const auto frame = app::window::world_frame(t.world);
        app::window::draw_world(t.world, frame, draw, app::window::follow_camera(t.world, frame, {800.0F, 600.0F}), {});
        return std::any_of(draw.VtxBuffer.begin(), draw.VtxBuffer.end(),
                           [colour](const ImDrawVert& v) { return v.col == colour; });
    }
    [[nodiscard]] float centre_x() const {
        return app::window::follow_camera(t.world, app::window::world_frame(t.world), {800.0F, 600.0F}).centre.x;
    }
    static void paint(engine::SceneObject& body, ImU32 colour) {
        const ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
        body.get_component<engine::Renderer>()->set_color({c.x, c.y, c.z, c.w});
    }

    fixtures::TestWorld t;
    engine::SceneObject& street_camera = t.object("Main Camera");
    engine::SceneObject& canvas = t.object("Shop");
    engine::SceneObject& garage = t.object("Garage_Panel", &canvas);
    engine::SceneObject& garage_camera = t.object("Garage_Camera", &garage);
    engine::SceneObject& buses = t.object("Buses", &garage);
    engine::SceneObject& bus_1 = t.object("Bus_1", &buses);
    engine::SceneObject& body_1 = t.object("Body", &bus_1);
    engine::SceneObject& hoods = t.object("Hoods", &bus_1);
    engine::SceneObject& hood = t.object("Hood_3", &hoods);
    engine::SceneObject& bus_2 = t.object("Bus_2", &buses);
    engine::SceneObject& body_2 = t.object("Body", &bus_2);
};

TEST_F(WindowViewBusGarage, TheModelOnShowIsDrawnInItsPaintWithItsPartsAndEveryChangeShowsAtOnce) {
    constexpr ImU32 red = IM_COL32(255, 0, 0, 255);
    constexpr ImU32 blue = IM_COL32(0, 0, 255, 255);
    constexpr ImU32 walker_dot = IM_COL32(40, 80, 200, 255);
    // The screen's camera frames its model, not the main camera's street far off.
    EXPECT_NEAR(centre_x(), 0.0F, 1e-3F);
    paint(body_1, red);
    paint(body_2, blue);
    EXPECT_TRUE(garage_shows(red));
    EXPECT_TRUE(garage_shows(view_bus_hood_1));
    EXPECT_FALSE(garage_shows(blue)) << "a model switched off is not on show";
    EXPECT_FALSE(garage_shows(walker_dot)) << "a model on a screen is a bus, not a walker";

    // Another bus chosen, then another paint: the picture follows each at once.
    bus_1.set_active(false);
    bus_2.set_active(true);
    EXPECT_TRUE(garage_shows(blue));
    EXPECT_FALSE(garage_shows(red));
    EXPECT_FALSE(garage_shows(view_bus_hood_1));
    paint(body_2, IM_COL32(0, 255, 0, 255));
    EXPECT_TRUE(garage_shows(IM_COL32(0, 255, 0, 255)));

    // The garage closed, its camera goes with it and the main one frames the view again.
    garage.set_active(false);
    EXPECT_NEAR(centre_x(), 500.0F, 1e-3F);
    EXPECT_FALSE(garage_shows(IM_COL32(0, 255, 0, 255)));
}

}  // namespace
}  // namespace window_view_bus_test
