#include "app/window/play_loop.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <fmt/format.h>

#include "app/audio/audio_device.h"
#include "app/audio/mixer.h"
#include "app/console/script.h"
#include "app/run_game.h"
#include "app/window/display.h"
#include "app/window/gl/ui_renderer.h"
#include "app/window/view/frame_pacer.h"
#include "app/window/key_map.h"
#include "app/window/render3d/world_renderer.h"
#include "app/window/ui/ads_banners.h"
#include "app/window/ui/key_focus.h"
#include "app/window/ui/overlay.h"
#include "app/window/ui/ui_subtitles.h"
#include "app/window/view/view_figure.h"
#include "app/window/view/view_world.h"
#include "engine/core/world.h"
#include "engine/render/extract_frame.h"
#include "engine/ui/hold_fingers.h"

namespace app::window {

namespace {

// Live play draws at most this often; there is nothing new to show between engine steps.
constexpr double shortest_live_frame = 1.0 / 120.0;

// The mouse is finger 0; a touch screen's fingers follow it, so the two never share an id.
constexpr std::int64_t mouse_finger = 0;
std::int64_t touch_finger(SDL_FingerID id) { return static_cast<std::int64_t>(id) + 1; }

// A gamepad's buttons as the screens' keys: the pad's arrows move, A uses, B and Back go back.
// (Its stick and triggers drive: `Loop::pad_axis`.)
std::optional<NavKey> pad_nav(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return NavKey::up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return NavKey::down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return NavKey::left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return NavKey::right;
        case SDL_CONTROLLER_BUTTON_A: return NavKey::use;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return NavKey::back;
        default: return std::nullopt;
    }
}

struct PadClose {
    void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
};

double seconds_now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

class Loop {
public:
    Loop(GameRun& run, Display& display, gl::UiRenderer& ui, render3d::WorldRenderer& world,
         const PlayOptions& options)
        : run_(run), display_(display), ui_(ui), world_(world), overlay_(run.world(), !run.script()), plan_(options.screenshots),
          frame_report_(options.frame_report), only_screenshot_frames_(options.only_screenshot_frames) {
        // The screens are the renderer's; ImGui's panels are the developer's, on F1.
        overlay_.set_panels_shown(false);
    }

    int live();
    int scripted();

private:
    // Reads the window's events; with `live`, the keys, the mouse and the focus play the game.
    void handle_events(bool live);
    // A finger (the mouse is finger 0) goes down, slides or lifts at a point (pixels of the
    // surface), on what the last frame drew there: it holds a pedal or the wheel, or taps.
    void finger_down(std::int64_t id, float x, float y);
    void finger_moved(std::int64_t id, float x, float y);
    void finger_up(std::int64_t id);
    // A key the screens use (Tab, the arrows off the road, Enter, Escape or Back); false leaves it
    // to the bus and the window.
    bool screens_take(const SDL_Keysym& key);
    // A key of the screens, from the keyboard or a gamepad: the overlay's while it is up.
    bool navigate(NavKey key);
    // A gamepad's left stick steers, its right trigger is the gas and its left the brake.
    void pad_axis(Uint8 axis, Sint16 value);
    [[nodiscard]] std::pair<float, float> mouse_at(int x, int y) const;
    [[nodiscard]] std::pair<float, float> touch_at(float x, float y) const;
    // One drawn frame, and the screenshots due at it.
    void draw();
    // What the window says once the run is over: screenshots never due, the frame report.
    int ended(int status);

