// The window's overlay, driven headless: Dear ImGui lays out and answers the mouse without a
// display or a renderer, so a test clicks what the overlay drew and reads what the world did; the
// overlay's own screens (a full-screen ad, the consent form) are items of the frame's draw list,
// which a test taps and walks with the keys as the window does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <imgui.h>

#include "app/window/ui/ads_banners.h"
#include "app/window/ui/driving_input.h"
#include "app/window/ui/key_focus.h"
#include "app/window/ui/overlay.h"
#include "common/test_world.h"
#include "engine/components/audio_source.h"
#include "engine/components/rendering.h"
#include "engine/components/subtitle.h"
#include "engine/components/ui.h"
#include "engine/core/binding.h"
#include "engine/core/scene_object.h"
#include "engine/render/extract_frame.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus.h"
#include "engine/ui/localization.h"
#include "engine/ui/tap.h"
#include "game/common/saved_state.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/network.h"
#include "platform/ads/unit_ids.h"
#include "platform/consent/consent_platform.h"
#include "platform/vehicle/mobile_input.h"
#include "platform/vehicle/vehicle_controller.h"

namespace window_ui_test {

namespace {

// A phone held sideways, its short side twice the stand-in's 411 dp: two pixels a dp.
constexpr float window_ui_width = 1233.0F;
constexpr float window_ui_height = 822.0F;
// Shared by ImGui's frame time and by seconds(), which turns a duration into this many world steps
// per second.
constexpr int window_ui_frames_per_second = 60;

// A click binding whose effect a test can read back: it switches `target` on or off through the
// engine's named operation, so no game code is needed to see that a button ran.
engine::Binding window_ui_set_active(engine::SceneObject& target, bool active) {
    engine::Binding b;
    b.target = engine::ObjectRef(target.handle());
    b.engine_operation = "set_active";
    b.arg = active;
    return b;
}

// The controls the overlay's own screen shows, in drawing order.
std::vector<std::string> window_ui_controls(const app::window::Overlay& overlay) {
    std::vector<std::string> names;
    for (const auto& control : engine::ui::focusable(overlay.screen().frame())) {
        names.push_back(control.control);
    }
    return names;
}

// The English text is the key of each entry. Controls keep their English names, such as
// consent:Consent, and just their labels change. This adds the language; set_language() selects
// it.
void window_ui_add_arabic(engine::World& world) {
    engine::ui::Localization::Table table;
    table.right_to_left = true;
    table.texts = {{"Consent", "أوافق"}, {"Do not consent", "لا أوافق"}, {"Close", "إغلاق"}};
    world.service<engine::ui::Localization>().add_language("ar", table);
}

}  // namespace

// One Dear ImGui context for a test, with a built font atlas and no backend.
class WindowUiImGui {
public:
    // The first context created becomes ImGui's current one, which the calls below and the overlay
    // then use. A test should therefore hold one of these at a time.
    WindowUiImGui() : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        // ImGui would otherwise load and save window positions in a file, and one run's layout
        // could shift the next one's.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(window_ui_width, window_ui_height);
        io.DeltaTime = 1.0F / static_cast<float>(window_ui_frames_per_second);
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Fetching the pixels builds the font atlas, which NewFrame() requires when no backend has
        // done it. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io.KeyMap[ImGuiKey_Enter] = ImGuiKey_Enter;  // a backend would map its own key codes
    }
    // A copy would destroy the same context a second time.
    WindowUiImGui(const WindowUiImGui&) = delete;
    WindowUiImGui& operator=(const WindowUiImGui&) = delete;
    ~WindowUiImGui() { ImGui::DestroyContext(context_); }

private:
    ImGuiContext* context_;
};

// An ad shown through the SDK, with what its show heard.
struct WindowUiShownAd {
    // Null until the load's callback delivers the ad. The callbacks set by show_ad() refer to this
    // struct, so it has to outlive them.
    std::shared_ptr<platform::ads::FullScreenAd> ad;
    bool closed = false;
    // A count and not a flag, so that a reward paid twice shows.
    int rewards = 0;
};

// A world, an overlay over it, and a mouse.
class WindowUi : public ::testing::Test {
protected:
    // The vehicle type is registered before a test puts one on an object.
    WindowUi() {
        t.registry.add<platform::VehicleController>();
        t.step();
    }

