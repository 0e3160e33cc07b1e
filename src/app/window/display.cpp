/*
 * Brings up SDL, a window, a renderer and Dear ImGui, then carries each frame from input to
 * screen. `open` stores every resource in its member as soon as it exists, so an early return
 * releases just what was made. A frame goes through `begin_frame`, the caller's ImGui calls,
 * `render` and `present`. `save_png` belongs between the last two, because SDL does not promise
 * the back buffer's content after it is presented.
 */
#include "app/window/display.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <stb_image_write.h>

#include <fmt/format.h>

namespace app::window {

Display::SdlStarted::~SdlStarted() { SDL_Quit(); }
void Display::WindowDelete::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void Display::RendererDelete::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void Display::ImGuiDelete::operator()(ImGuiContext* c) const { ImGui::DestroyContext(c); }
// Both shutdowns need the ImGui context, so this member has to go before `imgui_`. They run in the
// reverse of the order `open` starts them.
Display::BackendsStarted::~BackendsStarted() {
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
}

std::variant<std::unique_ptr<Display>, std::string> Display::open(const std::string& title, int width, int height) {
    // The constructor is private, so `make_unique` could not call it.
    std::unique_ptr<Display> d(new Display());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        return fmt::format("cannot open a window: {}", SDL_GetError());
    }
    // Set only after a successful start, so `SDL_Quit` is tied to an SDL that did start. From here
    // on each return, failed or not, leaves the clean-up to the members.
    d->sdl_.emplace();
    // With no display it can reach, SDL falls back to drawing off screen without a word: the game
    // would play where nobody sees it. Only a driver asked for by name may be one of those.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr &&
                                                           (std::strcmp(driver, "offscreen") == 0 ||
                                                            std::strcmp(driver, "dummy") == 0)) {
        return fmt::format("cannot open a window: no display can be reached (SDL found only its {} driver)", driver);
    }
    d->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!d->window_) {
        return fmt::format("cannot open a window: {}", SDL_GetError());
    }
    // Any renderer SDL has, its software one included, so a machine without a GPU still plays.
    d->renderer_.reset(SDL_CreateRenderer(d->window_.get(), -1, 0));
    if (!d->renderer_) {
        return fmt::format("cannot draw in the window: {}", SDL_GetError());
    }
    IMGUI_CHECKVERSION();
    // The first context created becomes ImGui's current one, and `GetIO` and the backends below
    // depend on that.
    d->imgui_.reset(ImGui::CreateContext());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini left behind in the player's folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(d->window_.get());
    ImGui_ImplSDLRenderer_Init(d->renderer_.get());
    // Marked once both backends are up; had it come earlier, a return in between would shut down a
    // backend that never started.
    d->backends_.emplace();
    return d;
}

Display::~Display() = default;

// The backends go first because they supply the window size, elapsed time and mouse state that
// `ImGui::NewFrame` works from.
void Display::begin_frame() {
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Display::render(unsigned int background) {
    ImGui::Render();
    // Shifts the wanted byte to the bottom and masks off the rest: a shift of 8 on 0xFF302010
    // gives 0x20.
    auto channel = [background](unsigned int shift) { return static_cast<Uint8>((background >> shift) & 0xFFU); };
    SDL_SetRenderDrawColor(renderer_.get(), channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT),
                           channel(IM_COL32_B_SHIFT), channel(IM_COL32_A_SHIFT));
    SDL_RenderClear(renderer_.get());
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

std::string Display::save_png(const std::filesystem::path& file) const {
    int width = 0;
    int height = 0;
    // Asks for the size in real pixels, which on a high-DPI screen can exceed the size the window
    // was opened with.
    if (SDL_GetRendererOutputSize(renderer_.get(), &width, &height) != 0) {
        return SDL_GetError();
    }
    // Bytes R, G, B, A in memory order, as the PNG writer reads them.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4U);
    // Rows are packed without padding, hence the pitch of four bytes a pixel: 800x600 takes 3200
    // bytes a row and 1,920,000 in all. The PNG writer below is given the same pitch.
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4) != 0) {
        return SDL_GetError();
    }
    std::error_code ec;
    // A bare file name has no folder to make. A folder that already exists is no error here.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            return fmt::format("cannot make the folder {} ({})", file.parent_path().string(), ec.message());
        }
    }
    if (stbi_write_png(file.string().c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        return fmt::format("cannot write {} ({})", file.string(), std::strerror(errno));
    }
    // An empty text means the file was written.
    return {};
}

void Display::present() { SDL_RenderPresent(renderer_.get()); }

}  // namespace app::window
