#pragma once
// The window itself: an SDL window with an OpenGL ES 3.0 context (desktop GL 3.3 core where ES is
// not offered; Mesa's software rasteriser where there is no GPU), its functions loaded through
// libepoxy, and Dear ImGui's context on it. One per process.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct SDL_Window;
struct ImGuiContext;

namespace app::window {

// The size of what is drawn, in pixels.
struct SurfaceSize {
    int width = 0;
    int height = 0;
};

class Display {
public:
    // The window, or why there is none (no display, no GL context of either kind).
    [[nodiscard]] static std::variant<std::unique_ptr<Display>, std::string> open(const std::string& title, int width,
                                                                                int height);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    // Starts a drawn frame: ImGui's new frame at the window's size.
    void begin_frame();
    // Ends ImGui's frame and clears the back buffer to `background` (ImGui's packed colour).
    void end_frame(unsigned int background);
    // Ends ImGui's frame with nothing drawn, shown or cleared: a frame a capture run leaves unseen.
    void end_frame_undrawn();
    // ImGui's background draw list alone (the world view), then everything else it drew (its
    // windows and foreground), so that something can be drawn between the two.
    void draw_imgui_background();
    void draw_imgui_windows();
    // Writes the back buffer (what has been drawn since `end_frame`) as a PNG; an error text when
    // it cannot.
    [[nodiscard]] std::string save_png(const std::filesystem::path& file) const;
    // Shows the back buffer.
    void present();

    [[nodiscard]] SurfaceSize surface() const;
    // Pixels of the surface per unit of the window's own coordinates (the mouse's), each way.
    [[nodiscard]] float pixels_per_point() const;
    // An OpenGL ES context rather than a desktop GL one.
    [[nodiscard]] bool gles() const { return gles_; }

private:
    // Undoes SDL's start (and, for the backends, ImGui's SDL and GL backends') when it goes.
    struct SdlStarted {
        SdlStarted() = default;
        SdlStarted(const SdlStarted&) = delete;
        SdlStarted& operator=(const SdlStarted&) = delete;
        ~SdlStarted();
    };
    struct BackendsStarted {
        BackendsStarted() = default;
        BackendsStarted(const BackendsStarted&) = delete;
        BackendsStarted& operator=(const BackendsStarted&) = delete;
        ~BackendsStarted();
    };
    struct WindowDelete {
        void operator()(SDL_Window* w) const;
    };
    struct ContextDelete {
        void operator()(void* c) const;
    };
    struct ImGuiDelete {
        void operator()(ImGuiContext* c) const;
    };

    Display() = default;
    // A window and a context of the kind asked for; an error text when either cannot be made.
    [[nodiscard]] std::string open_context(const std::string& title, int width, int height, bool es);

    // In the order they are made; they go in reverse.
    std::optional<SdlStarted> sdl_;
    std::unique_ptr<SDL_Window, WindowDelete> window_;
    std::unique_ptr<void, ContextDelete> context_;
    std::unique_ptr<ImGuiContext, ImGuiDelete> imgui_;
    std::optional<BackendsStarted> backends_;
    bool gles_ = false;
};

}  // namespace app::window