    // Draws the overlay once and refreshes what overlay.drawn() reports. It does not step the
    // world: a test does that with t.step() or seconds(), so it decides what has happened between
    // two drawings.
    void frame() {
        ImGui::NewFrame();
        overlay.draw();
        ImGui::Render();
    }
    // A player's click at the centre of what the overlay drew under `name`: the mouse moves there,
    // goes down and comes up, a frame each, as ImGui sees a click. A window new on screen takes a
    // frame to find its size, so the mouse aims at the second frame's layout.
    void click(const std::string& name) {
        frame();
        frame();
        const app::window::DrawnItem* item = overlay.drawn().find(name);
        // A fatal failure in a helper returns from the helper alone; the test that called it goes
        // on.
        ASSERT_NE(item, nullptr) << name << " is not drawn";
        ImGuiIO& io = ImGui::GetIO();
        // The item is read before the next frame() redraws the list it was found in.
        io.MousePos = ImVec2(item->rect.center_x(), item->rect.center_y());
        frame();
        // Down and up each need a frame of their own. ImGui samples the button once a frame, so a
        // press and release set between two frames would go unseen.
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }
    // A finger's tap at the centre of what the overlay's own screen (an ad, the consent form) drew
    // under `name`, as the window hands it on.
    void tap(const std::string& name) {
        // One frame is enough here: the tap goes straight to the overlay and not through ImGui's
        // mouse. The frame after it draws what the tap changed.
        frame();
        const app::window::DrawnItem* item = overlay.drawn().find(name);
        ASSERT_NE(item, nullptr) << name << " is not drawn";
        EXPECT_TRUE(overlay.tap(item->rect.center_x(), item->rect.center_y()));
        frame();
    }
    // Adding 0.5 before the cast rounds to the nearest step, so a product that lands just under a
    // whole number does not lose one: 1 second is 60.5, cut to 60 steps. Meant for durations that
    // are not negative.
    void seconds(double s) { t.step(static_cast<int>(s * window_ui_frames_per_second + 0.5)); }
    platform::ads::MobileAds& ads() { return t.world.service<platform::ads::MobileAds>(); }
    void show_ad(WindowUiShownAd& shown, platform::ads::AdFormat format);
    // The consent region's form, up and waiting for the person at the window; `answer` gets its answer.
    void open_consent_form(std::optional<std::optional<std::string>>& answer);
    // The world's screens as the window draws them, the overlay's own on top.
    engine::render::RenderFrame window_frame() {
        auto drawn = engine::render::extract_frame(
            t.world, {static_cast<int>(window_ui_width), static_cast<int>(window_ui_height)});
        // The overlay's items go last because later items lie on top; a tap at a point they cover
        // must not find the world's controls below.
        const auto& over = overlay.screen().frame().ui;
        drawn.ui.insert(drawn.ui.end(), over.begin(), over.end());
        return drawn;
    }
    // A key of the screens while the overlay's own screen is up, as the window hands it on.
    bool key(app::window::NavKey nav) {
        // The focus decides which control a key means and hands back a point to press, so Enter
        // goes the same way as a finger's tap. The result says whether the key did anything.
        return focus.key_down(overlay.screen().frame(), nav, [this](float x, float y) { (void)overlay.tap(x, y); });
    }

    // The order of these members matters: the overlay is built on the world, so it comes after it,
    // and the ImGui context comes first so that it outlives the overlay when members are destroyed
    // in reverse.
    WindowUiImGui imgui;
    fixtures::TestWorld t;
    app::window::Overlay overlay{t.world};
    app::window::KeyFocus focus;
};

TEST_F(WindowUi, AClickOnADrawnButtonRunsItsBindingsOnlyWhileItIsInteractable) {
    engine::SceneObject& canvas = t.object("Canvas");
    engine::SceneObject& menu = t.object("Menu", &canvas);
    engine::SceneObject& settings = t.object("Settings", &canvas);
    settings.add_component<engine::Button>();  // a panel needs a widget to be drawn
    // Starts hidden, so its becoming active is the proof that the binding ran.
    settings.set_active(false);
    auto& open = t.object("Open", &menu).add_component<engine::Button>();
    open.on_click.push_back(window_ui_set_active(settings, true));
    t.step();

    // The same click is made twice and just this flag differs, so the flag alone explains the
    // different outcome.
    open.interactable = false;
    click("/Canvas/Menu/Open");
    EXPECT_FALSE(settings.active_self()) << "a greyed button does nothing";

    open.interactable = true;
    click("/Canvas/Menu/Open");
    EXPECT_TRUE(settings.active_self());
    frame();
    EXPECT_NE(overlay.drawn().find("panel:/Canvas/Settings"), nullptr) << "the panel it opened is drawn";
}

TEST_F(WindowUi, DrawsOnlyActivePanelsWithTheirWidgetsInHierarchyOrder) {
    engine::SceneObject& canvas = t.object("Canvas");
    engine::SceneObject& shown = t.object("Shown", &canvas);
    t.object("Title", &shown).add_component<engine::Text>().set_text("Garage");
    engine::SceneObject& hidden_child = t.object("Lock", &shown);
    hidden_child.add_component<engine::Button>();
    hidden_child.set_active(false);
    auto& volume = t.object("Volume", &shown).add_component<engine::Slider>();
    volume.set_value_without_notify(0.5F);
    t.object("Name", &shown).add_component<engine::InputField>();
    engine::SceneObject& hidden = t.object("Hidden", &canvas);
    t.object("Quit", &hidden).add_component<engine::Button>();
    hidden.set_active(false);
    t.object("Splash", &canvas).add_component<engine::Renderer>();  // a screen of one picture
    engine::SceneObject& bus = t.object("Bus");  // the world's renderers are no screens
    t.object("Body", &bus).add_component<engine::Renderer>();
    t.object("Sign", &bus).add_component<engine::Text>().set_text("Dubai");
    t.object("Sounds").add_component<engine::AudioSource>();
    t.step();
    frame();

    // Names are collected in the order the overlay reported them, so the comparison checks order
    // as well as presence.
    std::vector<std::string> names;
    for (const auto& item : overlay.drawn().items()) {
        names.push_back(item.name);
    }
    // A panel's own entry follows its widgets. Quit is missing though it is active itself, because
    // its parent is not; Lock is missing because it was switched off directly. Splash appears both
    // as a widget and as its own panel.
    EXPECT_EQ(names, (std::vector<std::string>{"/Canvas/Shown/Title", "/Canvas/Shown/Volume", "/Canvas/Shown/Name",
                                               "panel:/Canvas/Shown", "/Canvas/Splash", "panel:/Canvas/Splash"}));
    // A picture has no text of its own, so its label falls back to the object's name, while the
    // title's label is its text.
    EXPECT_EQ(overlay.drawn().find("/Canvas/Splash")->label, "Splash");
    EXPECT_EQ(overlay.drawn().find("/Canvas/Shown/Title")->label, "Garage");
    const float title_y = overlay.drawn().find("/Canvas/Shown/Title")->rect.y;
    EXPECT_LT(title_y, overlay.drawn().find("/Canvas/Shown/Volume")->rect.y) << "laid out top to bottom";
}

