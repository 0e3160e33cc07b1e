#pragma once
// The window itself: SDL's window and renderer (SDL picks a GPU renderer where there is one and
// its software renderer where not), and Dear ImGui's context on them. One per process.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct SDL_Window;
struct SDL_Renderer;
struct ImGuiContext;

namespace app::window {

class Display {
public:
    // The window, or why there is none (no display, no renderer).
    [[nodiscard]] static std::variant<std::unique_ptr<Display>, std::string> open(const std::string& title, int width,
                                                                                int height);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    // Starts a drawn frame: ImGui's new frame at the window's size.
    void begin_frame();
    // Draws ImGui's frame into the back buffer (not yet shown), over `background` (ImGui's packed
    // colour) where it draws nothing.
    void render(unsigned int background);
    // Writes what `render` drew as a PNG; an error text when it cannot.
    [[nodiscard]] std::string save_png(const std::filesystem::path& file) const;
    // Shows the back buffer.
    void present();


private:
    // Undoes SDL's start (and, for the backends, ImGui's SDL backends') when it goes.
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
    struct RendererDelete {
        void operator()(SDL_Renderer* r) const;
    };
    struct ImGuiDelete {
        void operator()(ImGuiContext* c) const;
    };

    Display() = default;

    // In the order they are made; they go in reverse.
    std::optional<SdlStarted> sdl_;
    std::unique_ptr<SDL_Window, WindowDelete> window_;
    std::unique_ptr<SDL_Renderer, RendererDelete> renderer_;
    std::unique_ptr<ImGuiContext, ImGuiDelete> imgui_;
    std::optional<BackendsStarted> backends_;
};

}  // namespace app::window