    GameRun& run_;
    Display& display_;
    gl::UiRenderer& ui_;
    render3d::WorldRenderer& world_;
    // The frame last drawn, which taps are found on.
    engine::render::RenderFrame frame_;
    Overlay overlay_;
    KeyFocus focus_;
    std::vector<std::unique_ptr<SDL_GameController, PadClose>> pads_;
    struct PadHeld {
        bool left = false;
        bool right = false;
        bool gas = false;
        bool brake = false;
    } pad_;
    // Heard only in live play: a scripted run is for pictures and tests, which want no device.
    audio::Mixer mixer_;
    std::unique_ptr<audio::AudioDevice> audio_;
    ScreenshotPlan plan_;
    WorldViewOptions view_;
    bool frame_report_;
    bool only_screenshot_frames_;
    bool closed_ = false;
    bool screenshot_failed_ = false;
    std::int64_t frames_drawn_ = 0;
    double cpu_seconds_ = 0.0;
    double worst_cpu_seconds_ = 0.0;
    // The wall time each frame took, its engine steps and its drawing (not the wait after it).
    std::vector<double> frame_walls_;
    std::clock_t last_frame_cpu_ = 0;
};

void Loop::handle_events(bool live) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (live) {
            ImGui_ImplSDL2_ProcessEvent(&event);
        }
        switch (event.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = event.type == SDL_KEYDOWN;
                if (down && live && !ImGui::GetIO().WantCaptureKeyboard && screens_take(event.key.keysym)) {
                    break;
                }
                // A button's own key (H the horn) presses it once a press, never under an ad or the form.
                if (down && live && event.key.repeat == 0 && !ImGui::GetIO().WantCaptureKeyboard &&
                    !overlay_.screen().shown() && press_shortcut(run_.world(), frame_, event.key.keysym.sym)) {
                    break;
                }
                if (down && event.key.keysym.sym == SDLK_ESCAPE) {
                    closed_ = true;
                } else if (down && event.key.keysym.sym == SDLK_F2 && event.key.repeat == 0) {
                    view_.map = !view_.map;
                } else if (down && event.key.keysym.sym == SDLK_F3 && event.key.repeat == 0) {
                    view_.trigger_volumes = !view_.trigger_volumes;
                } else if (down && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
                    overlay_.set_panels_shown(!overlay_.panels_shown());
                } else if (live && event.key.repeat == 0 && (!down || !ImGui::GetIO().WantCaptureKeyboard)) {
                    // A key let go always counts: one dropped while a widget had the keyboard
                    // would leave the bus driving on by itself.
                    overlay_.handle_key(overlay_key(event.key.keysym.sym), down);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // A finger's touch comes as its own event too; taken once, as a finger. The
                // developer's panels are ImGui windows over the screens: a press on one is theirs.
                if (live && event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                    !ImGui::GetIO().WantCaptureMouse) {
                    const auto [x, y] = mouse_at(event.button.x, event.button.y);
                    finger_down(mouse_finger, x, y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (live && event.motion.which != SDL_TOUCH_MOUSEID) {
                    const auto [x, y] = mouse_at(event.motion.x, event.motion.y);
                    finger_moved(mouse_finger, x, y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // Let go always counts, over an ImGui window or not: a pedal must never stay down.
                if (live && event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                    finger_up(mouse_finger);
                }
                break;
            case SDL_FINGERDOWN:
                // Each finger is its own, so several hold and tap at once: a pedal and the wheel.
                if (live) {
                    const auto [x, y] = touch_at(event.tfinger.x, event.tfinger.y);
                    finger_down(touch_finger(event.tfinger.fingerId), x, y);
                }
                break;
            case SDL_FINGERMOTION:
                if (live) {
                    const auto [x, y] = touch_at(event.tfinger.x, event.tfinger.y);
                    finger_moved(touch_finger(event.tfinger.fingerId), x, y);
                }
                break;
            case SDL_FINGERUP:
                if (live) {
                    finger_up(touch_finger(event.tfinger.fingerId));
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                    pads_.emplace_back(pad);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (live) {
                    if (const auto nav = pad_nav(event.cbutton.button)) {
                        (void)navigate(*nav);
                    }
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (live) {
                    pad_axis(event.caxis.axis, event.caxis.value);
                }
                break;
            case SDL_WINDOWEVENT:
                // A player who switches away sends the game to the background, as a phone does.
                if (live && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Fingers lifted while away are never heard of: nothing stays held.
                    run_.world().service<engine::ui::Fingers>().release_all();
                    overlay_.set_focus(false);
                } else if (live && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    overlay_.set_focus(true);
                }
                break;
            default: break;
        }
    }
    if (closed_) {
        run_.world().request_quit();
    }
}

void Loop::pad_axis(Uint8 axis, Sint16 value) {
    // A stick or trigger past a third of its travel holds the control, as its key would; the
    // letters' slots, so that the keyboard's arrows and the pad never let go of each other's hold.
    constexpr Sint16 third = 32767 / 3;
    const auto set = [this](OverlayInput::Key key, bool& held, bool now) {
        if (held != now) {
            held = now;
            overlay_.handle_key(key, now);
        }
    };
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            set(OverlayInput::Key::a, pad_.left, value < -third);
            set(OverlayInput::Key::d, pad_.right, value > third);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: set(OverlayInput::Key::w, pad_.gas, value > third); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: set(OverlayInput::Key::s, pad_.brake, value > third); break;
        default: break;
    }
}

bool Loop::screens_take(const SDL_Keysym& key) {
    std::optional<NavKey> nav;
    switch (key.sym) {
        case SDLK_TAB: nav = (key.mod & KMOD_SHIFT) != 0 ? NavKey::previous : NavKey::next; break;
        case SDLK_UP: nav = NavKey::up; break;
        case SDLK_DOWN: nav = NavKey::down; break;
        case SDLK_LEFT: nav = NavKey::left; break;
        case SDLK_RIGHT: nav = NavKey::right; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: nav = NavKey::use; break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: nav = NavKey::back; break;
        default: break;
    }
    return nav && navigate(*nav);
}

bool Loop::navigate(NavKey key) {
    if (const OverlayScreen& over = overlay_.screen(); over.shown()) {
        // Every key is the overlay's while it is up: Back presses an ad's close once it is shown,
        // and before that (or on the consent form, which wants an answer) does nothing at all.
        (void)focus_.key_down(over.frame(), key, [this](float x, float y) { (void)overlay_.tap(x, y); });
        return true;
    }
    return !frame_.ui.empty() && focus_.key_down(run_.world(), frame_, key);
}

void Loop::finger_down(std::int64_t id, float x, float y) {
    // Before the first frame is drawn there is nothing to touch.
    if (frame_.ui.empty()) {
        return;
    }
    // The consent form or an ad lies over everything: nothing under it is reached.
    if (overlay_.tap(x, y)) {
        return;
    }
    (void)run_.world().service<engine::ui::Fingers>().press(frame_, id, x, y);
}

void Loop::finger_moved(std::int64_t id, float x, float y) {
    (void)run_.world().service<engine::ui::Fingers>().move(id, x, y);
}

void Loop::finger_up(std::int64_t id) { (void)run_.world().service<engine::ui::Fingers>().release(id); }

std::pair<float, float> Loop::mouse_at(int x, int y) const {
    const float scale = display_.pixels_per_point();
    return {static_cast<float>(x) * scale, static_cast<float>(y) * scale};
}

std::pair<float, float> Loop::touch_at(float x, float y) const {
    const SurfaceSize size = display_.surface();
    return {x * static_cast<float>(size.width), y * static_cast<float>(size.height)};
}

void Loop::draw() {
    if (only_screenshot_frames_ && !plan_.any_due(run_.world().clock().real_time())) {
        display_.begin_frame();
        overlay_.draw();
        display_.end_frame_undrawn();
        return;
    }
    display_.begin_frame();
    const SurfaceSize size = display_.surface();
    // The world in 3D; the view from above is the designer's map (F2), and still shows a screen's
    // model on show (the garage's bus), which the 3D view does not draw yet.
    const bool from_above = view_.map || !models_on_show(run_.world()).empty();
    ImU32 ground = ground_colour;
    engine::render::RenderFrame world;
    if (from_above) {
        ground = draw_scene(run_.world(), *ImGui::GetBackgroundDrawList(), ImGui::GetIO().DisplaySize, view_);
    } else {
        world = world_frame(run_.world());
        draw_cut_scene(run_.world(), *ImGui::GetBackgroundDrawList(), ImGui::GetIO().DisplaySize);
    }
    overlay_.draw();
    display_.end_frame(ground);
    if (!from_above) {
        (void)world_.draw(world, size.width, size.height);
    }
    display_.draw_imgui_background();
    frame_ = engine::render::extract_frame(run_.world(), {size.width, size.height});
    add_subtitles(overlay_.subtitles(), frame_);
    add_banners(overlay_.banners(), frame_);
    // The consent form and a full-screen ad go over everything, and hold the keys' focus while up.
    const engine::render::RenderFrame& over = overlay_.screen().frame();
    frame_.ui.insert(frame_.ui.end(), over.ui.begin(), over.ui.end());
    if (overlay_.screen().shown()) {
        focus_.keep_within(over);
    }
    focus_.decorate(frame_);
    ui_.draw(frame_, size.width, size.height);
    display_.draw_imgui_windows();
    // A frame's CPU time: its engine steps and its drawing, since the last frame was drawn (time
    // spent waiting is not CPU time).
    const std::clock_t cpu_now = std::clock();
    if (frames_drawn_ > 0) {
        const double cpu = static_cast<double>(cpu_now - last_frame_cpu_) / CLOCKS_PER_SEC;
        cpu_seconds_ += cpu;
        worst_cpu_seconds_ = std::max(worst_cpu_seconds_, cpu);
    }
    last_frame_cpu_ = cpu_now;
    ++frames_drawn_;
    for (const ScreenshotRequest& shot : plan_.due(run_.world().clock().real_time())) {
        if (const std::string error = display_.save_png(shot.file); !error.empty()) {
            std::cerr << fmt::format("--screenshot-at {}: {}\n", shot.file.string(), error);
            screenshot_failed_ = true;
        }
    }
    display_.present();
}

int Loop::live() {
    audio_ = audio::open_audio_device(mixer_, run_.world().log());
    run_.begin();
    FramePacer pacer;
    double last = seconds_now();
    bool running = true;
    while (running) {
        handle_events(true);
        const double now = seconds_now();
        const int steps = pacer.advance(now - last);
        last = now;
        for (int i = 0; i < steps && running; ++i) {
            running = run_.step();
        }
        running = running && !closed_;
        mixer_.update(run_.world());
        draw();
        const double spent = seconds_now() - now;
        if (frame_report_ && steps > 0) {
            frame_walls_.push_back(spent);
        }
        if (running && spent < shortest_live_frame) {
            SDL_Delay(static_cast<Uint32>((shortest_live_frame - spent) * 1000.0));
        }
    }
    return ended(0);
}

int Loop::scripted() {
    const std::function<void()> begin = [this]() {
        run_.begin();
        handle_events(false);
        draw();
    };
    const std::function<bool()> step = [this]() {
        const double start = seconds_now();
        const bool more = run_.step();
        handle_events(false);
        draw();
        if (frame_report_) {
            frame_walls_.push_back(seconds_now() - start);
        }
        return more && !closed_;
    };
    const int status = console::run(*run_.script(), run_.world(), std::cout, begin, step);
    return ended(status);
}

int Loop::ended(int status) {
    for (const ScreenshotRequest& shot : plan_.pending()) {
        std::cerr << fmt::format("--screenshot-at {}:{}: the run ended at {:.2f} s, before it\n", shot.seconds,
                                 shot.file.string(), run_.world().clock().real_time());
        screenshot_failed_ = true;
    }
    if (frame_report_ && frames_drawn_ > 1) {
        std::cerr << fmt::format("{} frames drawn: {:.2f} ms of CPU a frame on average, {:.2f} ms at most\n",
                                 frames_drawn_, cpu_seconds_ * 1000.0 / static_cast<double>(frames_drawn_ - 1),
                                 worst_cpu_seconds_ * 1000.0);
    }
    if (frame_report_ && frame_walls_.size() > 1) {
        // The first frame compiles the rasteriser's shaders: it is the launch's, not play's.
        std::vector<double> walls(frame_walls_.begin() + 1, frame_walls_.end());
        const auto p95 = walls.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(walls.size() - 1) * 0.95);
        std::nth_element(walls.begin(), p95, walls.end());
        double sum = 0.0;
        for (const double w : walls) {
            sum += w;
        }
        std::cerr << fmt::format("a frame took {:.2f} ms of wall time on average, {:.2f} ms at the 95th percentile\n",
                                 sum * 1000.0 / static_cast<double>(walls.size()), *p95 * 1000.0);
    }
    return status != 0 ? status : (screenshot_failed_ ? 1 : 0);
}

}  // namespace

int play(GameRun& run, Display& display, const PlayOptions& options) {
    auto ui = gl::UiRenderer::create(display.gles());
    if (const std::string* why = std::get_if<std::string>(&ui)) {
        std::cerr << "busgame play: cannot draw the screens: " << *why << "\n";
        return 2;
    }
    gl::UiRenderer& renderer = *std::get<std::unique_ptr<gl::UiRenderer>>(ui);
    if (!renderer.text_error().empty()) {
        std::cerr << "busgame play: the screens are drawn without their text: " << renderer.text_error() << "\n";
    }
    auto made = render3d::WorldRenderer::create(display.gles());
    if (const std::string* why = std::get_if<std::string>(&made)) {
        std::cerr << "busgame play: cannot draw the world: " << *why << "\n";
        return 2;
    }
    Loop loop(run, display, renderer, *std::get<std::unique_ptr<render3d::WorldRenderer>>(made), options);
    return run.script() ? loop.scripted() : loop.live();
}

}  // namespace app::window