TEST_F(WindowUi, TypingIntoAFieldSetsItsTextWhenConfirmed) {
    engine::SceneObject& canvas = t.object("Canvas");
    engine::SceneObject& panel = t.object("Player_Panel", &canvas);
    auto& name = t.object("Player_name", &panel).add_component<engine::InputField>();
    t.step();
    // The click gives the field the keyboard; characters sent before it would have nowhere to go.
    click("/Canvas/Player_Panel/Player_name");
    ImGuiIO& io = ImGui::GetIO();
    io.AddInputCharactersUTF8("Mona");
    frame();
    EXPECT_EQ(name.text(), "") << "not before it is confirmed";
    // Enter goes through the key map filled in by WindowUiImGui. It is held for one frame and
    // released in the next, so ImGui sees a single press.
    io.KeysDown[io.KeyMap[ImGuiKey_Enter]] = true;
    frame();
    io.KeysDown[io.KeyMap[ImGuiKey_Enter]] = false;
    frame();
    EXPECT_EQ(name.text(), "Mona");
}

struct BannerCase {
    platform::ads::AdPosition position;
    app::window::DrawnRect rect;  // 320x50 dp at two pixels a dp
};

TEST_F(WindowUi, ABannerIsARectangleOfItsSizeWhereItsViewSaysLabelledWithItsUnitAndSize) {
    using platform::ads::AdPosition;
    const float w = 640.0F;
    const float h = 100.0F;
    // With a window of 1233 by 822 pixels, a centred banner starts at x = (1233 - 640) / 2 =
    // 296.5, a right-hand one at 593, a bottom one at y = 722 and a middle one at y = 361.
    const BannerCase cases[] = {
        {AdPosition::Top, {(window_ui_width - w) / 2.0F, 0.0F, w, h}},
        {AdPosition::Bottom, {(window_ui_width - w) / 2.0F, window_ui_height - h, w, h}},
        {AdPosition::TopRight, {window_ui_width - w, 0.0F, w, h}},
        {AdPosition::BottomLeft, {0.0F, window_ui_height - h, w, h}},
        {AdPosition::Center, {(window_ui_width - w) / 2.0F, (window_ui_height - h) / 2.0F, w, h}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(platform::ads::to_string(c.position)));
        const auto view = ads().create_banner_view(
            std::string(platform::ads::test_unit_id(platform::ads::AdFormat::banner)),
            platform::ads::AdSize::banner(), c.position);
        view->load({});
        frame();
        // The view's serial number is part of the name, so the banners of successive cases cannot
        // be mistaken for each other.
        const std::string name = "banner:" + std::to_string(view->serial());
        EXPECT_EQ(overlay.drawn().find(name), nullptr) << "not before it has loaded";
        // Loading takes simulated time, so the banner is looked for on both sides of this wait.
        seconds(1);
        frame();
        const app::window::DrawnItem* item = overlay.drawn().find(name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->rect, c.rect);
        EXPECT_EQ(item->label, "Test Ad 320x50");
        view->hide();
        frame();
        EXPECT_EQ(overlay.drawn().find(name), nullptr) << "a hidden banner is not drawn";
        view->destroy();
    }
    // A unit other than the test one, in another size: the label drops the word Test and follows
    // the size asked for.
    const auto real = ads().create_banner_view("ca-app-pub-1234567890123456/1234567890",
                                               platform::ads::AdSize::medium_rectangle(), AdPosition::Top);
    real->load({});
    seconds(1);
    frame();
    const app::window::DrawnItem* item = overlay.drawn().find("banner:" + std::to_string(real->serial()));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->label, "Ad 300x250");
}

TEST_F(WindowUi, ScreensAreLaidOutBetweenTheTopAndTheBottomBanners) {
    engine::SceneObject& canvas = t.object("Canvas");
    engine::SceneObject& menu = t.object("Menu", &canvas);
    t.object("Play", &menu).add_component<engine::Button>();
    const std::string unit(platform::ads::test_unit_id(platform::ads::AdFormat::banner));
    const auto top = ads().create_banner_view(unit, platform::ads::AdSize::banner(), platform::ads::AdPosition::Top);
    const auto bottom =
        ads().create_banner_view(unit, platform::ads::AdSize::banner(), platform::ads::AdPosition::BottomLeft);
    top->load({});
    bottom->load({});
    seconds(1);
    // Two frames, because a panel new on screen finds its size in the first; the second is laid
    // out with it.
    frame();
    frame();
    const app::window::DrawnItem* panel = overlay.drawn().find("panel:/Canvas/Menu");
    ASSERT_NE(panel, nullptr);
    // A banner 50 dp high takes 100 pixels at two pixels a dp. The lower one stands in a corner,
    // yet the panel must end above it just as it would above a centred one.
    EXPECT_GE(panel->rect.y, 100.0F) << "below the top banner";
    EXPECT_LE(panel->rect.y + panel->rect.height, window_ui_height - 100.0F) << "above the bottom banner";

    engine::SceneObject& voice = t.object("Voice");
    auto& source = voice.add_component<engine::AudioSource>();
    voice.add_component<engine::Subtitle>().line = "Next stop, Abu Dhabi.";
    source.clip = "next_stop";
    // The new components get a step before the source plays, and the band is then expected in the
    // next drawing.
    t.step();
    source.play();
    frame();
    const app::window::DrawnItem* band = overlay.drawn().find("subtitles");
    ASSERT_NE(band, nullptr);
    // The band moves up with the screens: its lower edge is at 822 - 100 = 722 and not at the
    // window's bottom.
    EXPECT_EQ(band->rect.y + band->rect.height, window_ui_height - 100.0F) << "just above the bottom banner";
}

TEST(WindowUiBanners, ASnapshotWithoutAScreenWidthGivesNoBoxes) {
    // The banner is marked visible, so the empty result can come just from the width. With 0 dp
    // across there is no scale for turning 320x50 dp into pixels.
    const engine::Json snapshot{{"network", {{"screen_width_dp", 0}}},
                                {"banners", {{{"visible", true}, {"width", 320}, {"height", 50}}}}};
    EXPECT_TRUE(app::window::banner_boxes(snapshot, window_ui_width, window_ui_height).empty());
}


// A loaded ad of `format` on its test unit, shown, opened and on screen.
void WindowUi::show_ad(WindowUiShownAd& shown, platform::ads::AdFormat format) {
    // The callback runs later, while seconds() steps the world. It ignores the error, since a
    // failed load leaves `ad` null and the assertion below reports that.
    ads().load(format, std::string(platform::ads::test_unit_id(format)), {},
               [&shown](std::shared_ptr<platform::ads::FullScreenAd> ad, const std::optional<platform::ads::AdError>&) {
                   shown.ad = std::move(ad);
               });
    seconds(1);
    ASSERT_TRUE(shown.ad);
    // Set before show(), so that a close cannot come before there is something to hear it.
    shown.ad->on_closed = [&shown] { shown.closed = true; };
    shown.ad->show([&shown](const platform::ads::Reward&) { ++shown.rewards; });
    // The step lets the show take effect in the world first; the frame then draws the opened ad.
    t.step();
    frame();
}

TEST_F(WindowUi, AFullScreenAdCountsDownThenEarnsItsRewardAndItsCloseButtonClosesIt) {
    frame();  // the person at the window becomes the viewer
    EXPECT_EQ(ads().network().config().viewer, platform::ads::ViewerMode::manual);
    WindowUiShownAd shown;
    show_ad(shown, platform::ads::AdFormat::rewarded);
    ASSERT_NE(overlay.drawn().find("ad"), nullptr);
    // The ad has barely opened, and the countdown rounds up, so it still reads the full 5.
    EXPECT_EQ(overlay.drawn().find("ad:countdown")->label, "5");
    EXPECT_EQ(overlay.drawn().find("ad:close"), nullptr) << "no close button during the countdown";

    // The watching time is read from the network's configuration, so the wait follows it if it
    // changes.
    seconds(ads().network().config().watch_seconds);
    frame();  // the countdown ends: the viewer earns the reward
    // The frame before this claims the reward, this step delivers it, and the next frame draws the
    // note about it. Without the step the count would still be 0.
    t.step();
    frame();
    EXPECT_EQ(shown.rewards, 1);
    ASSERT_NE(overlay.drawn().find("ad:reward"), nullptr);
    EXPECT_EQ(overlay.drawn().find("ad:reward")->label, "Reward earned");

    tap("ad:close");
    // The tap asks for the close; on_closed is heard once the world has stepped.
    t.step();
    EXPECT_TRUE(shown.closed);
    EXPECT_FALSE(ads().full_screen_ad_on_screen());
    frame();
    EXPECT_EQ(overlay.drawn().find("ad"), nullptr);
    EXPECT_EQ(shown.rewards, 1) << "paid once";
}

struct WindowUiRewardCase {
    platform::ads::AdFormat format;
    platform::ads::RewardTiming timing;
    // Whether the overlay shows the reward note while the ad is still up, which is separate from
    // when the network pays.
    bool shown_before_close;
    int rewards;  // once the close has been answered
};

TEST_F(WindowUi, TheRewardedKindsPayAtTheCountdownsEndUnlessTheNetworkPaysNone) {
    using platform::ads::AdFormat;
    using platform::ads::RewardTiming;
    // With after_close the note already shows before the close although payment comes later. With
    // never there is neither note nor payment, and a plain interstitial earns nothing whatever the
    // timing.
    const WindowUiRewardCase cases[] = {
        {AdFormat::rewarded_interstitial, RewardTiming::before_close, true, 1},
        {AdFormat::rewarded, RewardTiming::after_close, true, 1},
        {AdFormat::rewarded, RewardTiming::never, false, 0},
        {AdFormat::interstitial, RewardTiming::before_close, false, 0},
    };
    // The first drawing makes the viewer manual, so it has to come before the first ad is shown.
    frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(platform::ads::to_string(c.format)) + " " +
                     std::string(platform::ads::to_string(c.timing)));
        // Set before the ad is loaded and shown, so the whole of its life runs under this timing.
        ads().network().set_reward_timing(c.timing);
        WindowUiShownAd shown;
        show_ad(shown, c.format);
        seconds(ads().network().config().watch_seconds);
        frame();
        t.step();
        frame();
        EXPECT_EQ(overlay.drawn().find("ad:reward") != nullptr, c.shown_before_close);
        tap("ad:close");
        // Two steps leave room for the close to be answered and for a reward that is paid after
        // it.
        t.step();
        t.step();
        EXPECT_TRUE(shown.closed);
        EXPECT_EQ(shown.rewards, c.rewards);
    }
}

TEST_F(WindowUi, WithNobodyAtTheWindowTheStandInsKeepTheirSimulatedPerson) {
    // The second argument says that nobody is at the window. This overlay then leaves the viewer
    // mode alone, where the fixture's own switches it to manual.
    app::window::Overlay scripted(t.world, false);
    const auto scripted_frame = [&scripted] {
        ImGui::NewFrame();
        scripted.draw();
        ImGui::Render();
    };
    scripted_frame();
    EXPECT_EQ(ads().network().config().viewer, platform::ads::ViewerMode::automatic);

    ads().network().set_viewer(platform::ads::ViewerMode::manual);  // the script is the viewer
    WindowUiShownAd shown;
    show_ad(shown, platform::ads::AdFormat::rewarded);
    // show_ad() has drawn the fixture's own overlay, which does have a person, but before the
    // countdown was over. From here just the scripted one is drawn, so the end of the countdown
    // meets an overlay that must not claim the reward.
    seconds(ads().network().config().watch_seconds + 1.0);
    scripted_frame();
    scripted_frame();
    t.step();
    EXPECT_EQ(shown.rewards, 0) << "the overlay leaves the reward to the script";
    EXPECT_NE(scripted.drawn().find("ad"), nullptr);
    EXPECT_EQ(scripted.drawn().find("ad:close"), nullptr);
}

TEST(WindowUiCountdown, ShowsWholeSecondsRoundedUp) {
    EXPECT_EQ(app::window::countdown_seconds(5.0, 0.0), 5);
    // 5.0 - 2.9 leaves 2.1 seconds, shown as 3. Past the end, as with 7.0, the result stops at 0
    // and does not turn negative.
    EXPECT_EQ(app::window::countdown_seconds(5.0, 2.9), 3);
    EXPECT_EQ(app::window::countdown_seconds(5.0, 5.0), 0);
    EXPECT_EQ(app::window::countdown_seconds(5.0, 7.0), 0);
}

void WindowUi::open_consent_form(std::optional<std::optional<std::string>>& answer) {
    auto& consent = t.world.service<platform::consent::ConsentPlatform>();
    platform::consent::ConsentConfig config;
    // A region where a form is required; with no latency, one step is enough for the update to
    // finish.
    config.region = platform::consent::Region::eea;
    config.latency = 0.0;
    consent.configure(config);
    frame();  // the person at the window answers forms from now on
    consent.update({}, nullptr);
    // The update has to be answered before the form is asked for, since its result decides whether
    // one is required.
    t.step();
    // The outer optional says whether an answer has come, the inner one holds its error. The
    // caller's variable is captured by reference and must live until then.
    consent.load_and_show_form_if_required([&answer](std::optional<std::string> error) { answer = std::move(error); });
    seconds(1);
    frame();
}

TEST_F(WindowUi, TheConsentFormIsADialogWhoseChoiceAnswersIt) {
    auto& consent = t.world.service<platform::consent::ConsentPlatform>();
    std::optional<std::optional<std::string>> answer;
    open_consent_form(answer);
    EXPECT_FALSE(answer) << "the form waits for the person";
    EXPECT_TRUE(consent.form_waiting());

    tap("consent:Do not consent");
    EXPECT_FALSE(answer) << "the answer comes through the main-thread queue";
    t.step();
    ASSERT_TRUE(answer);
    // The outer optional is set and the inner one is empty: the form was answered without an
    // error.
    EXPECT_FALSE(*answer);
    // Refusing counts as much as agreeing, because the status records that the person chose and
    // not what.
    EXPECT_EQ(consent.status(), platform::consent::ConsentStatus::obtained) << "a choice was made";
    frame();
    EXPECT_EQ(overlay.drawn().find("consent"), nullptr);
}

TEST_F(WindowUi, AFullScreenAdTakesEveryTapAndKeyAndOnlyItsCloseActsOnceItMayClose) {
    using app::window::NavKey;
    engine::SceneObject& canvas = t.object("Canvas");
    canvas.add_component<engine::Canvas>();
    // Outside the canvas and without a widget, it serves as a flag that the button underneath was
    // pressed.
    engine::SceneObject& opened = t.object("Opened");
    opened.set_active(false);
    auto& under = t.object("Play", &canvas).add_component<engine::Button>();  // the whole screen
    under.on_click.push_back(window_ui_set_active(opened, true));
    t.step();
    frame();
    // False means that the overlay did not take the tap, so the window may pass it on to the
    // world's screens.
    EXPECT_FALSE(overlay.tap(100.0F, 400.0F)) << "nothing of the overlay's is up";
    // The baseline: without an ad this very point presses Play. The same tap finding no control
    // later is therefore the ad's doing.
    EXPECT_EQ(engine::ui::tap(t.world, window_frame(), 100.0F, 400.0F).control, "/Canvas/Play");

    for (const NavKey closes : {NavKey::use, NavKey::back}) {
        SCOPED_TRACE(closes == NavKey::use ? "Enter" : "Escape");
        // Switched off again on each pass, so that finding it active at the end could come just
        // from a press during this one.
        opened.set_active(false);
        WindowUiShownAd shown;
        show_ad(shown, platform::ads::AdFormat::interstitial);
        EXPECT_TRUE(window_ui_controls(overlay).empty()) << "nothing to press while it counts down";
        for (const NavKey nav : {NavKey::back, NavKey::next, NavKey::use, NavKey::right}) {
            EXPECT_FALSE(key(nav));
        }
        // The overlay takes the tap although nothing is there to press; returning false would let
        // it through to Play.
        EXPECT_TRUE(overlay.tap(100.0F, 400.0F));
        EXPECT_EQ(engine::ui::tap(t.world, window_frame(), 100.0F, 400.0F).control, "") << "the ad is over it";
        t.step();
        EXPECT_TRUE(ads().full_screen_ad_on_screen()) << "no key closes it before its countdown ends";

        seconds(ads().network().config().watch_seconds);
        frame();
        EXPECT_EQ(window_ui_controls(overlay), std::vector<std::string>{"ad:close"});
        // Still no control, now that a close button exists: a tap beside the button neither closes
        // the ad nor reaches the world.
        EXPECT_EQ(engine::ui::tap(t.world, window_frame(), 100.0F, 400.0F).control, "");
        // Moves the focus onto what the screen now offers, as the window would when the button
        // appears; Enter needs a focused control to press.
        focus.keep_within(overlay.screen().frame());
        EXPECT_EQ(focus.focus(), "ad:close") << "the close button takes the focus as it comes";
        EXPECT_TRUE(key(closes));
        t.step();
        EXPECT_TRUE(shown.closed);
        EXPECT_FALSE(opened.active_self()) << "nothing under the ad was pressed";
        frame();
        EXPECT_FALSE(overlay.screen().shown());
    }
}

TEST_F(WindowUi, TheConsentFormAnswersItsButtonsKeysButNotEscape) {
    std::optional<std::optional<std::string>> answer;
    open_consent_form(answer);
    EXPECT_EQ(window_ui_controls(overlay), (std::vector<std::string>{"consent:Consent", "consent:Do not consent"}));
    focus.keep_within(overlay.screen().frame());
    // Unlike an ad's single close button, two answers leave the focus empty until the player moves
    // it, so a stray Enter cannot choose one.
    EXPECT_EQ(focus.focus(), "") << "neither answer is chosen for the player";
    EXPECT_FALSE(key(app::window::NavKey::use));
    EXPECT_FALSE(key(app::window::NavKey::back)) << "the form wants an answer";
    // The first press enters the row at its first control; the second moves on to the next.
    EXPECT_TRUE(key(app::window::NavKey::right));
    EXPECT_EQ(focus.focus(), "consent:Consent");
    EXPECT_TRUE(key(app::window::NavKey::right));
    EXPECT_EQ(focus.focus(), "consent:Do not consent");
    // Taken but without effect: it answers nothing, and the focus stays on the second button,
    // which Enter presses below.
    EXPECT_TRUE(overlay.tap(5.0F, 5.0F)) << "the dimmed backdrop takes a tap";
    t.step();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(key(app::window::NavKey::use));
    t.step();
    ASSERT_TRUE(answer);
    EXPECT_EQ(t.world.service<platform::consent::ConsentPlatform>().status(),
              platform::consent::ConsentStatus::obtained);
}

struct WindowUiSizeCase {
    // The window's size in pixels, given to ImGui as its display size.
    float width;
    float height;
    const char* language;
    float cut_out;  // at each side: what stands in a corner keeps clear of it
};

TEST_F(WindowUi, TheAdAndTheConsentFormScaleWithTheWindowKeepClearOfTheCutOutsAndMirrorInArabic) {
    // The cut-out is just compared with the result and not handed to the overlay. The same wide
    // window comes in both languages, so mirroring is checked together with the clearance at both
    // sides.
    const WindowUiSizeCase cases[] = {
        {800.0F, 480.0F, "en", 0.0F},
        {1920.0F, 1080.0F, "en", 0.0F},
        {2400.0F, 1080.0F, "en", 110.0F},
        {2400.0F, 1080.0F, "ar", 110.0F},
        {1024.0F, 768.0F, "ar", 0.0F},
    };
    window_ui_add_arabic(t.world);
    std::optional<std::optional<std::string>> answer;
    // The form and the ad are up together, so one frame for each size checks both.
    open_consent_form(answer);
    WindowUiShownAd shown;
    show_ad(shown, platform::ads::AdFormat::interstitial);
    // Runs out the countdown first, as the close button is not drawn before that.
    seconds(ads().network().config().watch_seconds);
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{}x{} {}", c.width, c.height, c.language));
        // Takes effect in the next frame, which lays both screens out anew.
        ImGui::GetIO().DisplaySize = ImVec2(c.width, c.height);
        ASSERT_TRUE(t.world.service<engine::ui::Localization>().set_language(c.language));
        const bool arabic = std::string(c.language) == "ar";
        frame();
        const auto& drawn = overlay.drawn();
        ASSERT_NE(drawn.find("ad:close"), nullptr);
        const app::window::DrawnRect close = drawn.find("ad:close")->rect;
        EXPECT_GE(close.width, 48.0F);
        EXPECT_EQ(close.width, close.height) << "round";
        EXPECT_LT(close.y + close.height, c.height * 0.2F) << "at the top";
        // Compares two truths: in Arabic the button's centre must be in the left half, otherwise
        // in the right half.
        EXPECT_EQ(close.center_x() < c.width / 2.0F, arabic) << "the corner a line ends at";
        EXPECT_GE(close.x, c.cut_out);
        EXPECT_LE(close.x + close.width, c.width - c.cut_out);
        EXPECT_EQ(drawn.find("ad")->rect, (app::window::DrawnRect{0.0F, 0.0F, c.width, c.height}));
        EXPECT_EQ(drawn.find("ad:close")->label, arabic ? "إغلاق" : "Close");

        const app::window::DrawnRect card = drawn.find("consent")->rect;
        EXPECT_GE(card.x, c.cut_out);
        EXPECT_LE(card.x + card.width, c.width - c.cut_out);
        EXPECT_GE(card.y, 0.0F);
        EXPECT_LE(card.y + card.height, c.height);
        EXPECT_FLOAT_EQ(card.center_x(), c.width / 2.0F);
        // Looked up by the English names in both languages, as translation changes just the label.
        const app::window::DrawnItem* yes = drawn.find("consent:Consent");
        const app::window::DrawnItem* no = drawn.find("consent:Do not consent");
        ASSERT_TRUE(yes != nullptr && no != nullptr);
        EXPECT_EQ(yes->label, arabic ? "أوافق" : "Consent");
        EXPECT_EQ(yes->rect.y, no->rect.y) << "side by side";
        EXPECT_EQ(yes->rect.width, no->rect.width);
        EXPECT_GE(yes->rect.height, 48.0F);
        EXPECT_EQ(yes->rect.x < no->rect.x, !arabic) << "the first answer where a line starts";
        // Sorted by where they stand and not by which answer they give, so the checks on gap and
        // edges hold in both directions.
        const auto& left = yes->rect.x < no->rect.x ? yes->rect : no->rect;
        const auto& right = yes->rect.x < no->rect.x ? no->rect : yes->rect;
        EXPECT_LT(left.x + left.width, right.x) << "apart";
        EXPECT_GE(left.x, card.x);
        EXPECT_LE(right.x + right.width, card.x + card.width);
        EXPECT_LE(yes->rect.y + yes->rect.height, card.y + card.height);
    }
}

TEST_F(WindowUi, KeysDriveTheBusAndLetGoOfItWhenReleased) {
    auto& bus = t.object("Bus").add_component<platform::VehicleController>();
    t.step();
    overlay.handle_key(app::window::OverlayInput::Key::w, true);
    overlay.handle_key(app::window::OverlayInput::Key::left, true);
    frame();
    // Full throttle and full lock at once; left is negative.
    EXPECT_EQ(bus.throttle, 1.0F);
    EXPECT_EQ(bus.steer, -1.0F);
    overlay.handle_key(app::window::OverlayInput::Key::w, false);
    overlay.handle_key(app::window::OverlayInput::Key::left, false);
    // The first frame after the release writes zeros, so the bus does not keep its last command.
    // Later idle frames write nothing, which is why a brake set from elsewhere survives.
    frame();
    EXPECT_EQ(bus.throttle, 0.0F);
    EXPECT_EQ(bus.steer, 0.0F);
    bus.brake = 0.5F;  // something else drives it now
    frame();
    EXPECT_EQ(bus.brake, 0.5F) << "an idle driver leaves the bus alone";
}

TEST_F(WindowUi, TheOtherKeyOfAControlKeepsItOnWhenOneIsLetGo) {
    using Key = app::window::OverlayInput::Key;
    auto& bus = t.object("Bus").add_component<platform::VehicleController>();
    t.step();
    // Left and A steer the same way, as Up and W both drive. What is held must be remembered for
    // each key: a single flag for the control would be cleared by letting go of A, or of a W that
    // was never down.
    overlay.handle_key(Key::left, true);
    overlay.handle_key(Key::a, true);
    overlay.handle_key(Key::a, false);
    overlay.handle_key(Key::up, true);
    overlay.handle_key(Key::w, false);  // a letter let go that was never pressed
    frame();
    EXPECT_EQ(bus.steer, -1.0F) << "Left is still held";
    EXPECT_EQ(bus.throttle, 1.0F) << "Up is still held";
    overlay.handle_key(Key::left, false);
    overlay.handle_key(Key::up, false);
    frame();
    EXPECT_EQ(bus.steer, 0.0F);
    EXPECT_EQ(bus.throttle, 0.0F);
}

TEST(WindowUiDriving, TheSteeringKeysCountInEveryModeAndTheTiltOnlyInItsOwn) {
    using Mode = platform::MobileInputMode;
    app::window::DrivingInput input;
    input.hold(app::window::DrivingInput::Control::tilt_right, true);
    // The tilt builds up during this second although the mode ignores it, so the next call, with
    // no time passing, already reads full tilt.
    EXPECT_EQ(input.step(1.0F, Mode::steering_wheel).steer, 0.0F);
    EXPECT_EQ(input.step(0.0F, Mode::tilt).steer, 1.0F);
    input.hold(app::window::DrivingInput::Control::tilt_right, false);
    input.hold(app::window::DrivingInput::Control::right, true);
    EXPECT_EQ(input.step(0.0F, Mode::buttons).steer, 1.0F);
    // The tilt is still at 1, since no time has passed for it to level, and the key adds another
    // 1; the sum of 2 is cut to 1.
    EXPECT_EQ(input.step(0.0F, Mode::tilt).steer, 1.0F) << "clamped at full lock";
}

TEST(WindowUiDriving, TiltFollowsQAndEAtAHandsPaceAndLevelsOutToCoast) {
    using Mode = platform::MobileInputMode;
    app::window::DrivingInput input;
    input.hold(app::window::DrivingInput::Control::tilt_left, true);
    // The tilt moves by 3 a second, so a tenth of a second gives 0.3. A further full second would
    // reach -3.3 and stops at -1.
    EXPECT_FLOAT_EQ(input.step(0.1F, Mode::tilt).steer, -0.3F);
    EXPECT_FLOAT_EQ(input.step(1.0F, Mode::tilt).steer, -1.0F);
    input.hold(app::window::DrivingInput::Control::tilt_left, false);
    // A second is enough to come back from full lock, and the tilt stops at level instead of
    // swinging over to the other side.
    const auto levelled = input.step(1.0F, Mode::tilt);
    EXPECT_TRUE(levelled.idle()) << "level: no steer, no throttle, no brake";
}

TEST_F(WindowUi, SubtitlesShowInABandAtTheBottomAtTheStoredSize) {
    engine::SceneObject& voice = t.object("Voice");
    auto& source = voice.add_component<engine::AudioSource>();
    source.clip = "voice";
    auto& subtitle = voice.add_component<engine::Subtitle>();
    subtitle.speaker = "Passenger";
    subtitle.line = "Please, some water!";
    t.step();
    frame();
    EXPECT_EQ(overlay.drawn().find("subtitles"), nullptr) << "silent: no band";

    source.play();
    // Starts at 0 and then carries each size's height to the next, so the sizes must be listed
    // from small to large.
    float previous_height = 0.0F;
    for (const char* size : {"small", "medium", "large"}) {
        SCOPED_TRACE(size);
        // Written while the line is playing: the overlay picks up the stored size in the next
        // drawing, without a restart.
        game::saved::write(t.world.settings(), game::saved::SubtitleSize, size);
        frame();
        const app::window::DrawnItem* band = overlay.drawn().find("subtitles");
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->label, "Passenger: Please, some water!");
        EXPECT_EQ(band->rect.y + band->rect.height, window_ui_height);
        // The middle of the width: the level's wheel and pedals stand in the bottom corners.
        EXPECT_FLOAT_EQ(band->rect.width, window_ui_width * 0.6F);
        // Twice the left margin plus the width fills the window when the band is centred: 2 *
        // 246.6 + 739.8 = 1233.
        EXPECT_FLOAT_EQ(band->rect.x * 2.0F + band->rect.width, window_ui_width);
        EXPECT_GT(band->rect.height, previous_height);
        previous_height = band->rect.height;
    }
}

TEST_F(WindowUi, FocusLostAndGainedSendsTheAppToTheBackgroundAndBack) {
    // Neither a frame nor a step follows, so the events have to be recorded by the calls
    // themselves, in their order.
    overlay.set_focus(false);
    overlay.set_focus(true);
    const auto events = t.events("app");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0]["state"], "background");
    EXPECT_EQ(events[1]["state"], "foreground");
}

}  // namespace window_ui_test
